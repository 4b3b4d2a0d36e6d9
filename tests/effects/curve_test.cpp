// The tone curve's tables: reset points, both methods on the default curve,
// dragged points, a Bezier curve against a reference evaluation, and the
// limits of a drag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "effects/crct/curve_lut.h"

namespace {

// The count and method go in before the reset, which spaces the points by the count. The reset
// also leaves table1 as the identity, which the drawing check below relies on.
CrctData Curve(int count, int method) {
  CrctData r{};
  r.pointCount = count;
  r.method = method;
  CurveReset(&r);
  return r;
}

TEST(Curve, ResetSpreadsThePointsOnTheDiagonal) {
  const std::vector<std::vector<int>> expected = {
      {0, 128, 255}, {0, 85, 170, 255}, {0, 64, 128, 192, 255}, {0, 51, 102, 153, 204, 255},
      {0, 42, 84, 126, 168, 210, 252}, {0, 36, 72, 108, 144, 180, 216, 252}};
  // The step is 256 / (count - 1) in whole numbers, capped at 255: 5 points step by 64 and end at
  // 255 instead of 256, while 8 points step by 36 and end at 252.
  for (int count = 3; count <= 8; ++count) {
    const CrctData r = Curve(count, kCrctBezier);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(r.points[i][0], expected[count - 3][i]) << count << " points, point " << i;
      EXPECT_EQ(r.points[i][1], r.points[i][0]);
    }
  }
}

TEST(Curve, DefaultCurvesAndDraggedPoints) {
  struct Case {
    const char* name;
    int count, method, point, x, y;  // graph position, y down; point -1: none moved
    int level, expected;
  } cases[] = {
      {"default Bezier", 5, kCrctBezier, -1, 0, 0, 200, 200},
      {"default straight", 5, kCrctStraight, -1, 0, 0, 77, 77},
      {"last point to 128", 5, kCrctBezier, 4, 255, 127, 255, 128},
      {"last point to 128, straight", 5, kCrctStraight, 4, 255, 127, 255, 128},
      {"first point to 60", 5, kCrctBezier, 0, 0, 195, 0, 60},
      {"8 points keep 253", 8, kCrctBezier, -1, 0, 0, 253, 253},
      {"8 points keep 255", 8, kCrctStraight, 7, 252, 255, 255, 255},
  };
  for (const Case& c : cases) {
    CrctData r = Curve(c.count, c.method);
    if (c.point >= 0) CurveDragPoint(&r, c.point, c.x, c.y);
    CurveBuild(&r, nullptr, nullptr);
    EXPECT_EQ(r.table1[c.level], c.expected) << c.name;
    if (c.point < 0 && c.count == 5)
      for (int i = 0; i < 256; ++i) ASSERT_EQ(r.table1[i], i) << c.name << " level " << i;
  }
  CrctData r = Curve(5, kCrctBezier);
  CurveDragPoint(&r, 4, 255, 127);
  EXPECT_EQ(r.points[4][0], 255);
}

// The cubic written out, sampled at t = k / 100, and the levels between two
// samples filled along the chord, as integers.
std::vector<int> ReferenceCubic(const int p[4][2]) {
  std::vector<int> table(256);
  for (int i = 0; i < 256; ++i) table[i] = i;
  // The first sample equals the start point and fills an empty range, so this level has to be set
  // by hand.
  table[p[0][0]] = p[0][1];
  double px = p[0][0], py = p[0][1];
  for (int k = 0; k <= 100; ++k) {
    const double t = k / 100.0, u = 1 - t;
    const double bx = u * u * u * p[0][0] + 3 * t * u * u * p[1][0] + 3 * t * t * u * p[2][0] + t * t * t * p[3][0];
    const double by = u * u * u * p[0][1] + 3 * t * u * u * p[1][1] + 3 * t * t * u * p[2][1] + t * t * t * p[3][1];
    const int x = static_cast<int>(bx), y = static_cast<int>(by), xp = static_cast<int>(px), yp = static_cast<int>(py);
    // The range leaves out the left end and includes the right one, whichever way the curve runs.
    // From (10, 20) to (13, 26) it fills 11, 12 and 13 with 22, 24 and 26. Two samples in the same
    // column fill nothing.
    const int lo = bx > px ? xp + 1 : x + 1, hi = bx > px ? x : xp;
    for (int j = lo; j <= hi; ++j) table[j] = x == xp ? y : y + (j - x) * (yp - y) / (xp - x);
    px = bx;
    py = by;
  }
  return table;
}

TEST(Curve, FourPointBezierMatchesTheCubic) {
  const int points[4][2] = {{0, 0}, {60, 140}, {180, 90}, {255, 255}};
  CrctData r = Curve(4, kCrctBezier);
  for (int i = 0; i < 4; ++i) {
    r.points[i][0] = points[i][0];
    r.points[i][1] = points[i][1];
  }
  CurveBuild(&r, nullptr, nullptr);
  const std::vector<int> expected = ReferenceCubic(points);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(r.table1[i], expected[i]) << "level " << i;
  // Drawing alone leaves the table; the pieces run from the first point
  // to the last.
  CrctData drawn = Curve(4, kCrctBezier);
  // Only the points are copied, so drawn keeps the identity table from its reset and any write to
  // it would show in the last loop.
  std::memcpy(drawn.points, r.points, sizeof(r.points));
  struct Lines {
    int count = 0, lastX = -1, lastY = -1;
  } lines;
  CurveBezierLut(
      &drawn, 0,
      [](void* c, int, int, int x1, int y1) {
        auto* l = static_cast<Lines*>(c);
        ++l->count;
        l->lastX = x1;
        l->lastY = y1;
      },
      &lines);
  // As many pieces as the reference has samples, k = 0 to 100. They are drawn with y down, so the
  // end point's level 255 arrives as y 0.
  EXPECT_EQ(lines.count, 101);
  EXPECT_EQ(lines.lastX, 255);
  EXPECT_EQ(lines.lastY, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(drawn.table1[i], i);
}

TEST(Curve, DragsStayBetweenNeighboursAndHitWithinThree) {
  CrctData r = Curve(5, kCrctStraight);
  // Point 2 starts at 128 between neighbours at 64 and 192, and those are the limits its x is held
  // to. A y outside 0 to 255 is held to the graph's edge, so 300 stores level 0 and -5 stores 255.
  CurveDragPoint(&r, 2, 10, 300);  // past the left neighbour and below the graph
  EXPECT_EQ(r.points[2][0], 64) << "two points may share an x";
  EXPECT_EQ(r.points[2][1], 0);
  CurveDragPoint(&r, 2, 250, -5);
  EXPECT_EQ(r.points[2][0], 192);
  EXPECT_EQ(r.points[2][1], 255);
  CurveDragPoint(&r, 0, -40, 0);
  EXPECT_EQ(r.points[0][0], 0);
  // Point 1 is still at level 64, graph y 191. An offset of 3 on both axes hits it; 4 on one axis
  // misses.
  EXPECT_EQ(CurveHitPoint(&r, 64 + 3, 255 - 64 - 3), 1);
  EXPECT_EQ(CurveHitPoint(&r, 64 + 4, 255 - 64), -1);
  EXPECT_EQ(CurveHitPoint(&r, 100, 100), -1);
}

}  // namespace
