// Quality resampling: the weight tables, bicubic growth, box means, the
// run-averaging resize of 8-bit images, and the row-wise resamplers against
// per-pixel versions.
#include <gtest/gtest.h>

#include <vector>

#include "core/dib/dib.h"
#include "tests/core/dib_fixture.h"
#include "tests/core/dib_reference.h"

namespace {
using ResampleTest = DibTest;

// Reads pixel by pixel through PixelAt, so a whole row can be compared with a list of expected
// values.
std::vector<uint32_t> Grey8Row(c_VmsMgr& mgr, c_Vms* image, int y) {
  std::vector<uint32_t> row;
  for (int x = 0; x < image->width; ++x) row.push_back(PixelAt(mgr, image, x, y));
  return row;
}
}  // namespace

// Entry f holds the weights of four neighbours at the fraction f / 256. In these rows they add up
// to 256, as in -36 + 228 + 76 - 12, so a flat colour is preserved. Fractions 64 and 192 mirror
// each other.
TEST(CubicKernelTest, TablesOfKernel2) {
  SelectCubicKernel(2);
  struct Case {
    int f, t0, t1, t2, t3;
  } cases[] = {{0, 0, 256, 0, 0}, {64, -36, 228, 76, -12}, {128, -32, 160, 160, -32}, {192, -12, 76, 228, -36}};
  for (const Case& c : cases) {
    EXPECT_EQ(g_CubicTables[0][c.f], c.t0) << c.f;
    EXPECT_EQ(g_CubicTables[1][c.f], c.t1) << c.f;
    EXPECT_EQ(g_CubicTables[2][c.f], c.t2) << c.f;
    EXPECT_EQ(g_CubicTables[3][c.f], c.t3) << c.f;
  }
  SelectCubicKernel(1);
  EXPECT_EQ(g_CubicKernel, 1);
  EXPECT_EQ(g_CubicTables[1][0], 227);  // 256 * 8/9, truncated
  EXPECT_EQ(g_CubicTables[0][0], 14);   // 256 * 1/18
  SelectCubicKernel(7);                 // unknown: the tables stay
  EXPECT_EQ(g_CubicKernel, 1);
  // The tables are global, so kernel 2 is selected again. The check shows that they were really
  // refilled.
  SelectCubicKernel(2);
  EXPECT_EQ(g_CubicTables[1][64], 228);
}

TEST_F(ResampleTest, BicubicGrowthKeepsTheSourcePixels) {
  c_Vms* source = FromPixels(2, 2, 32, [](int x, int y) { return x == y ? 0x204060u : 0xC0A080u; });
  c_Vms* big = Keep(dib.ResizeQuality(source, 4, 4, 0));
  ASSERT_NE(big, nullptr);
  // Going from 2 to 4 pixels, even positions fall exactly on a source pixel: x = 2 gives column 1
  // with fraction 0. The mask leaves the fourth byte out of the comparison.
  for (int y = 0; y < 4; y += 2)
    for (int x = 0; x < 4; x += 2) EXPECT_EQ(PixelAt(mgr(), big, x, y) & 0xFFFFFF, PixelAt(mgr(), source, x / 2, y / 2) & 0xFFFFFF);

  // A flat image must stay flat, whether it is interpolated, averaged or kept at its size. Grey 77
  // is 0x4D, and at fraction 128 the weights -32, 160, 160, -32 still add up to 256.
  c_Vms* uniform = Make(10, 10, 32, 77);
  c_Vms* grown = Keep(dib.ResizeQuality(uniform, 20, 20, 2));  // fractions 0 and 128
  EXPECT_EQ(ColoursOf(mgr(), grown), std::vector<uint32_t>(400, 0x4D4D4Du));
  c_Vms* shrunk = Keep(dib.ResizeQuality(uniform, 3, 7, 2));
  EXPECT_EQ(ColoursOf(mgr(), shrunk), std::vector<uint32_t>(21, 0x4D4D4Du));
  c_Vms* same = Keep(dib.ResizeQuality(uniform, 10, 10, 2));
  EXPECT_EQ(ColoursOf(mgr(), same), ColoursOf(mgr(), uniform));
  EXPECT_EQ(dib.ResizeQuality(Make(4, 4, 8), 8, 8, 2), nullptr);  // colour sources only
}

// The width grows while the height shrinks. The expected image is made in two steps, bicubic to
// 150x100 and then box means down to 150x50, which pins the order of the passes.
TEST_F(ResampleTest, MixedDirectionsGrowThenAverage) {
  c_Vms* source = FromPixels(100, 100, 32, [](int x, int y) { return Noise(x, y) & 0xFFFFFF; });
  c_Vms* result = Keep(dib.ResizeQuality(source, 150, 50, 2));
  // The intermediate image has the target's width and the source's height.
  c_Vms* middle = Make(150, 100, 32, 255);
  c_Vms* want = Make(150, 50, 32, 255);
  ASSERT_TRUE(ResizeBicubic(source, middle, 2));
  ASSERT_TRUE(ResizeAreaAverage(middle, want));
  EXPECT_EQ(PixelsOf(mgr(), result), PixelsOf(mgr(), want));
}

// A target column spans 1.5 source columns, and the middle one counts in full on both sides. The
// means are (0 + 100) / 2 = 50 = 0x32 and (100 + 200) / 2 = 150 = 0x96.
TEST_F(ResampleTest, BoxMeansShareBorderColumns) {
  c_Vms* source = FromPixels(3, 1, 32, [](int x, int) { return 0x00010101u * static_cast<uint32_t>(x * 100); });
  c_Vms* target = Make(2, 1, 32, 255);
  ASSERT_TRUE(ResizeAreaAverage(source, target));
  // Column 0 covers source 0..1 (0, 100), column 1 covers 1..2 (100, 200).
  EXPECT_EQ(ColoursOf(mgr(), target), (std::vector<uint32_t>{0x323232u, 0x969696u}));
}

// Shrinking splits the row into runs: three pixels to two gives {10, 20} and {30}. Five to one
// gives (510 + 2) / 5 = 102. Growing two to four reads positions 0, 0.5, 1 and 1.5, the last held
// at 1, which gives 10, 20, 30, 30.
TEST_F(ResampleTest, RunAveragingOfGreyImages) {
  struct Case {
    std::vector<int> row;
    int width;
    std::vector<uint32_t> want;
  } cases[] = {
      {{10, 20, 30, 40}, 2, {15, 35}},
      {{10, 20, 30}, 2, {15, 30}},
      {{10, 30}, 4, {10, 20, 30, 30}},
      {{10, 30}, 2, {10, 30}},
      {{0, 255, 0, 255, 0}, 1, {102}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.row.size());
    c_Vms* source = FromPixels(n, 1, 8, [&](int x, int) { return static_cast<uint32_t>(c.row[x]); });
    c_Vms* target = Make(c.width, 1, 8);
    ASSERT_TRUE(dib.ResizeArea8(target, source));
    EXPECT_EQ(Grey8Row(mgr(), target, 0), c.want);
  }
  // One column wide, so the vertical averaging is tested by itself.
  c_Vms* rows = FromPixels(1, 4, 8, [](int, int y) { return static_cast<uint32_t>(y * 25 + 1); });  // 1, 26, 51, 76
  c_Vms* two = Make(1, 2, 8);
  ASSERT_TRUE(dib.ResizeArea8(two, rows));
  EXPECT_EQ(PixelAt(mgr(), two, 0, 0), 14u);  // (1 + 26 + 1) / 2
  EXPECT_EQ(PixelAt(mgr(), two, 0, 1), 64u);  // (51 + 76 + 1) / 2
}

// The averaging needs scratch space, and this checks that it does not use the source image for it.
// Equal pixels alone would not prove that, because a write could also disturb the saved levels.
TEST_F(ResampleTest, RunAveragingLeavesTheSourceAndItsLevelsAlone) {
  c_Vms* plane = FromPixels(40, 30, 8, [](int x, int y) { return Noise(x, y) & 255; });
  plane->store->EnableSave();
  plane->store->Save();
  const uint8_t edit[3] = {1, 2, 3};
  mgr().VmsWriteRow(plane, 5, 5, 7, edit);
  plane->store->Save();
  ASSERT_EQ(plane->store->Undo(), 0);  // a redo level now waits
  // Taken after the undo, so it holds the picture without the edit.
  const std::vector<uint32_t> before = PixelsOf(mgr(), plane);
  c_Vms* target = Make(13, 11, 8);
  ASSERT_TRUE(dib.ResizeArea8(target, plane));
  EXPECT_EQ(PixelsOf(mgr(), plane), before);
  EXPECT_EQ(plane->store->CanStep(1), 1);
  ASSERT_EQ(plane->store->Redo(), 0);
  // Column 6 is the second of the edited columns 5 to 7, so the redo must bring back the value 2.
  EXPECT_EQ(PixelAt(mgr(), plane, 6, 5), 2u);
}

TEST_F(ResampleTest, RowWiseResamplersMatchThePerPixelVersions) {
  // Besides plain growth, the sizes include a single source pixel and one case that narrows the
  // width while the height grows.
  const int sizes[][4] = {{7, 5, 20, 13}, {64, 40, 65, 41}, {33, 17, 33, 60}, {3, 3, 1, 9}, {1, 1, 5, 4}, {90, 70, 255, 300}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3]);
    c_Vms* source = FromPixels(s[0], s[1], 32, [](int x, int y) { return Noise(x, y, 3) & 0xFFFFFF; });
    for (int kernel : {1, 2}) {
      // Both targets start with the same fill, so a byte that neither routine writes cannot cause
      // a difference.
      c_Vms* fast = Make(s[2], s[3], 32, 255);
      c_Vms* slow = Make(s[2], s[3], 32, 255);
      ASSERT_TRUE(ResizeBicubic(source, fast, kernel));
      RefResizeBicubic(source, slow, kernel);
      EXPECT_EQ(PixelsOf(mgr(), fast), PixelsOf(mgr(), slow)) << "kernel " << kernel;
    }
  }
  // Includes ratios that do not divide evenly, such as 300 to 17, where boxes share source
  // columns, and a case with unchanged width.
  const int shrinks[][4] = {{20, 13, 7, 5}, {65, 41, 64, 40}, {300, 200, 17, 3}, {9, 9, 9, 1}, {5, 7, 2, 2}};
  for (const auto& s : shrinks) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3]);
    c_Vms* source = FromPixels(s[0], s[1], 32, [](int x, int y) { return Noise(x, y, 5) & 0xFFFFFF; });
    c_Vms* fast = Make(s[2], s[3], 32, 255);
    c_Vms* slow = Make(s[2], s[3], 32, 255);
    ASSERT_TRUE(ResizeAreaAverage(source, fast));
    RefResizeAreaAverage(source, slow);
    EXPECT_EQ(PixelsOf(mgr(), fast), PixelsOf(mgr(), slow));
  }
  // Two sizes shrink in one direction and grow in the other, so averaging and interpolation meet
  // in one call. The last one keeps its size.
  const int greys[][4] = {{20, 13, 7, 5}, {7, 5, 20, 13}, {30, 8, 11, 40}, {8, 30, 40, 11}, {1, 1, 3, 3}, {255, 3, 1, 1}, {13, 13, 13, 13}};
  for (const auto& s : greys) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3]);
    c_Vms* source = FromPixels(s[0], s[1], 8, [](int x, int y) { return Noise(x, y, 9) & 255; });
    c_Vms* fast = Make(s[2], s[3], 8);
    c_Vms* slow = Make(s[2], s[3], 8);
    ASSERT_TRUE(dib.ResizeArea8(fast, source));
    RefResizeArea8(mgr(), slow, source);
    EXPECT_EQ(PixelsOf(mgr(), fast), PixelsOf(mgr(), slow));
  }
}

// The channels are averaged separately: blue 30 and 60 give 45, which is 3 * 15. The largest
// channel value is 3 * 40 = 120, so the multiplication carries nothing into the next channel.
TEST_F(ResampleTest, RunAveragingOfColourImages) {
  c_Vms* source = FromPixels(4, 1, 32, [](int x, int) { return 0x00010203u * static_cast<uint32_t>(10 * (x + 1)); });
  c_Vms* target = Make(2, 1, 32);
  ASSERT_TRUE(dib.ResizeArea32(target, source));
  EXPECT_EQ(ColoursOf(mgr(), target), (std::vector<uint32_t>{0x00010203u * 15, 0x00010203u * 35}));
}
