// Rotation by any angle: rounding, point rotation, the one size rule, copies
// and quarter turns, backgrounds, the samplers at the edges, and the row-wise
// rotations against per-pixel versions.
#include <gtest/gtest.h>

#include <vector>

#include "core/dib/dib.h"
#include "tests/core/dib_fixture.h"
#include "tests/core/dib_reference.h"

namespace {
using RotateTest = DibTest;

// A small page cache, so that the rotations page tiles in and out.
class RotatePagingTest : public DibTest {
 protected:
  RotatePagingTest() : DibTest(4) {}
};
}  // namespace

// A half rounds away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. A tiny value such
// as 1e-17 must give 0: the cosine of 90 degrees in doubles is not exactly zero, and that residue
// must not move a point by a pixel.
TEST(RotateMathTest, RoundingAndPoints) {
  struct Round {
    double v;
    int want;
  } rounds[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0}, {0.5, 1}, {-0.5, -1}, {1e-17, 0}, {7.0, 7}};
  for (const Round& r : rounds) EXPECT_EQ(RoundHalfAway(r.v), r.want) << r.v;
  // A point (x, y) goes to (x cos - y sin, x sin + y cos), each part then rounded. For (10, 0) by
  // 30 degrees that is 8.66 and 5, so (9, 5) is expected.
  struct Point {
    int x, y;
    double degrees;
    int ox, oy;
  } points[] = {{1, 0, 90, 0, 1}, {0, 1, 90, -1, 0}, {10, 0, 180, -10, 0}, {10, 0, 30, 9, 5}, {3, 4, 0, 3, 4}};
  for (const Point& p : points) {
    int ox, oy;
    RotatePointDeg(p.x, p.y, &ox, &oy, p.degrees);
    EXPECT_EQ(ox, p.ox) << p.x << "," << p.y << " by " << p.degrees;
    EXPECT_EQ(oy, p.oy) << p.x << "," << p.y << " by " << p.degrees;
  }
}

// By 30 degrees a 100 by 50 picture spans 100 cos 30 + 50 sin 30 = 111.6 by 100 sin 30 + 50 cos 30
// = 93.3, and 111 by 93 is expected. At 45 both spans are 106.07, yet the expected size is 105 by
// 106, so the rule is not simply the span cut to an integer.
TEST_F(RotateTest, OneSizeRuleForTheCanvasAndThePicture) {
  struct Case {
    int w, h, degrees, rw, rh;
  } cases[] = {
      {100, 50, 45, 105, 106}, {100, 50, 30, 111, 93}, {100, 50, -30, 111, 93}, {100, 50, 0, 100, 50},
      {100, 50, 180, 100, 50}, {100, 50, 270, 50, 100}, {100, 50, 90, 50, 100}, {100, 50, 360, 100, 50},
      {100, 50, -90, 50, 100}, {1, 1, 45, 1, 1},        {2, 1, 45, 2, 2},       {7, 3, 1, 7, 3},
  };
  for (const Case& c : cases) {
    c_Vms* image = Make(c.w, c.h, 32, 0);
    int w = 0, h = 0;
    ASSERT_EQ(dib.GetRotatedSize(image, c.degrees, &w, &h), 1);
    EXPECT_EQ(w, c.rw) << c.w << "x" << c.h << " by " << c.degrees;
    EXPECT_EQ(h, c.rh) << c.w << "x" << c.h << " by " << c.degrees;
    // The size reported for the 32-bit image must hold for the turned picture at both depths, or a
    // canvas sized by GetRotatedSize would not fit the picture put on it.
    for (int bits : {8, 32}) {
      c_Vms* source = Make(c.w, c.h, bits, 0);
      c_Vms* turned = Keep(dib.Rotate(source, c.degrees));
      ASSERT_NE(turned, nullptr);
      EXPECT_EQ(turned->width, w) << bits << " bits by " << c.degrees;
      EXPECT_EQ(turned->height, h) << bits << " bits by " << c.degrees;
    }
  }
  int w, h;
  // With no image only the result 0 is checked; w and h hold no value here and must not be read.
  EXPECT_EQ(dib.GetRotatedSize(nullptr, 30, &w, &h), 0);
}

TEST_F(RotateTest, AlmostAQuarterTurnIsAFreeRotation) {
  // Multiplying by 0x00010101 repeats one grey level, here 10 to 15, in the three colour bytes.
  c_Vms* image = FromPixels(3, 2, 32, [](int x, int y) { return 0x00010101u * static_cast<uint32_t>(10 + x + 3 * y); });
  c_Vms* free = Keep(dib.Rotate(image, 90.5));
  const RotatedBox box = RotatedBounds(3, 2, 90.5);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->width, box.Width());
  EXPECT_EQ(free->height, box.Height());
  // The division gives infinity, an angle with no sine or cosine, and the rotation must answer
  // with null instead of an image.
  EXPECT_EQ(dib.Rotate(image, 1.0 / 0.0), nullptr);
  EXPECT_EQ(dib.Rotate(nullptr, 30.0), nullptr);
}

TEST_F(RotateTest, NoTurnIsACopy) {
  for (int bits : {8, 32}) {
    // The mask keeps the noise within what the image stores: one byte at 8 bits, three colour
    // bytes with a clear top byte at 32.
    c_Vms* image = FromPixels(4, 3, bits, [bits](int x, int y) { return Noise(x, y) & (bits == 8 ? 0xFF : 0xFFFFFF); });
    const std::vector<uint32_t> want = ColoursOf(mgr(), image);
    EXPECT_EQ(ColoursOf(mgr(), Keep(dib.Rotate(image, 0.0))), want);
    EXPECT_EQ(ColoursOf(mgr(), Keep(dib.Rotate(image, 360.0))), want);
    // The free rotation is called directly, so its own sampling at angle 0 has to land on whole
    // pixels and lose none at the last row or column.
    c_Vms* free = Keep(bits == 8 ? dib.RotateFree8(image, 0.0) : dib.RotateFree32(image, 0.0));
    EXPECT_EQ(ColoursOf(mgr(), free), want);  // every pixel kept
  }
}

// Corners of the turned box that no source pixel reaches come out white in a colour image but 0 in
// an 8-bit one. The picture itself is filled with 30, which is 0x1E in each channel, so neither
// background can be mistaken for it.
TEST_F(RotateTest, UncoveredCornersKeepTheBackground) {
  c_Vms* colour = Make(20, 10, 32, 30);
  c_Vms* grey = Make(20, 10, 8, 30);
  c_Vms* turnedColour = Keep(dib.Rotate(colour, 45.0));
  c_Vms* turnedGrey = Keep(dib.Rotate(grey, 45.0));
  EXPECT_EQ(PixelAt(mgr(), turnedColour, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(PixelAt(mgr(), turnedGrey, 0, 0), 0u);
  const int cx = turnedColour->width / 2, cy = turnedColour->height / 2;
  EXPECT_EQ(PixelAt(mgr(), turnedColour, cx, cy) & 0xFFFFFF, 0x1E1E1Eu);
  EXPECT_EQ(PixelAt(mgr(), turnedGrey, cx, cy), 30u);
}

// Both samplers accept x above -1 and below the width of 2, and repeat the edge column where a
// neighbour is absent. Halfway between 255 and 0 the blend is 127.5, cut to 127. A refused
// position returns 0 and leaves the outputs at -7, even for 1e300, which no int can hold.
TEST_F(RotateTest, SamplersAtTheEdges) {
  c_Vms* colour = FromPixels(2, 1, 32, [](int x, int) { return x == 0 ? 0xFFFFFFu : 0u; });
  c_Vms* grey = FromPixels(2, 1, 8, [](int x, int) { return x == 0 ? 255u : 0u; });
  struct Case {
    double x;
    int result, value;
  } cases[] = {{0.0, 1, 255}, {0.5, 1, 127}, {-0.5, 1, 255}, {1.5, 1, 0}, {1.0, 1, 0}, {2.0, 0, -7}, {-1.0, 0, -7}, {1e300, 0, -7}};
  for (const Case& c : cases) {
    int r = -7, g = -7, b = -7, v = -7;
    EXPECT_EQ(SampleBilinearRgb(colour, c.x, 0.0, &r, &g, &b), c.result) << c.x;
    EXPECT_EQ(r, c.value) << c.x;
    EXPECT_EQ(b, c.value) << c.x;
    EXPECT_EQ(dib.MaskSampleBilinear(grey, c.x, 0.0, &v), c.result) << c.x;
    EXPECT_EQ(v, c.value) << c.x;
  }
  int v = -7;
  EXPECT_EQ(dib.MaskSampleBilinear(grey, 0.0, 0.9, &v), 1);  // the row below is the last row again
  EXPECT_EQ(v, 255);
  // A y equal to the height of 1 is already outside, just as x = 2.0 is for the width.
  EXPECT_EQ(dib.MaskSampleBilinear(grey, 0.0, 1.0, &v), 0);
}

// Noise gives neighbouring pixels unrelated values, so a sample taken one pixel off shows as a
// difference. The sizes include images one pixel wide or high, where a bilinear sample has no
// second column or row to blend with.
TEST_F(RotateTest, RowWiseRotationsMatchThePerPixelVersions) {
  struct Case {
    int w, h;
    double degrees;
  } cases[] = {{150, 97, 30.0}, {150, 97, -17.25}, {64, 64, 45.0}, {65, 63, 123.4}, {1, 1, 33.0}, {1, 50, 10.0}, {80, 2, 200.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " by " << c.degrees);
    c_Vms* colour = FromPixels(c.w, c.h, 32, [](int x, int y) { return Noise(x, y, 11); });
    c_Vms* grey = FromPixels(c.w, c.h, 8, [](int x, int y) { return Noise(x, y, 12) & 255; });
    EXPECT_EQ(PixelsOf(mgr(), Keep(dib.RotateFree32(colour, c.degrees))),
              PixelsOf(mgr(), Keep(RefRotateFree32(mgr(), dib, colour, c.degrees))));
    EXPECT_EQ(PixelsOf(mgr(), Keep(dib.RotateFree8(grey, c.degrees))),
              PixelsOf(mgr(), Keep(RefRotateFree8(mgr(), dib, grey, c.degrees))));
  }
}

TEST_F(RotatePagingTest, RowWiseRotationMatchesWhileTilesPageOut) {
  c_Vms* colour = FromPixels(420, 300, 32, [](int x, int y) { return Noise(x, y, 13); });
  c_Vms* fast = Keep(dib.RotateFree32(colour, 31.0));
  // Both results are read back only after both rotations are done, so what the fast one wrote must
  // survive the tile traffic of the slow one.
  c_Vms* slow = Keep(RefRotateFree32(mgr(), dib, colour, 31.0));
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(PixelsOf(mgr(), fast), PixelsOf(mgr(), slow));
}

TEST_F(RotateTest, NearestRotationsOfColourImages) {
  // The pixels are the letters abc over def. After the quarter turn the rows read da, eb, fc,
  // which puts d at (0, 0) and c at (1, 2).
  c_Vms* image = FromPixels(3, 2, 32, [](int x, int y) { return 0x00010101u * static_cast<uint32_t>('a' + x + 3 * y); });
  c_Vms* turned = Keep(dib.RotateNearest32(image, 90.0));
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->width, 2);
  EXPECT_EQ(turned->height, 3);
  EXPECT_EQ(PixelAt(mgr(), turned, 0, 0) & 0xFF, static_cast<uint32_t>('d'));
  EXPECT_EQ(PixelAt(mgr(), turned, 1, 2) & 0xFF, static_cast<uint32_t>('c'));  // the last column is taken too
  c_Vms* cropped = Keep(dib.RotateNearestCrop32(image, 180.0));
  EXPECT_EQ(cropped->width, 3);
  // Turned about the source's centre (1, 1) and cut to the source's size.
  EXPECT_EQ(PixelAt(mgr(), cropped, 1, 1) & 0xFF, static_cast<uint32_t>('e'));
  // A half turn about (1, 1) takes target (x, y) from source (2 - x, 2 - y), so (0, 1) shows the f
  // of (2, 1).
  EXPECT_EQ(PixelAt(mgr(), cropped, 0, 1) & 0xFF, static_cast<uint32_t>('f'));
  // This target would need source row 2, which a picture of two rows does not have, so it stays
  // white.
  EXPECT_EQ(PixelAt(mgr(), cropped, 1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DibRecRotateTest, BilinearRotationOfRecords) {
  DibRec* rec = g_DibRec.Create(5, 3, 8);
  // The value x * 40 + y is different for every pixel and reaches at most 162, so it fits in a
  // byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) g_DibRec.PutPixel8(rec, x, y, x * 40 + y);
  rec->block[40 + 4 * 9] = 1;  // palette carried over
  DibRec* same = g_DibRec.RotateFree8(rec, 0);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->width, 5);
  EXPECT_EQ(same->height, 3);
  EXPECT_EQ(same->block[40 + 4 * 9], 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      int a, b;
      g_DibRec.GetPixel8(rec, x, y, &a);
      g_DibRec.GetPixel8(same, x, y, &b);
      EXPECT_EQ(a, b) << x << "," << y;
    }
  DibRec* turned = g_DibRec.RotateFree8(rec, 30);
  const RotatedBox box = RotatedBounds(5, 3, 30);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->width, box.Width());
  EXPECT_EQ(turned->height, box.Height());
  int v = -1;
  // Past the last pixel centre both neighbours are the corner pixel (4, 2), giving 4 * 40 + 2 =
  // 162.
  EXPECT_EQ(g_DibRec.SampleBilinear8(rec, 4.5, 2.5, &v), 1);
  EXPECT_EQ(v, 162);  // the last column and row repeat
  EXPECT_EQ(g_DibRec.SampleBilinear8(rec, -0.5, 0.0, &v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(g_DibRec.SampleBilinear8(rec, 5.0, 0.0, &v), 0);
  // A record that is itself the result of a rotation must be accepted as a source too.
  DibRec* again = g_DibRec.RotateFree8(turned, 10);
  // These records belong to the test, with no fixture to release them, and Free takes the address
  // of the pointer.
  g_DibRec.Free(&again);
  g_DibRec.Free(&turned);
  g_DibRec.Free(&same);
  g_DibRec.Free(&rec);
}
