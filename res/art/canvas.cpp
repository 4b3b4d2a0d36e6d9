/*
 * Draws shapes into an in-memory grid of RGB pixels and turns that grid into the bytes of a
 * bitmap, icon or cursor. Shape methods convert design units with Px and Py and end in Set, which
 * drops pixels outside the picture, so a shape may overhang the edge. Curves and polylines are
 * chains of Line calls, and Line itself stamps a row of round dots. Nothing is blended: a later
 * shape overwrites an earlier one, so call order decides what stays visible.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Low byte first, as the BMP and icon formats require; bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255);
}
bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {
  // A 48 by 32 picture gives side 32, scale 2 and offsets 8 and 0.
  int side = std::min(width, height);
  m_scale = side / 16.0;
  m_ox = (width - side) / 2.0;
  m_oy = (height - side) / 2.0;
}

// Unlike Set, this does no bounds check: x and y must lie inside the picture.
Rgb Canvas::Get(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

void Canvas::Set(int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void Canvas::PixelRect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
}

void Canvas::Rect(double x0, double y0, double x1, double y1, Rgb c) {
  int a = static_cast<int>(std::lround(Px(x0))), b = static_cast<int>(std::lround(Py(y0)));
  // The far edge is exclusive, so rectangles sharing an edge do not overlap: at scale 1, 1 to 15
  // fills pixels 1 to 14. The max below keeps a very thin rectangle one pixel wide.
  int d = static_cast<int>(std::lround(Px(x1))) - 1, e = static_cast<int>(std::lround(Py(y1))) - 1;
  PixelRect(a, b, std::max(a, d), std::max(b, e), c);
}

void Canvas::Frame(double x0, double y0, double x1, double y1, double w, Rgb c) {
  Rect(x0, y0, x1, y0 + w, c);
  Rect(x0, y1 - w, x1, y1, c);
  Rect(x0, y0, x0 + w, y1, c);
  Rect(x1 - w, y0, x1, y1, c);
}

void Canvas::Dot(double px, double py, double radius, Rgb c) {
  int r = static_cast<int>(std::ceil(radius)) + 1;
  for (int y = static_cast<int>(py) - r; y <= static_cast<int>(py) + r; ++y)
    for (int x = static_cast<int>(px) - r; x <= static_cast<int>(px) + r; ++x) {
      double dx = x + 0.5 - px, dy = y + 0.5 - py;
      // Tests the pixel's centre. The extra 0.25 keeps the smallest dot from vanishing: with
      // radius 0.5 on a pixel corner, the four nearest centres are at squared distance 0.5, which
      // just passes.
      if (dx * dx + dy * dy <= radius * radius + 0.25) Set(x, y, c);
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double w, Rgb c) {
  double ax = Px(x0), ay = Py(y0), bx = Px(x1), by = Py(y1);
  double len = std::hypot(bx - ax, by - ay);
  // Dots lie about half a pixel apart, so the stroke has no gaps. At least one step avoids
  // dividing by zero when both ends coincide.
  int steps = std::max(1, static_cast<int>(len * 2));
  double radius = std::max(0.5, w * m_scale / 2);
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    Dot(ax + (bx - ax) * t, ay + (by - ay) * t, radius, c);
  }
}

void Canvas::Dashed(double x0, double y0, double x1, double y1, double w, Rgb c) {
  double len = std::hypot(x1 - x0, y1 - y0);
  // Parts are about 1.5 design units long and the even ones are drawn. A length of 14 gives 9
  // parts, so five dashes with one at each end.
  int parts = std::max(1, static_cast<int>(len / 1.5));
  for (int i = 0; i < parts; i += 2) {
    double t0 = static_cast<double>(i) / parts, t1 = static_cast<double>(i + 1) / parts;
    Line(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0, x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1, w, c);
  }
}

void Canvas::Disc(double cx, double cy, double rx, double ry, Rgb c) {
  double pcx = Px(cx), pcy = Py(cy), prx = rx * m_scale, pry = ry * m_scale;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      double dx = (x + 0.5 - pcx) / prx, dy = (y + 0.5 - pcy) / pry;
      if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
    }
}

void Canvas::Ring(double cx, double cy, double rx, double ry, double w, Rgb c, bool dashed) {
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    // Draws two segments and skips two, which makes 12 dashes around the ring.
    if (dashed && (i & 2)) continue;
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    Line(cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1), cy + ry * std::sin(a1), w, c);
  }
}

void Canvas::Arc(double cx, double cy, double r, double from, double to, double w, Rgb c) {
  const int n = 32;
  for (int i = 0; i < n; ++i) {
    double a0 = from + (to - from) * i / n, a1 = from + (to - from) * (i + 1) / n;
    // Subtracting the sine makes angles in radians run counter-clockwise on screen, so 0 to pi is
    // the upper half.
    Line(cx + r * std::cos(a0), cy - r * std::sin(a0), cx + r * std::cos(a1), cy - r * std::sin(a1), w, c);
  }
}

void Canvas::Poly(const std::vector<double>& xy, Rgb c) {
  size_t n = xy.size() / 2;
  for (int y = 0; y < m_height; ++y) {
    double py = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      double ax = Px(xy[2 * i]), ay = Py(xy[2 * i + 1]);
      double bx = Px(xy[2 * ((i + 1) % n)]), by = Py(xy[2 * ((i + 1) % n) + 1]);
      // The half-open test counts a vertex shared by two edges correctly and skips horizontal
      // edges, which would divide by zero. Sorted crossings are then filled in pairs, the even-odd
      // rule.
      if ((ay <= py && by > py) || (by <= py && ay > py)) xs.push_back(ax + (py - ay) * (bx - ax) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::lround(xs[i])); x < static_cast<int>(std::lround(xs[i + 1])); ++x)
        Set(x, y, c);
  }
}

void Canvas::PolyLine(const std::vector<double>& xy, double w, Rgb c, bool closed) {
  size_t n = xy.size() / 2;
  for (size_t i = 0; i + 1 < n; ++i) Line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3], w, c);
  if (closed && n > 2) Line(xy[2 * n - 2], xy[2 * n - 1], xy[0], xy[1], w, c);
}

std::vector<uint8_t> Canvas::Bmp24() const {
  // Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
  int stride = (m_width * 3 + 3) & ~3;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + stride * m_height);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, m_width);
  Put32(b, m_height);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * m_height);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = m_height - 1; y >= 0; --y) {
    for (int x = 0; x < m_width; ++x) {
      Rgb c = Get(x, y);
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    for (int p = m_width * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // fclose is checked too, because buffered bytes may fail to reach the disk only then. A failure
  // ends the whole program.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

namespace {
// Directory entry and bitmap header shared by icons and cursors.
std::vector<uint8_t> IconLike(int type, int hotX, int hotY, const std::vector<uint8_t>& image, int bits) {
  std::vector<uint8_t> f;
  Put16(f, 0);
  Put16(f, type);
  Put16(f, 1);
  f.push_back(32);
  f.push_back(32);
  f.push_back(bits == 1 ? 2 : 0);
  f.push_back(0);
  // These two fields hold planes and bit depth for an icon, but the hot spot for a cursor.
  Put16(f, type == 1 ? 1 : hotX);
  Put16(f, type == 1 ? bits : hotY);
  Put32(f, static_cast<uint32_t>(image.size()));
  // The image starts after the 6-byte file header and one 16-byte entry.
  Put32(f, 22);
  f.insert(f.end(), image.begin(), image.end());
  return f;
}
void PutHeader(std::vector<uint8_t>& b, int bits, int imageBytes) {
  Put32(b, 40);
  Put32(b, 32);
  // Twice the real height, because the colour rows and the mask rows are counted together.
  Put32(b, 64);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);
  Put32(b, imageBytes);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
}
// The AND mask: 1 where the pixel is transparent.
void PutMask(std::vector<uint8_t>& b, const Canvas& c, Rgb key) {
  for (int y = 31; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      uint8_t v = 0;
      // The leftmost pixel takes the highest bit. Four bytes a row need no padding, and 32 rows
      // make the 128 mask bytes counted by the callers.
      for (int bit = 0; bit < 8; ++bit)
        if (Same(c.Get(byte * 8 + bit, y), key)) v |= 0x80 >> bit;
      b.push_back(v);
    }
}
}  // namespace

std::vector<uint8_t> IconFile(const Canvas& c, Rgb key) {
  std::vector<uint8_t> img;
  PutHeader(img, 32, 32 * 32 * 4 + 128);
  for (int y = 31; y >= 0; --y)
    for (int x = 0; x < 32; ++x) {
      Rgb p = c.Get(x, y);
      bool clear = Same(p, key);
      img.push_back(clear ? 0 : p.b);
      img.push_back(clear ? 0 : p.g);
      img.push_back(clear ? 0 : p.r);
      img.push_back(clear ? 0 : 255);
    }
  PutMask(img, c, key);
  return IconLike(1, 0, 0, img, 32);
}

std::vector<uint8_t> CursorFile(const Canvas& c, Rgb key, int hotX, int hotY) {
  std::vector<uint8_t> img;
  PutHeader(img, 1, 256);
  Put32(img, 0x00000000);  // colour 0 black
  Put32(img, 0x00FFFFFF);  // colour 1 white
  for (int y = 31; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      uint8_t v = 0;
      for (int bit = 0; bit < 8; ++bit) {
        Rgb p = c.Get(byte * 8 + bit, y);
        // Key pixels must keep colour bit 0: with the mask bit set, a 1 would invert the screen
        // instead of leaving it unchanged.
        if (!Same(p, key) && p.r > 127) v |= 0x80 >> bit;
      }
      img.push_back(v);
    }
  PutMask(img, c, key);
  return IconLike(2, hotX, hotY, img, 1);
}
