/*
 * Holds a table from names to small drawing procedures that paint onto a Canvas handed in by the
 * caller. Coordinates are in the 16-unit design box, so one drawing serves pictures of different
 * sizes. The helpers at the top draw motifs that several entries share, and the entries add their
 * own marks over them. Fills come before outlines and details, since later shapes cover earlier
 * ones. No drawing clears the canvas first, so untouched pixels keep the caller's fill.
 */
#include "glyphs.h"

#include <cmath>

namespace {
// A canvas later written with a transparent key needs a key that differs from the colours used
// here, or parts of the drawing would turn transparent too.
const Rgb kInk{32, 32, 40}, kWhite{255, 255, 255}, kPaper{250, 250, 244}, kBlue{40, 90, 190},
    kYellow{236, 196, 70}, kRed{200, 50, 40}, kGreen{40, 150, 60}, kGrey{128, 128, 136},
    kBrown{150, 100, 50}, kPink{240, 150, 170}, kSky{120, 180, 230}, kOrange{240, 140, 40};

// The top right corner is cut by 3 units, so the page must be wider and taller than that. The last
// polyline draws the fold.
void Page(Canvas& c, double x0, double y0, double x1, double y1) {
  c.Poly({x0, y0, x1 - 3, y0, x1, y0 + 3, x1, y1, x0, y1}, kPaper);
  c.PolyLine({x0, y0, x1 - 3, y0, x1, y0 + 3, x1, y1, x0, y1}, 1, kInk, true);
  c.PolyLine({x1 - 3, y0, x1 - 3, y0 + 3, x1, y0 + 3}, 1, kInk);
}
void Folder(Canvas& c) {
  c.Poly({1, 4, 6, 4, 7, 5.5, 15, 5.5, 15, 14, 1, 14}, kYellow);
  // Repeats the fill's points, so change both lists together. A stroke is centred on its path:
  // width 1 at x = 15 reaches 15.5, still inside the box.
  c.PolyLine({1, 4, 6, 4, 7, 5.5, 15, 5.5, 15, 14, 1, 14}, 1, kInk, true);
}
void Magnifier(Canvas& c) {
  c.Disc(6.5, 6.5, 5, 5, kSky);
  c.Ring(6.5, 6.5, 5, 5, 1.2, kInk);
  // The handle starts about 5.2 units from the lens centre, just at the rim of radius 5. The lens
  // interior stays free for the plus and minus signs of the zoom entries.
  c.Line(10.2, 10.2, 14.5, 14.5, 2.4, kInk);
}
void Camera(Canvas& c) {
  c.Rect(1, 5, 15, 14, kGrey);
  c.Frame(1, 5, 15, 14, 1, kInk);
  c.Rect(5, 3, 10, 5, kInk);
  c.Disc(8, 9.5, 3, 3, kInk);
  c.Disc(8, 9.5, 1.6, 1.6, kSky);
}
void CurvedArrow(Canvas& c, bool left) {
  double s = left ? 1 : -1, m = 8;
  // Mirrors x about the middle when s is -1: 0.5 becomes 15.5 and 3.2 becomes 12.8.
  auto X = [&](double x) { return m + s * (x - m); };
  // Both sweeps cover 1.4 pi, pass over the top and end at the bottom. The left one runs from 0.9
  // pi down to -0.5 pi, its mirror from 0.1 pi up to 1.5 pi. The arrow head then covers the start.
  c.Arc(8, 9, 5, left ? M_PI * 0.9 : -M_PI * 0.9 + M_PI, left ? -M_PI * 0.5 : M_PI * 1.5, 1.8, kBlue);
  c.Poly({X(0.5), 8, X(6), 8, X(3.2), 3}, kBlue);
}
void Brush(Canvas& c, Rgb tip) {
  c.Line(14, 2, 7, 9, 1.8, kBrown);
  // Drawn after the handle to cover its lower end.
  c.Poly({7, 8, 9, 10, 5, 15, 1.5, 15, 2, 12}, tip);
}
}  // namespace

const std::map<std::string, Glyph>& Glyphs() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. Names must be unique, because a map keeps one entry for each key.
  static const std::map<std::string, Glyph> glyphs = {
      {"new", [](Canvas& c) { Page(c, 3, 1, 13, 15); c.Line(6, 8, 10, 8, 1.2, kGreen); c.Line(8, 6, 8, 10, 1.2, kGreen); }},
      {"open", [](Canvas& c) { Folder(c); c.Poly({3, 8, 16, 8, 14, 14, 1, 14}, kOrange); }},
      {"twain", Camera},
      {"camera", Camera},
      {"save", [](Canvas& c) {
         c.Rect(1, 1, 15, 15, kBlue);
         c.Rect(4, 1, 12, 6, kWhite);
         c.Rect(4, 9, 12, 15, kGrey);
         c.Rect(9, 2, 11, 5, kInk);
       }},
      {"catalog", [](Canvas& c) {
         for (int i = 0; i < 4; ++i) {
           // The remainder picks the column and the integer division the row. Tile 3 starts at
           // 8.5, 8.5 and ends at 14.5, with 1.5 units between tiles.
           double x = 1 + (i % 2) * 7.5, y = 1 + (i / 2) * 7.5;
           c.Rect(x, y, x + 6, y + 6, i == 0 ? kSky : kPaper);
           c.Frame(x, y, x + 6, y + 6, 1, kInk);
         }
       }},
      {"print", [](Canvas& c) {
         c.Rect(3, 1, 13, 7, kPaper);
         c.Frame(3, 1, 13, 7, 1, kInk);
         c.Rect(1, 6, 15, 12, kGrey);
         c.Frame(1, 6, 15, 12, 1, kInk);
         // Drawn last so that the lower sheet lies over the grey body, while the body covers the
         // foot of the upper sheet.
         c.Rect(4, 10, 12, 15, kPaper);
         c.Frame(4, 10, 12, 15, 1, kInk);
       }},
      {"undo", [](Canvas& c) { CurvedArrow(c, true); }},
      {"redo", [](Canvas& c) { CurvedArrow(c, false); }},
      {"copy", [](Canvas& c) { Page(c, 1, 1, 10, 11); Page(c, 6, 5, 15, 15); }},
      {"paste", [](Canvas& c) {
         c.Rect(2, 2, 13, 15, kBrown);
         c.Rect(5, 1, 10, 4, kGrey);
         Page(c, 6, 6, 15, 15);
       }},
      {"ppaste", [](Canvas& c) {
         Folder(c);
         c.Rect(6, 7, 13, 12, kSky);
         c.Poly({6, 12, 9, 9, 11, 11, 13, 9, 13, 12}, kGreen);
       }},
      {"zmp", [](Canvas& c) { Magnifier(c); c.Line(4, 6.5, 9, 6.5, 1.4, kInk); c.Line(6.5, 4, 6.5, 9, 1.4, kInk); }},
      {"zmm", [](Canvas& c) { Magnifier(c); c.Line(4, 6.5, 9, 6.5, 1.4, kInk); }},
      {"add", [](Canvas& c) { Page(c, 2, 1, 12, 15); c.Line(9, 11, 15, 11, 2, kGreen); c.Line(12, 8, 12, 14, 2, kGreen); }},
      {"del", [](Canvas& c) { Page(c, 2, 1, 12, 15); c.Line(9, 8, 15, 14, 2, kRed); c.Line(15, 8, 9, 14, 2, kRed); }},
      {"select", [](Canvas& c) {
         c.Poly({1, 10, 8, 7, 15, 10, 8, 13}, kSky);
         c.PolyLine({1, 10, 8, 7, 15, 10, 8, 13}, 1, kInk, true);
         // The front diamond is the same shape 4 units higher and hides part of the first.
         c.Poly({1, 6, 8, 3, 15, 6, 8, 9}, kPaper);
         c.PolyLine({1, 6, 8, 3, 15, 6, 8, 9}, 1, kInk, true);
       }},
      {"hand", [](Canvas& c) {
         c.Rect(4, 7, 13, 14, kPink);
         // Fingers stand at x = 5, 7.4, 9.8 and 12.2 and run one unit into the palm, so no gap
         // shows.
         for (int i = 0; i < 4; ++i) c.Line(5 + i * 2.4, 3, 5 + i * 2.4, 8, 1.8, kPink);
         c.Line(3, 9, 1.5, 6.5, 1.8, kPink);
         c.Frame(4, 7, 13, 14, 0.6, kInk);
       }},
      {"cl", [](Canvas& c) { Brush(c, kInk); c.Ring(11, 11, 3.5, 3.5, 1, kBlue); c.Disc(11, 11, 1, 1, kBlue); }},
      {"effect", [](Canvas& c) {
         // Ten points, alternating between the star's tips and its inner corners.
         c.Poly({8, 1, 9.8, 6, 15, 6, 10.8, 9.4, 12.5, 15, 8, 11.6, 3.5, 15, 5.2, 9.4, 1, 6, 6.2, 6}, kYellow);
         c.PolyLine({8, 1, 9.8, 6, 15, 6, 10.8, 9.4, 12.5, 15, 8, 11.6, 3.5, 15, 5.2, 9.4, 1, 6, 6.2, 6}, 0.8, kInk, true);
       }},
      {"mix", [](Canvas& c) { c.Disc(6, 8, 4.5, 4.5, kRed); c.Disc(10, 8, 4.5, 4.5, kBlue); c.Ring(6, 8, 4.5, 4.5, 0.8, kInk); }},
      {"ooi", [](Canvas& c) { c.Line(11, 15, 7, 8, 1.5, kBrown); c.Disc(6, 5, 4, 4, kWhite); c.Ring(6, 5, 4, 4, 1, kInk); }},
      {"yaki", [](Canvas& c) { c.Line(11, 15, 7, 8, 1.5, kBrown); c.Disc(6, 5, 4, 4, kInk); c.Disc(6, 5, 1.6, 1.6, kOrange); }},
      {"ondo", [](Canvas& c) {
         c.Line(8, 2, 8, 10, 3, kInk);
         // White of width 1.4 over ink of width 3 leaves a rim of 0.8 on each side. The red column
         // and bulb then go on top.
         c.Line(8, 2.5, 8, 10, 1.4, kWhite);
         c.Line(8, 6, 8, 11, 1.4, kRed);
         c.Disc(8, 12.5, 2.6, 2.6, kRed);
       }},
      {"trim", [](Canvas& c) {
         c.PolyLine({4, 1, 4, 12, 15, 12}, 1.6, kInk);
         c.PolyLine({1, 4, 12, 4, 12, 15}, 1.6, kInk);
       }},
      {"rtt", [](Canvas& c) { c.Arc(8, 8, 5.5, M_PI * 0.25, M_PI * 1.9, 1.8, kBlue); c.Poly({10.5, 1, 15, 4.5, 10, 6.5}, kBlue); }},
      {"lens", [](Canvas& c) {
         c.Disc(8, 8, 6.5, 6.5, kSky);
         c.Ring(8, 8, 6.5, 6.5, 1.2, kInk);
         // The two arcs have their centres on opposite sides and touch back to back at the middle,
         // 8, 8.
         c.Arc(2, 8, 6, -0.6, 0.6, 0.8, kWhite);
         c.Arc(14, 8, 6, M_PI - 0.6, M_PI + 0.6, 0.8, kWhite);
       }},
      {"trans", [](Canvas& c) { c.Poly({4, 3, 12, 3, 15, 13, 1, 13}, kSky); c.PolyLine({4, 3, 12, 3, 15, 13, 1, 13}, 1, kInk, true); }},
      {"auto", [](Canvas& c) {
         c.Line(2, 14, 10, 6, 1.8, kInk);
         c.Poly({12, 1, 13, 3.5, 15.5, 4, 13, 5, 12, 7.5, 11, 5, 8.5, 4, 11, 3.5}, kYellow);
       }},
      {"brc", [](Canvas& c) {
         for (int i = 0; i < 8; ++i) {
           double a = M_PI * i / 4;
           // Eight rays, 45 degrees apart, run from radius 4.5 to 7, outside the disc of radius
           // 3.5.
           c.Line(8 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a), 8 + 7 * std::cos(a), 8 + 7 * std::sin(a), 1.2, kOrange);
         }
         c.Disc(8, 8, 3.5, 3.5, kYellow);
         c.Ring(8, 8, 3.5, 3.5, 0.8, kInk);
       }},
      {"sharp", [](Canvas& c) { c.Poly({8, 1, 15, 8, 8, 15, 1, 8}, kSky); c.PolyLine({8, 1, 15, 8, 8, 15, 1, 8}, 1.2, kInk, true); c.Line(8, 4, 8, 12, 1, kInk); }},
      {"crct", [](Canvas& c) {
         c.PolyLine({2, 1, 2, 14, 15, 14}, 1, kInk);
         c.PolyLine({2, 14, 5, 13, 7, 10, 9, 6, 11, 3, 15, 2}, 1.4, kBlue);
       }},
      {"pen", [](Canvas& c) { Brush(c, kBlue); }},
      {"rbw", [](Canvas& c) {
         const Rgb colours[] = {kRed, kOrange, kYellow, kGreen, kBlue};
         // Radii fall from 7 to 2.2 in steps of 1.2; a width of 1.1 keeps the bands just apart.
         for (int i = 0; i < 5; ++i) c.Arc(8, 14, 7 - i * 1.2, 0, M_PI, 1.1, colours[i]);
       }},
      {"low", [](Canvas& c) {
         // Largest disc first, since each smaller one covers the middle of the last. The level
         // falls from 255 at the rim, which is pure white, to 87 at the centre.
         for (int r = 7; r >= 1; --r) {
           uint8_t v = static_cast<uint8_t>(255 - (7 - r) * 28);
           c.Disc(8, 8, r, r, {v, v, 255});
         }
       }},
      {"drag", [](Canvas& c) { c.PolyLine({1, 12, 4, 9, 7, 11, 10, 7, 13, 8}, 2, kBlue); c.Disc(13, 4, 2.5, 3, kPink); }},
      {"eraser", [](Canvas& c) {
         c.Poly({2, 11, 9, 4, 14, 9, 7, 16}, kPink);
         c.PolyLine({2, 11, 9, 4, 14, 9, 7, 16}, 1, kInk, true);
         c.Line(5, 8, 10, 13, 1, kInk);
       }},
      {"spoit", [](Canvas& c) {
         c.Line(2, 14, 9, 7, 1.6, kInk);
         c.Line(8, 8, 12, 4, 3.5, kInk);
         c.Disc(13, 3, 2.2, 2.2, kRed);
       }},
      {"text", [](Canvas& c) {
         c.PolyLine({2, 15, 8, 1, 14, 15}, 2, kInk);
         // The bar stops just short of the centre lines of the legs, and its round ends close the
         // difference.
         c.Line(4.5, 10, 11.5, 10, 1.6, kInk);
       }},
      {"box", [](Canvas& c) {
         // The horizontal sides of 14 units end in a dash. The vertical ones of 12 units split
         // into 8 parts and end in a gap, so the horizontals mark the lower corners.
         c.Dashed(1, 2, 15, 2, 1.2, kInk);
         c.Dashed(1, 14, 15, 14, 1.2, kInk);
         c.Dashed(1, 2, 1, 14, 1.2, kInk);
         c.Dashed(15, 2, 15, 14, 1.2, kInk);
       }},
      {"circle", [](Canvas& c) { c.Ring(8, 8, 6.5, 5.5, 1.2, kInk, true); }},
      {"cgr", [](Canvas& c) {
         for (int r = 6; r >= 1; --r) {
           // Grey rises from 80 at the rim to 230 at the centre, within a byte.
           uint8_t v = static_cast<uint8_t>(80 + (6 - r) * 30);
           c.Disc(8, 8, r + 0.5, r - 0.5 + 0.01, {v, v, v});
         }
         c.Ring(8, 8, 6.5, 5.5, 1, kInk, true);
       }},
      {"wire", [](Canvas& c) {
         const double p[] = {2, 3, 12, 1, 15, 9, 8, 15, 1, 11};
         // The remainder by 10 wraps the fifth side back to the first point.
         for (int i = 0; i < 5; ++i)
           c.Dashed(p[2 * i], p[2 * i + 1], p[(2 * i + 2) % 10], p[(2 * i + 3) % 10], 1.2, kInk);
       }},
      {"bezie", [](Canvas& c) {
         c.PolyLine({1, 13, 3, 8, 6, 5, 10, 5, 13, 8, 15, 13}, 1.4, kInk);
         c.Line(1, 13, 4, 2, 0.6, kGrey);
         c.Line(15, 13, 12, 2, 0.6, kGrey);
         // Each square is centred on the end of a grey line, at 4, 2 and 12, 2, and is drawn later
         // to cover it.
         c.Rect(3, 1, 5, 3, kBlue);
         c.Rect(11, 1, 13, 3, kBlue);
       }},
  };
  return glyphs;
}
