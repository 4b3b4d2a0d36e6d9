// Mask filters on 8-bit images: the 3 by 3 operations, feathering, the box
// blur, inversion, and refusal of other depths.
#include <gtest/gtest.h>

#include <vector>

#include "core/dib/dib.h"
#include "tests/core/dib_fixture.h"

namespace {
using MaskTest = DibTest;
}

TEST_F(MaskTest, OnePixelMasksStayAsTheyAre) {
  for (int op = 0; op < 4; ++op) {
    c_Vms* mask = Make(1, 1, 8, 77);
    const int result = op == 0 ? dib.MaskBlur3x3(mask) : op == 1 ? dib.MaskSmooth3x3(mask) : op == 2 ? dib.MaskMin3x3(mask) : dib.MaskMax3x3(mask);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(PixelAt(mgr(), mask, 0, 0), 77u) << op;
  }
}

TEST_F(MaskTest, ASingleSelectedPixel) {
  auto single = [&] { return FromPixels(7, 7, 8, [](int x, int y) { return x == 3 && y == 3 ? 0u : 255u; }); };
  c_Vms* grown = single();
  ASSERT_EQ(dib.MaskMin3x3(grown), 1);
  c_Vms* shrunk = single();
  ASSERT_EQ(dib.MaskMax3x3(shrunk), 1);
  c_Vms* blurred = single();
  ASSERT_EQ(dib.MaskBlur3x3(blurred), 1);
  c_Vms* smoothed = single();
  ASSERT_EQ(dib.MaskSmooth3x3(smoothed), 1);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool near = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(PixelAt(mgr(), grown, x, y), near ? 0u : 255u) << x << "," << y;
      EXPECT_EQ(PixelAt(mgr(), shrunk, x, y), 255u) << x << "," << y;
      EXPECT_EQ(PixelAt(mgr(), blurred, x, y), near ? 226u : 255u) << x << "," << y;
      EXPECT_EQ(PixelAt(mgr(), smoothed, x, y), near ? 226u : 255u) << x << "," << y;
    }
}

TEST_F(MaskTest, SelectionsAtTheEdgeKeepTouchingIt) {
  // Selected (0) are the first two columns; row 0 is selected in full.
  auto mask = [&] { return FromPixels(6, 5, 8, [](int x, int y) { return x < 2 || y == 0 ? 0u : 255u; }); };
  c_Vms* shrunk = mask();
  ASSERT_EQ(dib.MaskMax3x3(shrunk), 1);
  EXPECT_EQ(PixelAt(mgr(), shrunk, 0, 4), 0u);  // column 0 repeats itself beyond the edge
  EXPECT_EQ(PixelAt(mgr(), shrunk, 1, 4), 255u);
  EXPECT_EQ(PixelAt(mgr(), shrunk, 5, 0), 255u);  // row 0 meets row 1 below
  c_Vms* grown = mask();
  ASSERT_EQ(dib.MaskMin3x3(grown), 1);
  EXPECT_EQ(PixelAt(mgr(), grown, 2, 4), 0u);
  EXPECT_EQ(PixelAt(mgr(), grown, 3, 4), 255u);
  EXPECT_EQ(PixelAt(mgr(), grown, 5, 1), 0u);
}

TEST_F(MaskTest, OtherDepthsAreRefused) {
  c_Vms* colour = Make(9, 4, 32, 100);
  const std::vector<uint32_t> before = PixelsOf(mgr(), colour);
  EXPECT_EQ(dib.MaskBlur3x3(colour), 0);
  EXPECT_EQ(dib.MaskSmooth3x3(colour), 0);
  EXPECT_EQ(dib.MaskMin3x3(colour), 0);
  EXPECT_EQ(dib.MaskMax3x3(colour), 0);
  EXPECT_EQ(dib.MaskFeather(colour, 3, 0, 0, 8, 3), 0);
  EXPECT_EQ(dib.MaskBoxBlur(colour, 2), 0);
  EXPECT_EQ(dib.MaskInvert(colour), 0);
  EXPECT_EQ(PixelsOf(mgr(), colour), before);
  EXPECT_EQ(dib.MaskBlur3x3(nullptr), 0);
}

TEST_F(MaskTest, FeatherSoftensTheGrownBoxAndShiftsItByAThird) {
  // 200 inside the grown box, 0 around it.
  struct Case {
    int r, shift;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const int left = 20, top = 20, right = 29, bottom = 29;
    const int L = left - c.r, T = top - c.r, R = right + c.r, B = bottom + c.r;
    c_Vms* mask = FromPixels(60, 60, 8, [&](int x, int y) { return x >= L && x <= R && y >= T && y <= B ? 200u : 0u; });
    ASSERT_EQ(dib.MaskFeather(mask, c.r, left, top, right, bottom), 1);
    const int mid = (T + B) / 2;
    // The written box starts at L + shift: a column left of it keeps its value.
    if (c.shift) {
      EXPECT_EQ(PixelAt(mgr(), mask, L, mid), 200u);
    }
    EXPECT_EQ(PixelAt(mgr(), mask, L - 1, mid), 0u);
    // Its right edge reaches R + shift: the first column beyond the old box changes only when shifted.
    EXPECT_EQ(PixelAt(mgr(), mask, R + 1, mid) != 0u, c.shift > 0);
    EXPECT_EQ(PixelAt(mgr(), mask, R + c.shift + 1, mid), 0u);
    EXPECT_GT(PixelAt(mgr(), mask, (L + R) / 2 + c.shift, mid), 150u);
  }
  c_Vms* mask = Make(10, 10, 8, 0);
  EXPECT_EQ(dib.MaskFeather(mask, 0, 2, 2, 5, 5), 0);
  EXPECT_EQ(dib.MaskFeather(mask, 2, 30, 30, 40, 40), 1);  // the box is outside: nothing to do
  EXPECT_EQ(PixelsOf(mgr(), mask), std::vector<uint32_t>(100, 0));
}

TEST_F(MaskTest, FeatherOfABoxTooLargeToEnlargeStillRamps) {
  // The store holds the box's colour copy but not the copy enlarged by 3/2,
  // as for a box of 25,000 pixels square.
  // A selected box (0) with unselected pixels (255) around it.
  const int left = 20, top = 10, right = 379, bottom = 29, r = 6;
  auto inside = [&](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
  c_Vms* mask = FromPixels(400, 40, 8, [&](int x, int y) { return inside(x, y) ? 0u : 255u; });
  mgr().SetImageLimit(60000);
  ASSERT_EQ(dib.MaskFeather(mask, r, left, top, right, bottom), 1);
  const int mid = (top + bottom) / 2;
  int between = 0;
  for (int x = left - r; x <= left + r; ++x) {
    const uint32_t v = PixelAt(mgr(), mask, x, mid);
    if (v > 10 && v < 245) ++between;
  }
  EXPECT_GE(between, 3) << "a ramp, not a hard edge";
  EXPECT_LT(PixelAt(mgr(), mask, 200, mid), 20u);
  // Nothing can be made at all: the mask stays as it was.
  mgr().SetImageLimit(1000);
  const std::vector<uint32_t> before = PixelsOf(mgr(), mask);
  EXPECT_EQ(dib.MaskFeather(mask, r, left, top, right, bottom), 0);
  EXPECT_EQ(PixelsOf(mgr(), mask), before);
}

TEST_F(MaskTest, BoxBlurAndInversion) {
  c_Vms* row = FromPixels(3, 1, 8, [](int x, int) { return static_cast<uint32_t>(x * 90); });
  ASSERT_EQ(dib.MaskBoxBlur(row, 1), 1);
  // Windows of columns x - 1..x: 0; 0 and 90; 90 and 180.
  EXPECT_EQ(PixelsOf(mgr(), row), (std::vector<uint32_t>{0, 45, 135}));
  c_Vms* square = FromPixels(4, 4, 8, [](int x, int y) { return static_cast<uint32_t>(x + 4 * y); });
  ASSERT_EQ(dib.MaskBoxBlur(square, 2), 1);
  // Pixel (1, 1): rows -1..2 and columns -1..2 inside: 0..2 by 0..2, mean 5.
  EXPECT_EQ(PixelAt(mgr(), square, 1, 1), 5u);
  // Pixel (3, 3): rows 1..3 by columns 1..3, mean 10.
  EXPECT_EQ(PixelAt(mgr(), square, 3, 3), 10u);
  EXPECT_EQ(dib.MaskBoxBlur(square, 0), 0);
  c_Vms* mask = FromPixels(2, 1, 8, [](int x, int) { return x ? 5u : 250u; });
  ASSERT_EQ(dib.MaskInvert(mask), 1);
  EXPECT_EQ(PixelsOf(mgr(), mask), (std::vector<uint32_t>{5, 250}));
}
