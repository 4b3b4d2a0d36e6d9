// The effect dialogs' region: where it lies on the plane, what it shows of
// the plane and its alpha, and the mixing of a blend row's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/doc/mul_table.h"
#include "effects/filter/effect_region.h"
#include "tests/core/doc_fixture.h"

namespace {

// GetRgb fills red first while Bgr lists blue first, so the values are swapped round here. The
// zeros stand if the call writes nothing.
Bgr Pixel24(const DibRec* rec, int x, int y) {
  int r = 0, g = 0, b = 0;
  g_DibRec24.GetRgb(rec, x, y, &r, &g, &b);
  return {b, g, r};
}

// The colour's share and the white's share are each rounded before they are added, so the expected
// value follows two roundings, not one. For v = 60 and a = 128 that is 30 + 127 = 157.
int OverWhite(int v, int a) { return std::min(255, (v * a + 128) / 255 + (255 * (255 - a) + 128) / 255); }

// Blue follows x and green follows y, so a region read from a shifted origin gives a different
// colour. On the 16 x 12 canvases each channel stays within 0 to 255.
Bgr Colour(int x, int y) { return {x * 10, y * 20, 200 - x - y}; }

void Fill(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) canvas.SetColor(0, x, y, Colour(x, y));
}

TEST(EffectRegion, OriginScalesTheOverviewOffset) {
  int ox = -1, oy = -1;
  // 10 * 2960 / 100 = 296 across and 5 * 1000 / 50 = 100 down.
  EffectRegionOrigin(10, 5, 100, 50, 2960, 1000, &ox, &oy);
  EXPECT_EQ(ox, 296);
  EXPECT_EQ(oy, 100);
  // An overview without size must give the origin 0, 0 instead of a division by zero.
  EffectRegionOrigin(3, 3, 0, 0, 100, 100, &ox, &oy);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
  // 30,000 pixels by an offset of 300 on a 300-pixel overview stays exact.
  EffectRegionOrigin(299, 0, 300, 1, 30000, 1, &ox, &oy);
  EXPECT_EQ(ox, 29900);
}

TEST(EffectRegion, ShowsThePlaneOverWhiteThroughItsAlpha) {
  MulTableInit();
  DocCanvas canvas(16, 12);
  Fill(canvas);
  // With the region's origin at (4, 3), canvas pixels (5, 4) and (6, 4) are region pixels (1, 1)
  // and (2, 1).
  canvas.SetValue(0, 1, 5, 4, 0);
  canvas.SetValue(0, 1, 6, 4, 128);
  DibRec* alpha = EffectRegionAlpha(canvas.get(), 0, 4, 3, 8, 6);
  ASSERT_NE(alpha, nullptr);
  DibRec* region = EffectRegionImage(canvas.get(), 0, 4, 3, 8, 6, alpha);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->width, 8);
  EXPECT_EQ(region->height, 6);
  EXPECT_EQ(Pixel24(region, 0, 0), Colour(4, 3));
  EXPECT_EQ(Pixel24(region, 7, 5), Colour(11, 8));
  EXPECT_EQ(Pixel24(region, 1, 1), (Bgr{255, 255, 255}));  // fully transparent
  const Bgr c = Colour(6, 4);
  EXPECT_EQ(Pixel24(region, 2, 1), (Bgr{OverWhite(c.b, 128), OverWhite(c.g, 128), OverWhite(c.r, 128)}));
  // The caller owns both images and frees each through the table of its own kind.
  g_DibRec24.Free(&region);
  g_DibRec.Free(&alpha);
}

TEST(EffectRegion, PartsOutsideThePlaneAreWhite) {
  DocCanvas canvas(16, 12);
  Fill(canvas);
  // Only region columns 0 to 3 and rows 0 to 1 lie on the 16 x 12 plane, so the checks sit on both
  // sides of that edge.
  DibRec* alpha = EffectRegionAlpha(canvas.get(), 0, 12, 10, 8, 4);
  DibRec* region = EffectRegionImage(canvas.get(), 0, 12, 10, 8, 4, alpha);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(Pixel24(region, 3, 1), Colour(15, 11));
  EXPECT_EQ(Pixel24(region, 4, 1), (Bgr{255, 255, 255}));
  EXPECT_EQ(Pixel24(region, 0, 2), (Bgr{255, 255, 255}));
  int a = -1;
  g_DibRec.GetPixel8(alpha, 4, 0, &a);
  EXPECT_EQ(a, 255);
  g_DibRec24.Free(&region);
  g_DibRec.Free(&alpha);
}

TEST(EffectRegion, AnEightBitPlaneShowsGreyWithoutAlpha) {
  DocCanvas canvas(16, 12);
  canvas.FillValue(0, 1, 90);
  EXPECT_EQ(EffectRegionAlpha(canvas.get(), 1, 0, 0, 4, 4), nullptr);
  DibRec* region = EffectRegionImage(canvas.get(), 1, 0, 0, 4, 4, nullptr);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(Pixel24(region, 2, 2), (Bgr{90, 90, 90}));
  g_DibRec24.Free(&region);
  // A plane without an image gives nothing.
  EXPECT_EQ(EffectRegionImage(canvas.get(), 8, 0, 0, 4, 4, nullptr), nullptr);
}

TEST(EffectRegion, BlendRowKeepsEightyPerCentAtLevelOne) {
  MulTableInit();
  DibRec* before = g_DibRec24.Create(3, 2, 24);
  ASSERT_NE(before, nullptr);
  const uint8_t old[9] = {200, 200, 200, 0, 0, 0, 255, 255, 255};
  // The run's end is inclusive: 0 to 2 takes three pixels, the nine bytes of the array.
  g_DibRec24.PutRun24(before, 0, 0, 2, old);
  DibRec* result = g_DibRec24.Clone(before);
  const uint8_t fresh[9] = {100, 100, 100, 255, 255, 255, 0, 0, 0};
  g_DibRec24.PutRun24(result, 0, 0, 2, fresh);
  // The result is mixed in place, with 51 of 255 parts new and 204 parts old.
  EffectBlendDib(result, before, 51);
  EXPECT_EQ(Pixel24(result, 0, 0).b, 180);  // 160 of the old value, 20 of the new
  EXPECT_EQ(Pixel24(result, 1, 0).g, 51);
  EXPECT_EQ(Pixel24(result, 2, 0).r, 204);
  g_DibRec24.Free(&result);
  g_DibRec24.Free(&before);
}

}  // namespace
