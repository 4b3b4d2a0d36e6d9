/*
 * Draws the weight pattern of each tip type into a pair of byte buffers. The caller first derives
 * the radii with TipRadiiOf, sizes and clears the buffers with Reset, then calls TipDraw, which
 * picks the drawing function by type. That order matters, since the drawing functions write mostly
 * the pixels they set and count on the rest being 0. The random types draw on PaintRand, and the
 * automaton also carries a grid from one dab to the next.
 */
#include "tools/tip/tip_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/stroke/paint_rand.h"

namespace {

constexpr double kPeak = 32767.0;
constexpr double kRadiansPerDegree = 0.01745327777777778;
// Truncates to 127, which makes the largest tip 2 * (127 + 1) = 256 pixels wide, the side of the
// automaton's grid.
constexpr double kMaxRadius = 127.99;

// Every square and product of the radii in 64 bits: at radius 127 the
// quadrant's i²a² + j²b² reaches 2.7e8 and its product with the peak would
// not fit 32 bits.
int64_t Sq(int64_t v) { return v * v; }

// --- Soft paraboloids ---------------------------------------------------------

double SoftDivisor(int type) {
  // Divides the peak of 32767: 3 gives 10922 at the centre, 1 gives 32767 and 0.5 gives 65534.
  switch (type) {
    case kTipSoft3: case kTipRing3: return 3.0;
    case kTipSoft2: case kTipRing2: return 2.0;
    case kTipSoft1: case kTipRing1: return 1.0;
    default: return 0.5;  // kTipHardSoft
  }
}

// Relies on the ring types being numbered without a gap from kTipRing3 to kTipRing1.
bool SoftInverted(int type) { return type >= kTipRing3 && type <= kTipRing1; }

// The quadrant profile Q(a, b) at qw by qh: the centre at (0, 0), 16-bit
// values.
void QuadProfile(int a, int b, int qw, int qh, double d, bool inverted, std::vector<uint32_t>* out) {
  out->assign(static_cast<size_t>(qw) * qh, 0);
  const int64_t s = Sq(a) * Sq(b);
  // A radius of 0 makes the product 0; the 1 keeps the division defined.
  const double divisor = static_cast<double>(std::max<int64_t>(1, s));
  for (int i = 0; i <= b && i < qh; ++i) {
    for (int j = 0; j <= a && j < qw; ++j) {
      const int64_t q = Sq(i) * Sq(a) + Sq(j) * Sq(b);
      if (q > s) continue;  // outside the ellipse
      const double t = kPeak - kPeak * static_cast<double>(q) / divisor;
      // With a = b = 2 and d = 1, the pixel one step from the centre has q = 4 and s = 16, so t =
      // 32767 - 8191.75 and u = 24575.
      int64_t u = t > 0 ? static_cast<int64_t>(std::trunc(t) / d) : 0;
      u = std::clamp<int64_t>(u, 0, 65535);
      // The rings turn the profile over: 0 at the centre, rising towards the rim. In the same
      // example the pixel gets 32767 - 24575 = 8192. Pixels outside the ellipse stay 0 in both
      // forms.
      int64_t v = inverted ? std::max<int64_t>(0, static_cast<int64_t>(kPeak / d - static_cast<double>(u))) : u;
      (*out)[static_cast<size_t>(i) * qw + j] = static_cast<uint32_t>(std::min<int64_t>(v, 65535));
    }
  }
}

void DrawSoft(int type, const TipRadii& r, TipPixels* tip) {
  const double d = SoftDivisor(type);
  // Without any radius the tip is 2 by 2, and only its first pixel gets a weight, a quarter of the
  // usual peak: 2730 for a divisor of 3.
  if (r.rx == 0.0 && r.ry == 0.0) {
    tip->Set(0, 0, static_cast<uint32_t>(std::trunc(kPeak / (4.0 * d))));
    return;
  }
  const int qw = r.irx + 1, qh = r.iry + 1;
  std::vector<uint32_t> inner, outer;
  QuadProfile(r.irx, r.iry, qw, qh, d, SoftInverted(type), &inner);
  // The outer profile belongs to the next whole radius but is cut to the same quadrant, so the two
  // can be mixed cell by cell.
  QuadProfile(r.irx + 1, r.iry + 1, qw, qh, d, SoftInverted(type), &outer);
  // Both profiles are mixed by the fraction of radius x, byte image by byte
  // image, into the lower right quarter.
  const double f = r.rx - r.irx;
  for (int i = 0; i < qh; ++i) {
    for (int j = 0; j < qw; ++j) {
      const uint32_t a = inner[static_cast<size_t>(i) * qw + j], b = outer[static_cast<size_t>(i) * qw + j];
      const int x = r.irx + 1 + j, y = r.iry + 1 + i;
      const size_t at = static_cast<size_t>(y) * tip->w + x;
      // The bytes are mixed and truncated apart, with no carry between them: 0x0100 and 0x0200 at
      // one half give 0x0100, not 0x0180.
      tip->high[at] = static_cast<uint8_t>((b >> 8) * f + (a >> 8) * (1.0 - f));
      tip->low[at] = static_cast<uint8_t>((b & 255) * f + (a & 255) * (1.0 - f));
    }
  }
  // Mirrored into the other three quarters: a doubled centre row and column.
  for (int y = 0; y < tip->h / 2; ++y) {
    // Whole rows are copied while their left halves are still 0; the next loop fills the left half
    // of every row. In a tip 6 high, row 0 takes row 5 and row 2 takes row 3.
    std::copy_n(&tip->high[static_cast<size_t>(tip->h - 1 - y) * tip->w], tip->w, &tip->high[static_cast<size_t>(y) * tip->w]);
    std::copy_n(&tip->low[static_cast<size_t>(tip->h - 1 - y) * tip->w], tip->w, &tip->low[static_cast<size_t>(y) * tip->w]);
  }
  for (int y = 0; y < tip->h; ++y) {
    for (int x = 0; x < tip->w / 2; ++x) {
      const size_t row = static_cast<size_t>(y) * tip->w;
      tip->high[row + x] = tip->high[row + tip->w - 1 - x];
      tip->low[row + x] = tip->low[row + tip->w - 1 - x];
    }
  }
}

// --- Spray and sparse soft ----------------------------------------------------

// |j - irx|² ry² + |i - iry|² rx², which is at most rx²·ry² inside the
// ellipse.
int64_t EllipseValue(const TipRadii& r, int j, int i) { return Sq(j - r.irx) * r.ry2 + Sq(i - r.iry) * r.rx2; }

// About one pixel in ten inside the ellipse is set. A random number is drawn only for pixels
// inside, so the count of numbers used depends on the radii.
void DrawSpray(const TipRadii& r, TipPixels* tip) {
  for (int i = 0; i < tip->h; ++i)
    for (int j = 0; j < tip->w; ++j)
      if (EllipseValue(r, j, i) <= r.rx2ry2 && PaintRand() % 100 < 10) tip->SetBoth(j, i, 255);
}

void DrawSparseSoft(const TipRadii& r, TipPixels* tip) {
  if (r.rx2ry2 == 0) return;  // a truncated radius of 0: no ellipse to fall off in
  for (int i = 0; i < tip->h; ++i) {
    for (int j = 0; j < tip->w; ++j) {
      const int64_t v = EllipseValue(r, j, i);
      if (v > r.rx2ry2 || PaintRand() % 100 >= 10) continue;
      // Falls from 65535 at the centre to 0 on the rim and is then halved: the centre gets 32767,
      // and a pixel at half the limit gets 16383.
      const double g = 65535.0 - static_cast<double>(v) * 65535.0 / static_cast<double>(r.rx2ry2);
      const uint32_t w = static_cast<uint32_t>(std::trunc(g)) >> 1;
      tip->Set(j, i, w);
    }
  }
}

// --- Cellular automaton ---------------------------------------------------------

constexpr int kGridSide = 256;
// Holds the last generation between dabs, so each automaton tip follows from the one before.
uint8_t g_grid[kGridSide][kGridSide];  // [x][y]; 0 dead, else alive

bool Alive(int x, int y, int w, int h) {
  // Cells beyond the tip, and beyond the grid, are dead.
  if (x < 0 || y < 0 || x >= w || y >= h || x >= kGridSide || y >= kGridSide) return false;
  return g_grid[x][y] != 0;
}

void DrawAutomaton(const TipRadii& r, int dabCounter, TipPixels* tip) {
  // The first dab seeds the whole grid whatever the tip's size. Of 256 values 101 mean dead, so
  // about 60 percent of the cells start alive.
  if (dabCounter == 0) {
    for (int y = 0; y < kGridSide; ++y)
      for (int x = 0; x < kGridSide; ++x) g_grid[x][y] = (PaintRand() & 255) <= 100 ? 0 : 100;
  }
  for (int y = 0; y < tip->h; ++y) {
    for (int x = 0; x < tip->w; ++x) {
      if (EllipseValue(r, x, y) > r.rx2ry2) continue;
      // The count includes the cell itself. A living cell thus survives with exactly two living
      // neighbours, a dead one comes alive with two or three.
      int e = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) e += Alive(x + dx, y + dy, tip->w, tip->h) ? 1 : 0;
      if (Alive(x, y, tip->w, tip->h)) {
        if (e == 3) tip->SetBoth(x, y, 255);
      } else if (e == 2 || e == 3) {
        // A newborn cell gets only the high byte, a survivor both.
        tip->high[static_cast<size_t>(y) * tip->w + x] = 255;
      }
    }
  }
  // The grid is replaced only after the whole tip is done, because every cell must be judged by
  // the old generation. Cells outside the ellipse were left 0 in the tip and so become dead.
  const int w = std::min(tip->w, kGridSide), h = std::min(tip->h, kGridSide);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g_grid[x][y] = tip->high[static_cast<size_t>(y) * tip->w + x];
}

// --- Random lines ---------------------------------------------------------------

struct Point {
  int x, y;
};

Point RimPoint(const TipRadii& r, int degrees) {
  const double a = degrees * kRadiansPerDegree;
  // The offsets are cut towards 0, so the point stays within the truncated radius of the centre:
  // with radius 10.5 and 0 degrees x is 10 + 10 = 20.
  return {r.irx + static_cast<int>(r.rx * std::cos(a)), r.iry + static_cast<int>(r.ry * std::sin(a))};
}

// The fall-off of the soft lines at a pixel.
uint32_t FallOff(const TipRadii& r, int x, int y) {
  // A radius with a fraction moves the centre one pixel on: 10.5 gives 11, where 10 gives 10.
  const int cx = r.irx + (r.rx != r.irx ? 1 : 0), cy = r.iry + (r.ry != r.iry ? 1 : 0);
  if (x == cx && y == cy) return 65535;
  if (r.rx2ry2 == 0) return 0;
  // The second term is 0 for a whole radius. For 10.5 it adds 0.72 * 0.5 = 0.36 to the distance.
  const double ex = std::abs(x - cx) + 0.72 * (cx - r.rx), ey = std::abs(y - cy) + 0.72 * (cy - r.ry);
  const double v = ey * ey * static_cast<double>(r.rx2) + ex * ex * static_cast<double>(r.ry2);
  const double limit = static_cast<double>(r.rx2ry2);
  if (v > limit) return 0;
  const double g = 65535.0 - v * 65535.0 / limit;
  if (g <= 0) return 0;
  // Only the centre pixel has the full 65535; the others get a third of the fall-off. With both
  // radii 10, a pixel 5 to the right has v = 2500 of 10000, so g is 49151 and the weight 16383.
  return static_cast<uint32_t>(std::trunc(g)) / 3;
}

// A line along its longer axis: max(|dx|, |dy|) pixels from the first point,
// the end point itself not set.
template <typename Plot>
void Line(Point a, Point b, Plot plot) {
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  const int n = std::max(dx, dy);
  // The error starts at half the length, so the side steps fall evenly. From (0, 0) to (4, 2) it
  // plots (0, 0), (1, 0), (2, 1) and (3, 1). Two equal points plot nothing.
  int x = a.x, y = a.y, err = n / 2;
  for (int k = 0; k < n; ++k) {
    plot(x, y);
    if (dx >= dy) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

void DrawLines(int type, const TipRadii& r, TipPixels* tip) {
  const bool chords = type == kTipChords || type == kTipChordsSoft;
  const bool soft = type == kTipRaysSoft || type == kTipChordsSoft;
  auto plot = [&](int x, int y) {
    // Guards the buffers, since Set and SetBoth index them directly.
    if (x < 0 || y < 0 || x >= tip->w || y >= tip->h) return;
    // The weight depends on the position alone, so crossing lines do not add up.
    if (soft) tip->Set(x, y, FallOff(r, x, y));
    else tip->SetBoth(x, y, 255);
  };
  for (int k = 0; k < 10; ++k) {
    const Point from = RimPoint(r, PaintRand() % 360);
    // Rays run from the rim to the centre, chords from rim to rim. As a line leaves out its end
    // point, the rays never set the pixel at (irx, iry).
    const Point to = chords ? RimPoint(r, PaintRand() % 360) : Point{r.irx, r.iry};
    Line(from, to, plot);
  }
}

// --- Rectangles and the ellipse -------------------------------------------------

void DrawSquare(const TipRadii& r, TipPixels* tip) {
  if (r.rx == 0.0 && r.ry == 0.0) {
    tip->SetBoth(0, 0, 255);
    return;
  }
  // Starts at the top left and covers 2 * radius + 1 pixels: radius 3 fills 7 of the 8 columns,
  // 3.5 fills all 8. The low bytes stay 0.
  const int w = std::min(tip->w, static_cast<int>(2 * r.rx + 1)), h = std::min(tip->h, static_cast<int>(2 * r.ry + 1));
  for (int y = 0; y < h; ++y) std::fill_n(&tip->high[static_cast<size_t>(y) * tip->w], w, 255);
}

void DrawFrame(TipPixels* tip) {
  for (int y = 0; y < tip->h; ++y)
    for (int x = 0; x < tip->w; ++x)
      if (x == 0 || y == 0 || x == tip->w - 1 || y == tip->h - 1) tip->SetBoth(x, y, 255);
}

// The filled ellipse of radii rx, ry centred on the tip, sampled on a 4 by 4
// grid inside every pixel: each pixel is 255 times the share of its samples
// that lie inside.
void DrawEllipse(const TipRadii& r, TipPixels* tip) {
  // A radius of 0 leaves the tip empty and would otherwise be divided by below.
  if (!(r.rx > 0.0) || !(r.ry > 0.0)) return;
  const double cx = 2.0 * tip->w, cy = 2.0 * tip->h;  // the centre at four times the resolution
  const double ax = 4.0 * r.rx, ay = 4.0 * r.ry;
  for (int y = 0; y < tip->h; ++y) {
    for (int x = 0; x < tip->w; ++x) {
      int inside = 0;
      for (int v = 0; v < 4; ++v) {
        // The 0.5 puts each sample in the middle of its cell, and dividing by the radius turns the
        // test into one against the unit circle.
        const double sy = (4 * y + v + 0.5 - cy) / ay;
        for (int u = 0; u < 4; ++u) {
          const double sx = (4 * x + u + 0.5 - cx) / ax;
          if (sx * sx + sy * sy <= 1.0) ++inside;
        }
      }
      // All 16 samples give 255, 8 of them 127.
      tip->SetBoth(x, y, static_cast<uint8_t>(std::min(255, 255 * inside / 16)));
    }
  }
}

}  // namespace

// A shape outside 0..4 falls back to kTipSoft3.
int TipTypeOfShape(int shape) { return shape >= 0 && shape < 5 ? kTipOfShape[shape] : kTipSoft3; }

// Lists the types whose pattern changes from dab to dab. The automaton belongs here because each
// build moves it on by one generation.
bool TipIsRandom(int type) {
  switch (type) {
    case kTipSpray: case kTipAutomaton: case kTipRays: case kTipChords:
    case kTipRaysSoft: case kTipSparseSoft: case kTipChordsSoft:
      return true;
    default:
      return false;
  }
}

TipRadii TipRadiiOf(double radiusX, double radiusY) {
  TipRadii r;
  r.rx = radiusX >= 0.0 ? std::min(radiusX, kMaxRadius) : 0.0;  // NaN fails the test too
  r.ry = radiusY >= 0.0 ? std::min(radiusY, kMaxRadius) : 0.0;
  // The whole radii size the tip and enter the squares, while the real ones keep the fraction for
  // the shapes that use it. A radius of 0.5 therefore has a square of 0.
  r.irx = static_cast<int>(r.rx);
  r.iry = static_cast<int>(r.ry);
  r.rx2 = Sq(r.irx);
  r.ry2 = Sq(r.iry);
  r.rx2ry2 = r.rx2 * r.ry2;
  return r;
}

void TipPixels::Reset(const TipRadii& r) {
  // Always even, so the centre lies between two pixels: radius 10 makes a tip 22 wide.
  w = 2 * (r.irx + 1);
  h = 2 * (r.iry + 1);
  high.assign(static_cast<size_t>(w) * h, 0);
  low.assign(static_cast<size_t>(w) * h, 0);
}

// Splits the value over the two images: 0x1234 puts 0x12 in high and 0x34 in low. x and y must lie
// inside the tip.
void TipPixels::Set(int x, int y, uint32_t value16) {
  const size_t at = static_cast<size_t>(y) * w + x;
  high[at] = static_cast<uint8_t>(value16 >> 8);
  low[at] = static_cast<uint8_t>(value16);
}

void TipPixels::SetBoth(int x, int y, uint8_t value) {
  const size_t at = static_cast<size_t>(y) * w + x;
  high[at] = low[at] = value;
}

// The tip must come fresh from Reset with the same radii, as the drawing functions take its size
// to match them. An unknown type leaves it all 0.
void TipDraw(int type, const TipRadii& r, int dabCounter, TipPixels* tip) {
  switch (type) {
    case kTipSoft3: case kTipSoft2: case kTipSoft1:
    case kTipRing3: case kTipRing2: case kTipRing1:
    case kTipHardSoft:
      DrawSoft(type, r, tip);
      break;
    case kTipSpray: DrawSpray(r, tip); break;
    case kTipAutomaton: DrawAutomaton(r, dabCounter, tip); break;
    case kTipRays: case kTipChords: case kTipRaysSoft: case kTipChordsSoft:
      DrawLines(type, r, tip);
      break;
    case kTipSquare: DrawSquare(r, tip); break;
    case kTipFrame: DrawFrame(tip); break;
    case kTipSparseSoft: DrawSparseSoft(r, tip); break;
    case kTipEllipse: DrawEllipse(r, tip); break;
    default: break;
  }
}
