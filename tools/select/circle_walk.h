// The integer midpoint (Bresenham) walk over the first quadrant of a circle
// that the ellipse selection and the brush's ellipse fill and outline map
// onto their boxes.
#pragma once

#include <algorithm>
#include <cstdint>

// Hands every point (x, y) of the quadrant of radius r to point, from
// (0, r) until the point with y = 0, starting from the decision value
// start (2 - 2r at whole pixels): below 0 a step right (or diagonal), above
// 0 a step down (or diagonal), at 0 diagonal.
template <typename Point>
void CircleQuadrant(int r, int64_t start, Point point) {
  int64_t x = 0, y = std::max(r, 0), e = start;
  for (;;) {
    point(static_cast<int>(x), static_cast<int>(y));
    if (y <= 0) return;
    if (e < 0 && 2 * (e + y) - 1 <= 0) {
      ++x;
      e += 2 * x + 1;
    } else if (e > 0 && 2 * (e - x) - 1 > 0) {
      --y;
      e += -2 * y + 1;
    } else {
      ++x;
      --y;
      e += 2 * (x - y) + 2;
    }
  }
}

// A quadrant point mapped onto an ellipse of w by h pixels: the rows'
// offset from the centre and the half span. The longer side keeps the
// circle's steps, the shorter one is scaled (integer division).
struct EllipseStep {
  int64_t dy, dx;
};
inline EllipseStep EllipseMap(int x, int y, int64_t w, int64_t h) {
  if (w > h) return {y * h / w, x};
  return {y, h > 0 ? x * w / h : 0};
}
