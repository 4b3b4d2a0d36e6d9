/*
 * Turns canvas coordinates into view pixels and gathers the figures until the SelOutline goes out
 * of scope, when its destructor draws them in one call. Since a repeat erases, the view must map
 * the points the same way both times.
 */
#include "tools/select/sel_xor.h"

#include <cstdlib>

#include "core/doc/view_coords.h"

namespace {

constexpr int kSquareHalf = 4;  // squares reach 4 view pixels around their point
// Canvas coordinates beyond this are held at it: far outside every canvas
// (at most 30,000 pixels a side) and safe from overflow in the views.
constexpr double kPixelLimit = 4.0e6;

}  // namespace

int SelPixel(double v) {
  // Only a value that is not a number differs from itself; converting it to int would be
  // undefined.
  if (!(v == v)) return 0;
  if (v > kPixelLimit) v = kPixelLimit;
  if (v < -kPixelLimit) v = -kPixelLimit;
  return static_cast<int>(v);
}

bool SelNearInView(CanvData* canvas, int viewX, int viewY, double x, double y) {
  const int vx = CanvImageToViewX(canvas, SelPixel(x)), vy = CanvImageToViewY(canvas, SelPixel(y));
  // Measured in view pixels, so the zone keeps its size at any zoom: a distance of 3 hits, 4
  // misses.
  return std::abs(viewX - vx) < kSelHitReach && std::abs(viewY - vy) < kSelHitReach;
}

SelOutline::~SelOutline() {
  if (!m_figures.empty()) PaintHostGet()->xorFigures(m_canvas, m_figures.data(), static_cast<int>(m_figures.size()));
}

void SelOutline::Line(int x0, int y0, int x1, int y1, int kind, uint32_t colour) {
  m_figures.push_back({kind, CanvImageToViewX(m_canvas, x0), CanvImageToViewY(m_canvas, y0),
                       CanvImageToViewX(m_canvas, x1), CanvImageToViewY(m_canvas, y1), colour});
}

void SelOutline::Square(int x, int y) {
  const int vx = CanvImageToViewX(m_canvas, x), vy = CanvImageToViewY(m_canvas, y);
  // The reach is added after the conversion: view point (100, 50) gives 96, 46 to 104, 54 at any
  // zoom.
  m_figures.push_back({kXorInvertRect, vx - kSquareHalf, vy - kSquareHalf, vx + kSquareHalf, vy + kSquareHalf, 0});
}

void SelOutline::ColourSquare(int x, int y, uint32_t colour) {
  const int vx = CanvImageToViewX(m_canvas, x), vy = CanvImageToViewY(m_canvas, y);
  m_figures.push_back({kXorColorRect, vx - kSquareHalf, vy - kSquareHalf, vx + kSquareHalf, vy + kSquareHalf, colour});
}

void SelOutline::Box(int kind, int left, int top, int right, int bottom) {
  m_figures.push_back({kind, CanvImageToViewX(m_canvas, left), CanvImageToViewY(m_canvas, top),
                       CanvImageToViewX(m_canvas, right), CanvImageToViewY(m_canvas, bottom), 0});
}
