// The curve table (straight segments and the natural spline, value and
// slope tables) and the numeric helpers beside it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/base/curve_table.h"

namespace {

// Control points that outlive the table that points at them.
struct Points {
  Points(std::vector<uint8_t> x, std::vector<uint8_t> y) : xs(x), ys(y), count(static_cast<int>(x.size())) {}
  std::vector<uint8_t> xs, ys;
  int count;
  c_CurveTable Table() const { return c_CurveTable(&count, xs.data(), ys.data()); }
};

TEST(CurveTable, StraightSegmentsJoinNeighbours) {
  Points diagonal({0, 255}, {0, 255});
  c_CurveTable table = diagonal.Table();
  uint8_t bytes[256];
  table.ByteTable(c_CurveTable::kSpline, bytes);  // two points: straight also in spline mode
  for (int x = 0; x < 256; ++x) {
    EXPECT_DOUBLE_EQ(table.Curve()[x], x);
    EXPECT_EQ(bytes[x], x);
  }

  // A vertical step: the pair with equal x gives its first y, and the next
  // segment starts from its own point.
  Points step({0, 128, 128, 255}, {100, 100, 200, 200});
  c_CurveTable stepped = step.Table();
  for (int mode : {0, c_CurveTable::kSpline}) {  // equal x values never reach the spline
    double curve[256];
    stepped.CopyCurve(mode, curve);
    for (int x = 0; x < 256; ++x) {
      ASSERT_TRUE(std::isfinite(curve[x])) << mode << " " << x;
      EXPECT_DOUBLE_EQ(curve[x], x < 128 ? 100.0 : 200.0) << mode << " " << x;
    }
  }

  Points ramp({0, 100, 255}, {0, 50, 255});
  c_CurveTable ramped = ramp.Table();
  ramped.Build(0);
  EXPECT_DOUBLE_EQ(ramped.Curve()[40], 20.0);
  EXPECT_DOUBLE_EQ(ramped.Curve()[100], 50.0);
  EXPECT_NEAR(ramped.Curve()[177], 50 + 77.0 * 205 / 155, 1e-12);
}

TEST(CurveTable, FewerThanTwoPointsLeaveTheCurve) {
  Points one({10}, {20});
  c_CurveTable table = one.Table();
  table.Build(c_CurveTable::kSpline);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(table.Curve()[x], 0.0);
}

TEST(CurveTable, SplineMeetsItsPointsAndBendsNaturally) {
  Points four({0, 60, 130, 255}, {10, 200, 40, 250});
  c_CurveTable table = four.Table();
  table.Build(c_CurveTable::kSpline);
  for (int i = 0; i < four.count; ++i) EXPECT_NEAR(table.Curve()[four.xs[i]], four.ys[i], 1e-9) << i;

  // Points on a line: the natural spline is that line.
  Points line({0, 128, 255}, {0, 128, 255});
  c_CurveTable straight = line.Table();
  straight.Build(c_CurveTable::kSpline);
  for (int x = 0; x < 256; ++x) EXPECT_NEAR(straight.Curve()[x], x, 1e-9) << x;

  // (0, 0), (100, 100), (200, 0): the middle second derivative is -0.03, so
  // halfway up the curve stands 18.75 above the chord, and beyond the last
  // point it goes on down to -68.75 at 250.
  Points arch({0, 100, 200}, {0, 100, 0});
  c_CurveTable arched = arch.Table();
  arched.Build(c_CurveTable::kSpline);
  EXPECT_NEAR(arched.Curve()[50], 68.75, 1e-9);
  EXPECT_NEAR(arched.Curve()[150], 68.75, 1e-9);
  EXPECT_NEAR(arched.Curve()[250], -68.75, 1e-9);
  uint8_t bytes[256];
  arched.ByteTable(c_CurveTable::kSpline, bytes);
  EXPECT_EQ(bytes[50], 68);
  EXPECT_EQ(bytes[100], 100);
  EXPECT_EQ(bytes[250], 0);  // clamped
}

TEST(CurveTable, SlopeTables) {
  struct Case {
    const char* what;
    std::vector<uint8_t> xs, ys;
    int mode;
    int x;
    uint8_t byteSlope;
    uint16_t wordSlope;
  } cases[] = {
      {"flat", {0, 255}, {100, 100}, 0, 77, 128, 10000},
      {"vertical", {0, 128, 128, 255}, {0, 0, 255, 255}, 0, 128, 128, 10000},
      {"45 degrees", {0, 255}, {0, 255}, 0, 3, 192, 15000},
      {"steep up, clamped", {0, 1, 255}, {0, 255, 255}, 0, 0, 255, 19975},
      {"steep down", {0, 1, 255}, {255, 0, 0}, 0, 0, 0, 24},
      {"half", {0, 200}, {0, 100}, 0, 50, 165, 12951},
      {"outside every segment", {10, 20}, {0, 255}, 0, 200, 128, 10000},
      {"spline on a line", {0, 128, 255}, {0, 128, 255}, c_CurveTable::kSpline, 77, 192, 15000},
      {"spline before its first value", {0, 128, 255}, {0, 128, 255}, c_CurveTable::kSpline, 0, 128, 10000},
      // Below 0 the curve is clamped before the difference is taken.
      {"spline below the square", {0, 100, 200}, {0, 100, 0}, c_CurveTable::kSpline, 250, 128, 10000},
  };
  for (const Case& c : cases) {
    Points points(c.xs, c.ys);
    c_CurveTable table = points.Table();
    uint8_t bytes[256];
    uint16_t words[256];
    table.SlopeBytes(c.mode, bytes);
    table.SlopeWords(c.mode, words);
    EXPECT_EQ(bytes[c.x], c.byteSlope) << c.what;
    EXPECT_EQ(words[c.x], c.wordSlope) << c.what;
  }

  // In radians, and for the spline without clamping: below the square the
  // curve falls.
  Points arch({0, 100, 200}, {0, 100, 0});
  c_CurveTable arched = arch.Table();
  double radians[256];
  arched.SlopeRadians(c_CurveTable::kSpline, radians);
  EXPECT_EQ(radians[0], 0.0);
  EXPECT_LT(radians[250], -0.5);
  EXPECT_NEAR(radians[250], std::atan(arched.Curve()[250] - arched.Curve()[249]), 1e-12);
  Points line({0, 255}, {0, 255});
  c_CurveTable diagonal = line.Table();
  diagonal.SlopeRadians(0, radians);
  EXPECT_NEAR(radians[255], std::atan(1.0), 1e-12);
}

TEST(NumericHelpers, IntegerSquareRoot) {
  struct Case {
    uint32_t value, root;
  } cases[] = {
      {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {17, 4},
      {4294836225u, 65535}, {4294836224u, 65534}, {4294967295u, 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(IntSqrt(c.value), c.root) << c.value;
}

TEST(NumericHelpers, RoundingHalvesAwayFromZero) {
  struct Case {
    double value;
    int32_t rounded;
  } cases[] = {
      {0.0, 0},         {0.49, 0},          {0.5, 1},       {2.5, 3},   {2.49, 2},   {-0.5, -1},
      {-2.5, -3},       {-2.4, -2},         {-2.6, -3},     {1e20, INT_MAX}, {-1e20, INT_MIN},
      {2147483646.6, INT_MAX}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

TEST(NumericHelpers, SignedShiftForEveryCount) {
  struct Case {
    int32_t value;
    int n;
    int32_t shifted;
  } cases[] = {
      {1, 3, 8},   {-1, 4, -16},  {5, 0, 5},   {-8, -2, -2},      {-7, -1, -4},      {7, -1, 3},
      {1, 31, INT_MIN}, {3, 31, INT_MIN}, {1, 32, 0}, {1, 1000, 0}, {-1, -40, -1}, {7, -40, 0},
      {INT_MIN, -31, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftSigned(c.value, c.n), c.shifted) << c.value << " " << c.n;
}

}  // namespace
