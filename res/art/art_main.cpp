// Draws the program's bitmaps, icons and cursors into a folder, with the
// resource script fragment that names them: art_main <folder>.
//
// Each button is drawn once; its states derive from that drawing: normal on
// a raised face, "_" under the cursor on a lighter face, "__" pressed on a
// sunken face shifted by one pixel, "___" unavailable in an etched grey,
// and "____" the 16 by 15 picture beside a menu item.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyphs.h"

namespace {

const Rgb kFace{212, 212, 216}, kHotFace{236, 240, 248}, kLight{255, 255, 255}, kShade{120, 120, 128},
    kDark{64, 64, 72}, kKey{255, 0, 255};

std::string g_folder;
std::string g_script;

void Emit(const std::string& name, const char* kind, const std::string& file, const std::vector<uint8_t>& bytes) {
  WriteFile(g_folder + "/" + file, bytes);
  g_script += name + " " + kind + " \"" + g_folder + "/" + file + "\"\n";
}
void EmitBitmap(const std::string& name, const Canvas& c) { Emit(name, "BITMAP", name + ".bmp", c.Bmp24()); }

// The glyph drawn into the inner square of a button of the given size.
Canvas GlyphOn(const Glyph& glyph, int width, int height, int inset, Rgb face) {
  int side = std::min(width, height) - 2 * inset;
  Canvas inner(side, side, kKey);
  glyph(inner);
  Canvas out(width, height, face);
  int ox = (width - side) / 2, oy = (height - side) / 2;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      Rgb p = inner.Get(x, y);
      if (p.r != kKey.r || p.g != kKey.g || p.b != kKey.b) out.Set(ox + x, oy + y, p);
    }
  return out;
}

void Bevel(Canvas& c, bool sunken) {
  int w = c.Width() - 1, h = c.Height() - 1;
  Rgb a = sunken ? kDark : kLight, b = sunken ? kLight : kDark;
  c.PixelRect(0, 0, w, 0, a);
  c.PixelRect(0, 0, 0, h, a);
  c.PixelRect(0, h, w, h, b);
  c.PixelRect(w, 0, w, h, b);
}

Canvas Shifted(const Canvas& c, Rgb face) {
  Canvas out(c.Width(), c.Height(), face);
  for (int y = 0; y + 1 < c.Height(); ++y)
    for (int x = 0; x + 1 < c.Width(); ++x) out.Set(x + 1, y + 1, c.Get(x, y));
  return out;
}

// Grey state: every drawn pixel becomes an etched shade, lighter one pixel
// down and right.
Canvas Greyed(const Canvas& c, Rgb face) {
  Canvas out(c.Width(), c.Height(), face);
  auto drawn = [&](int x, int y) {
    Rgb p = c.Get(x, y);
    return p.r != face.r || p.g != face.g || p.b != face.b;
  };
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (drawn(x, y)) out.Set(x + 1, y + 1, kLight);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (drawn(x, y)) out.Set(x, y, kShade);
  return out;
}

void Button(const std::string& base, const Glyph& glyph, int width, int height, int inset, bool menuPicture) {
  Canvas plain = GlyphOn(glyph, width, height, inset, kFace);
  Canvas normal = plain;
  Bevel(normal, false);
  EmitBitmap(base, normal);
  Canvas hot = GlyphOn(glyph, width, height, inset, kHotFace);
  Bevel(hot, false);
  EmitBitmap(base + "_", hot);
  Canvas pressed = Shifted(plain, kFace);
  Bevel(pressed, true);
  EmitBitmap(base + "__", pressed);
  Canvas grey = Greyed(plain, kFace);
  Bevel(grey, false);
  EmitBitmap(base + "___", grey);
  if (menuPicture) EmitBitmap(base + "____", GlyphOn(glyph, 16, 15, 0, kLight));
}

// A background tile: a face colour with a faint diagonal grain.
void Tile(const std::string& name, Rgb face, int grain) {
  Canvas c(8, 8, face);
  for (int i = 0; i < 8; ++i)
    c.Set(i, (i + 4) % 8, {static_cast<uint8_t>(face.r - grain), static_cast<uint8_t>(face.g - grain),
                           static_cast<uint8_t>(face.b - grain)});
  EmitBitmap(name, c);
}

// The title picture: a shaded field with the program's drawings laid out
// as a strip, and a band for the name.
void Title(const std::string& name, Rgb top, Rgb bottom) {
  Canvas c(600, 400, top);
  for (int y = 0; y < 400; ++y) {
    double t = y / 399.0;
    Rgb row{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t), static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
            static_cast<uint8_t>(top.b + (bottom.b - top.b) * t)};
    c.PixelRect(0, y, 599, y, row);
  }
  const char* strip[] = {"pen", "rbw", "brc", "crct", "lens", "effect", "mix", "spoit"};
  for (int i = 0; i < 8; ++i) {
    Canvas g = GlyphOn(Glyphs().at(strip[i]), 64, 64, 4, kLight);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.Set(28 + i * 70 + x, 250 + y, g.Get(x, y));
  }
  c.PixelRect(0, 120, 599, 200, {250, 250, 252});
  c.PixelRect(0, 200, 599, 203, {48, 90, 170});
  EmitBitmap(name, c);
}

Canvas Picture32(const Glyph& glyph) {
  Canvas c(32, 32, kKey);
  glyph(c);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_main <folder>\n");
    return 2;
  }
  g_folder = argv[1];
  const auto& glyphs = Glyphs();

  // Main tool bar: 28 by 28, with the menu pictures.
  for (const char* name : {"new", "open", "twain", "save", "catalog", "print", "undo", "redo", "copy", "paste",
                           "ppaste", "zmp", "zmm"})
    Button(std::string("tb_") + name, glyphs.at(name), 28, 28, 4, true);
  // Layer buttons.
  for (const char* name : {"add", "del"}) Button(std::string("tb4_") + name, glyphs.at(name), 28, 28, 4, true);
  // Tool palette: 26 by 22.
  for (const char* name : {"select", "hand", "cl", "effect", "mix", "ooi", "yaki", "ondo", "camera", "trim", "rtt",
                           "lens", "trans", "auto", "brc", "sharp", "crct", "pen", "rbw", "low", "drag", "eraser",
                           "spoit", "text", "box", "circle", "cgr", "wire", "bezie"})
    Button(std::string("tb2_") + name, glyphs.at(name), 26, 22, 2, false);

  // The pen-mode button of the correction dialogs, 81 by 28: pressed and
  // normal.
  {
    Canvas pen = GlyphOn(glyphs.at("pen"), 81, 28, 4, kFace);
    Canvas normal = pen;
    Bevel(normal, false);
    EmitBitmap("flt_pen__", normal);
    Canvas pressed = Shifted(pen, kFace);
    Bevel(pressed, true);
    EmitBitmap("flt_pen", pressed);
  }

  // The page pictures of the new-image dialog's orientation buttons, 28 by
  // 28 on black, the page kept clear of the label at the lower right.
  for (bool landscape : {true, false}) {
    Canvas page(28, 28, {0, 0, 0});
    int x1 = landscape ? 20 : 14, y1 = landscape ? 14 : 20;
    page.PixelRect(3, 3, x1, y1, {236, 236, 240});
    page.PixelRect(4, y1 + 1, x1 + 1, y1 + 1, kShade);
    page.PixelRect(x1 + 1, 4, x1 + 1, y1 + 1, kShade);
    EmitBitmap(landscape ? "paper_h" : "paper_v", page);
  }

  // The bold and italic toggles of the text-brush page, 18 by 18: a letter
  // on a raised face.
  for (bool bold : {true, false}) {
    Canvas face(18, 18, kFace);
    Bevel(face, false);
    if (bold) {
      face.Line(5.5, 3, 5.5, 13, 2.2, kDark);
      face.Line(5.5, 3.2, 9, 3.2, 1.8, kDark);
      face.Line(5.5, 7.8, 9.5, 7.8, 1.8, kDark);
      face.Line(5.5, 12.8, 10, 12.8, 1.8, kDark);
      face.Arc(9, 5.5, 2.4, -M_PI / 2, M_PI / 2, 1.8, kDark);
      face.Arc(9.8, 10.3, 2.6, -M_PI / 2, M_PI / 2, 1.8, kDark);
    } else {
      face.Line(9.5, 3, 6.5, 13, 1.2, kDark);
      face.Line(7.5, 3, 11.5, 3, 1.0, kDark);
      face.Line(4.5, 13, 8.5, 13, 1.0, kDark);
    }
    EmitBitmap(bold ? "ptext_bold" : "ptext_italic", face);
  }

  // Tabs: the tool-options bar's (96 by 24) and the colour panel's (95 by
  // 19), the chosen one raised in a darker face that its white label stands
  // out on, the others flat in grey; the labels are drawn over them.
  auto tab = [](const std::string& name, int width, int height, bool chosen) {
    Canvas c(width, height, chosen ? Rgb{72, 84, 108} : Rgb{176, 176, 184});
    c.PixelRect(0, 0, width - 1, 0, chosen ? kLight : kShade);
    c.PixelRect(0, 0, 0, height - 1, chosen ? kLight : kShade);
    c.PixelRect(width - 1, 0, width - 1, height - 1, kDark);
    if (!chosen) c.PixelRect(0, height - 1, width - 1, height - 1, kDark);
    EmitBitmap(name, c);
  };
  tab("tb_tab1", 96, 24, true);
  tab("tb_tab2", 96, 24, false);
  tab("pal_tab1", 95, 19, true);
  tab("pal_tab2", 95, 19, false);
  // The pen-size page's tip shapes, 16 by 16: a disc and a square.
  {
    Canvas round(16, 16, kFace);
    round.Disc(8, 8, 5, 5, {0, 0, 0});
    Bevel(round, false);
    EmitBitmap("p_c", round);
    Canvas square(16, 16, kFace);
    square.PixelRect(4, 4, 11, 11, {0, 0, 0});
    Bevel(square, false);
    EmitBitmap("p_b", square);
  }
  // The pen editor's five shapes, 24 by 24 with their states: soft, hard
  // soft, sparse soft, square and the rim pen.
  {
    const Glyph shapes[5] = {
        [](Canvas& c) {
          for (int i = 0; i < 6; ++i) {
            const uint8_t g = static_cast<uint8_t>(200 - 36 * i);
            c.Disc(8, 8, 6.5 - i, 6.5 - i, {g, g, g});
          }
        },
        [](Canvas& c) {
          c.Disc(8, 8, 6.5, 6.5, {150, 150, 150});
          c.Disc(8, 8, 5.5, 5.5, {24, 24, 24});
        },
        [](Canvas& c) {
          const double dots[][2] = {{8, 8}, {5, 6}, {11, 5}, {4, 10}, {10, 11}, {7, 3.5}, {12.5, 8.5}, {7, 12.5}, {3.5, 7.5}};
          for (const auto& d : dots) c.Disc(d[0], d[1], 0.9, 0.9, {24, 24, 24});
        },
        [](Canvas& c) { c.Rect(2.5, 2.5, 13.5, 13.5, {24, 24, 24}); },
        [](Canvas& c) {
          c.Disc(8, 8, 6.5, 6.5, {210, 40, 40});
          c.Disc(8, 8, 5, 5, {24, 24, 24});
        },
    };
    for (int k = 0; k < 5; ++k) Button("p_pen" + std::to_string(k + 1), shapes[k], 24, 24, 2, false);
  }
  // Check boxes of the owner-drawn choices, 16 by 16: checked and not.
  for (bool checked : {true, false}) {
    Canvas box(16, 16, kLight);
    Bevel(box, true);
    if (checked) box.Disc(8, 8, 3.5, 3.5, {32, 48, 96});
    EmitBitmap(checked ? "check" : "check_", box);
  }
  // The arrows of the correction dialogs' slider rows, 18 by 30 on buttons
  // of 20 by 32 that are black beneath: a raised face with a triangle to the
  // right (up) or the left (down), copied two pixels down and right while
  // the button is pressed.
  for (bool up : {true, false}) {
    Canvas arrow(18, 30, kFace);
    if (up)
      arrow.Poly({5, 3, 12, 8, 5, 13}, {0, 0, 0});
    else
      arrow.Poly({11, 3, 4, 8, 11, 13}, {0, 0, 0});
    Bevel(arrow, false);
    EmitBitmap(up ? "num_up" : "num_down", arrow);
  }

  Tile("tbb", {200, 200, 206}, 10);
  Tile("tbb2", {214, 214, 220}, 10);
  Tile("tbb3", {206, 210, 218}, 10);
  Tile("dlgbg", {224, 223, 227}, 6);
  Title("title", {70, 110, 190}, {200, 220, 240});
  Title("title_e", {70, 110, 190}, {200, 220, 240});
  {
    Canvas bar(300, 12, kLight);
    for (int x = 0; x < 300; ++x)
      bar.PixelRect(x, 0, x, 11, {static_cast<uint8_t>(40 + x / 6), static_cast<uint8_t>(90 + x / 4), 200});
    bar.PixelRect(0, 0, 299, 0, kDark);
    bar.PixelRect(0, 11, 299, 11, kDark);
    EmitBitmap("percent", bar);
  }

  // Icons: the program (a palette with a brush) and a canvas (a picture).
  Emit("azelico", "ICON", "azelico.ico", IconFile(Picture32([](Canvas& c) {
         c.Disc(7, 8, 6.5, 6, {236, 214, 170});
         c.Ring(7, 8, 6.5, 6, 0.5, {32, 32, 40});
         c.Disc(4, 6, 1.3, 1.3, {200, 50, 40});
         c.Disc(7, 4.5, 1.3, 1.3, {40, 150, 60});
         c.Disc(10, 6, 1.3, 1.3, {40, 90, 190});
         c.Line(15, 2, 8, 12, 1.4, {150, 100, 50});
       }), kKey));
  Emit("canvasico", "ICON", "canvasico.ico", IconFile(Picture32([](Canvas& c) {
         c.Rect(1, 2, 15, 14, {120, 180, 230});
         c.Poly({1, 14, 6, 8, 9, 11, 12, 7, 15, 11, 15, 14}, {40, 150, 60});
         c.Disc(11, 5, 1.5, 1.5, {236, 196, 70});
         c.Frame(1, 2, 15, 14, 0.6, {32, 32, 40});
       }), kKey));

  // Cursors: black drawings with a white edge, 32 by 32.
  struct CursorArt {
    const char* name;
    int hotX, hotY;
    Glyph draw;
  };
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  auto arrows4 = [=](Canvas& c, Rgb k, double w) {
    c.Line(8, 1.5, 8, 14.5, w, k);
    c.Line(1.5, 8, 14.5, 8, w, k);
    c.Poly({8, 0.5, 10.5, 3.5, 5.5, 3.5}, k);
    c.Poly({8, 15.5, 10.5, 12.5, 5.5, 12.5}, k);
    c.Poly({0.5, 8, 3.5, 5.5, 3.5, 10.5}, k);
    c.Poly({15.5, 8, 12.5, 5.5, 12.5, 10.5}, k);
  };
  const CursorArt cursors[] = {
      {"def", 16, 16, [=](Canvas& c) {
         c.Line(8, 1, 8, 15, 1.0, white);
         c.Line(1, 8, 15, 8, 1.0, white);
         c.Line(8, 1.5, 8, 14.5, 0.4, black);
         c.Line(1.5, 8, 14.5, 8, 0.4, black);
       }},
      {"hand", 16, 16, [=](Canvas& c) {
         c.Rect(3.5, 6.5, 12.5, 14.5, white);
         c.Rect(4, 7, 12, 14, black);
         for (int i = 0; i < 4; ++i) c.Line(4.8 + i * 2.2, 3, 4.8 + i * 2.2, 8, 1.5, black);
       }},
      {"move", 16, 16, [=](Canvas& c) { arrows4(c, white, 1.4); arrows4(c, black, 0.6); }},
      {"posmove", 16, 16, [=](Canvas& c) {
         arrows4(c, white, 1.4);
         arrows4(c, black, 0.6);
         c.Frame(5.5, 5.5, 10.5, 10.5, 0.5, black);
       }},
      {"posmove2", 16, 16, [=](Canvas& c) {
         c.Line(2, 2, 14, 14, 1.4, white);
         c.Line(2, 2, 14, 14, 0.6, black);
         c.Poly({1, 1, 5.5, 1.5, 1.5, 5.5}, black);
         c.Poly({15, 15, 10.5, 14.5, 14.5, 10.5}, black);
       }},
      {"paldrag2", 16, 16, [=](Canvas& c) {
         c.Line(1.5, 8, 14.5, 8, 1.4, white);
         c.Line(1.5, 8, 14.5, 8, 0.6, black);
         c.Line(8, 3, 8, 13, 0.6, black);
         c.Poly({0.5, 8, 3.5, 5.5, 3.5, 10.5}, black);
         c.Poly({15.5, 8, 12.5, 5.5, 12.5, 10.5}, black);
       }},
      {"spoit", 1, 30, [=](Canvas& c) {
         c.Line(1, 15, 9, 7, 1.6, white);
         c.Line(1, 15, 9, 7, 0.7, black);
         c.Line(8, 8, 12, 4, 3.2, black);
         c.Disc(13, 3, 2.2, 2.2, black);
       }},
  };
  for (const auto& cur : cursors)
    Emit(cur.name, "CURSOR", std::string(cur.name) + ".cur", CursorFile(Picture32(cur.draw), kKey, cur.hotX, cur.hotY));

  WriteFile(g_folder + "/art.rc", std::vector<uint8_t>(g_script.begin(), g_script.end()));
  return 0;
}
