// The spline through a list of points: cubic Hermite segments whose
// tangents are the halved differences of the neighbours (Catmull-Rom), the
// end tangents the end segments themselves. The spline tool draws it and
// the brush strokes it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Tangents of n points (x and y separately).
inline void SplineTangents(const float (*points)[2], int n, std::vector<double>* tx, std::vector<double>* ty) {
  tx->assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
  ty->assign(tx->size(), 0.0);
  if (n < 2) return;
  for (int k = 1; k < n - 1; ++k) {
    (*tx)[k] = (double(points[k + 1][0]) - points[k - 1][0]) * 0.5;
    (*ty)[k] = (double(points[k + 1][1]) - points[k - 1][1]) * 0.5;
  }
  (*tx)[0] = double(points[1][0]) - points[0][0];
  (*ty)[0] = double(points[1][1]) - points[0][1];
  (*tx)[n - 1] = double(points[n - 1][0]) - points[n - 2][0];
  (*ty)[n - 1] = double(points[n - 1][1]) - points[n - 2][1];
}

// Hands the points of segment k at u = j / m, j = 0..m, m = |dx| + |dy| of
// the segment, to point(x, y, j); nothing for a segment of no length.
template <typename Point>
void SplineSegment(const float (*points)[2], const std::vector<double>& tx, const std::vector<double>& ty, int k,
                   Point point) {
  const double px = points[k][0], py = points[k][1];
  const double dx = double(points[k + 1][0]) - px, dy = double(points[k + 1][1]) - py;
  const double m = std::fabs(dx) + std::fabs(dy);
  if (m == 0) return;
  // c(u) = P + u (T0 + u (3 d - 2 T0 - T1 + u (-2 d + T0 + T1))) per axis.
  const double bx = 3 * dx - 2 * tx[k] - tx[k + 1], ax = -2 * dx + tx[k] + tx[k + 1];
  const double by = 3 * dy - 2 * ty[k] - ty[k + 1], ay = -2 * dy + ty[k] + ty[k + 1];
  for (int64_t j = 0; double(j) <= m; ++j) {
    const double u = double(j) / m;
    point(px + u * (tx[k] + u * (bx + u * ax)), py + u * (ty[k] + u * (by + u * ay)), j);
  }
}
