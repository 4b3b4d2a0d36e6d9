// The tone curve's tables.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "effects/crct/curve_lut.h"

namespace {

// Turns a record's control points into its table of 256 output levels and holds the rules for
// picking and moving a point. CurveBuild chooses between the Bezier and the straight fill by the
// record's method, and both write through Store, which guards the table's bounds. Levels that no
// piece covers keep their old value, so CurveReset lays down the identity first.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Limits the count to the size of the points array, so a bad count in the record cannot lead the
// loops past its end.
int PointCount(const CrctData* record) {
  return Clamp(record->pointCount, 0, kCrctPointMax);
}

void Store(uint8_t* table, int j, int value) {
  if (j >= 0 && j <= 255) table[j] = static_cast<uint8_t>(Clamp(value, 0, 255));
}

// C(n, i) as (i + 1)(i + 2)...n / (n - i)!.
int64_t Binomial(int n, int i) {
  // C(7, 3) is 4 * 5 * 6 * 7 = 840 over 4! = 24, which gives 35. For i equal to n both loops are
  // empty and the result is 1.
  int64_t num = 1, den = 1;
  for (int k = i + 1; k <= n; ++k) num *= k;
  for (int k = 2; k <= n - i; ++k) den *= k;
  return num / den;
}

}  // namespace

void CurveReset(CrctData* record) {
  for (int i = 0; i < 256; ++i) record->table1[i] = static_cast<uint8_t>(i);
  const int count = PointCount(record);
  // The table is already the identity here; a single point would make the division below one by
  // zero.
  if (count < 2) return;
  const int q = 256 / (count - 1);
  for (int i = 0; i < count; ++i) {
    const int v = i * q > 255 ? 255 : i * q;
    record->points[i][0] = record->points[i][1] = v;
  }
}

void CurveBezierLut(CrctData* record, int fill, CurveLineFn draw, void* context) {
  const int n = PointCount(record);
  if (n < 1) return;
  uint8_t* table = record->table1;
  double px = record->points[0][0], py = record->points[0][1];
  // The first sample falls on the first point and spans no levels, so the loop below would leave
  // that point's own level unset.
  if (fill) Store(table, record->points[0][0], record->points[0][1]);
  for (int k = 0; k <= 100; ++k) {
    const double t = k / 100.0;
    double bx = 0, by = 0;
    for (int i = 0; i < n; ++i) {
      const double f = static_cast<double>(Binomial(n - 1, i)) * std::pow(t, i) * std::pow(1 - t, n - 1 - i);
      bx += f * record->points[i][0];
      by += f * record->points[i][1];
    }
    const int x = static_cast<int>(bx), y = static_cast<int>(by);
    const int xp = static_cast<int>(px), yp = static_cast<int>(py);
    if (draw) draw(context, xp, 255 - yp, x, 255 - y);
    if (fill) {
      // The level where the previous piece ended is not written again when the curve moves right.
      // From (10, 20) to (14, 28) levels 11 to 14 are filled, and level 12 gets 28 + (-2 * -8) /
      // -4 = 24.
      const int from = bx > px ? xp + 1 : x + 1;
      const int to = bx > px ? x : xp;
      for (int j = from; j <= to; ++j) Store(table, j, x == xp ? y : y + (j - x) * (yp - y) / (xp - x));
    }
    px = bx;
    py = by;
  }
}

void CurveFillSegment(uint8_t* table, int xa, int ya, int xb, int yb) {
  if (xa > xb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  for (int j = xa; j <= xb; ++j) {
    if (j < 0 || j > 255) continue;
    // From (64, 64) to (128, 192), level 80 gets 64 + 16 * 128 / 64 = 96. A vertical segment has
    // no slope and stores ya.
    Store(table, j, xa == xb ? ya : ya + (j - xa) * (yb - ya) / (xb - xa));
  }
}

void CurveLineLut(CrctData* record) {
  const int n = PointCount(record);
  for (int i = 0; i + 1 < n; ++i)
    CurveFillSegment(record->table1, record->points[i][0], record->points[i][1], record->points[i + 1][0],
                     record->points[i + 1][1]);
}

void CurveBuild(CrctData* record, CurveLineFn draw, void* context) {
  if (record->method == kCrctBezier) CurveBezierLut(record, 1, draw, context);
  if (record->method == kCrctStraight) CurveLineLut(record);
}

int CurveHitPoint(const CrctData* record, int x, int y) {
  const int n = PointCount(record);
  for (int i = 0; i < n; ++i)
    if (std::abs(x - record->points[i][0]) < 4 && std::abs((255 - y) - record->points[i][1]) < 4) return i;
  return -1;
}

void CurveDragPoint(CrctData* record, int index, int x, int y) {
  const int n = PointCount(record);
  if (index < 0 || index >= n) return;
  x = Clamp(x, 0, 255);
  y = Clamp(y, 0, 255);
  const int lo = index > 0 ? record->points[index - 1][0] : 0;
  const int hi = index + 1 < n ? record->points[index + 1][0] : 255;
  // A point may share its neighbour's x but not pass it: between 64 and 192, a drag to 200 stops
  // at 192. If the neighbours are out of order, lo is used for both bounds.
  record->points[index][0] = Clamp(x, lo, hi > lo ? hi : lo);
  record->points[index][1] = 255 - y;
}
