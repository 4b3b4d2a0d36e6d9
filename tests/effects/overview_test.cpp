// The overview dialogs' region: which plane pixels it takes from the source
// copy, white outside the plane, the layer's alpha composited, 8-bit planes
// as grey; the rectangle's size and how a drag is kept inside the overview;
// the steps of the 0..40 level sliders.
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "effects/crct/overview_model.h"
#include "tests/effects/crct_fixture.h"

namespace {

Bgr PixelOf(c_Vms* image, int x, int y) {
  int r, g, b;
  g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
  return {b, g, r};
}

int ValueOf(c_Vms* image, int x, int y) {
  int v = -1;
  g_Vms.VmsGetPixel(image, x, y, &v);
  return v;
}

// A 8 by 6 plane whose pixel (x, y) is (x * 10, y * 10, 100) and its copy.
struct RegionFixture {
  DocCanvas canvas{8, 6};
  c_Vms* copy = nullptr;
  PreviewImages images{};
  RegionFixture() {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) canvas.SetColor(0, x, y, {x * 10, y * 10, 100});
    copy = PreviewCopy32(canvas.Plane(0, 0).image);
  }
  ~RegionFixture() {
    PreviewFree(&images);
    g_Vms.VmsFree(&copy);
  }
};

TEST_F(CrctTest, RegionTakesThePlanePixelsTheOffsetStandsFor) {
  // An overview of 4 by 3 for the 8 by 6 plane: one overview pixel is two
  // plane pixels, so offset (1, 1) starts the region at plane (2, 2).
  RegionFixture f;
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 1, 1, 4, 3, 3, 2, &f.images);
  ASSERT_NE(f.images.preview, nullptr);
  ASSERT_NE(f.images.source, nullptr);
  ASSERT_NE(f.images.alpha, nullptr) << "the base layer has an alpha plane";
  EXPECT_EQ(f.images.preview->width, 3);
  EXPECT_EQ(f.images.preview->height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Bgr expected{(x + 2) * 10, (y + 2) * 10, 100};
      EXPECT_EQ(PixelOf(f.images.preview, x, y), expected) << x << "," << y;
      EXPECT_EQ(PixelOf(f.images.source, x, y), expected) << x << "," << y;
    }
}

TEST_F(CrctTest, RegionIsNoLargerThanThePlaneAndWhiteOutsideIt) {
  RegionFixture f;
  // A box larger than the plane gives the plane's size.
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 0, 0, 8, 6, 300, 200, &f.images);
  ASSERT_NE(f.images.preview, nullptr);
  EXPECT_EQ(f.images.preview->width, 8);
  EXPECT_EQ(f.images.preview->height, 6);
  // Offset (6, 5) on a 1:1 overview reaches past the plane's right and
  // bottom edges: those pixels are white, their alpha 255.
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 6, 5, 8, 6, 4, 3, &f.images);
  ASSERT_NE(f.images.preview, nullptr);
  EXPECT_EQ(PixelOf(f.images.preview, 0, 0), (Bgr{60, 50, 100}));
  EXPECT_EQ(PixelOf(f.images.preview, 1, 0), (Bgr{70, 50, 100}));
  EXPECT_EQ(PixelOf(f.images.preview, 2, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(PixelOf(f.images.preview, 0, 1), (Bgr{255, 255, 255}));
  EXPECT_EQ(ValueOf(f.images.alpha, 3, 2), 255);
}

TEST_F(CrctTest, RegionIsCompositedOverWhiteThroughTheLayerAlpha) {
  RegionFixture f;
  f.canvas.SetValue(0, 1, 1, 0, 0);    // transparent: white
  f.canvas.SetValue(0, 1, 2, 0, 128);  // half
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 0, 0, 8, 6, 4, 1, &f.images);
  ASSERT_NE(f.images.preview, nullptr);
  EXPECT_EQ(PixelOf(f.images.preview, 0, 0), (Bgr{0, 0, 100}));
  EXPECT_EQ(PixelOf(f.images.preview, 1, 0), (Bgr{255, 255, 255}));
  const auto over = [](int c) { return MulTable[128][c] + MulTable[127][255]; };
  EXPECT_EQ(PixelOf(f.images.preview, 2, 0), (Bgr{over(20), over(0), over(100)}));
  EXPECT_EQ(PixelOf(f.images.source, 1, 0), (Bgr{255, 255, 255})) << "the source is the composited region";
  EXPECT_EQ(ValueOf(f.images.alpha, 2, 0), 128);

  // A layer whose alpha plane has no image: no compositing at all.
  g_Vms.VmsFree(&f.canvas.Plane(0, 1).image);
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 0, 0, 8, 6, 4, 1, &f.images);
  ASSERT_NE(f.images.preview, nullptr);
  EXPECT_EQ(f.images.alpha, nullptr);
  EXPECT_EQ(PixelOf(f.images.preview, 1, 0), (Bgr{10, 0, 100}));
}

TEST_F(CrctTest, RegionOfAMaskPlaneIsGreyWithoutAlpha) {
  DocCanvas canvas(4, 2);
  const int plane = canvas.AddMask(0, 0);
  canvas.SetValue(0, plane, 1, 0, 77);
  c_Vms* copy = g_Vms.VmsCreate(4, 2, 8, 0, 1);
  ASSERT_TRUE(g_Vms.VmsCopy(copy, canvas.Plane(0, plane).image));
  PreviewImages images{};
  PreviewRegionBuild(canvas.get(), plane, copy, 0, 0, 4, 2, 4, 2, &images);
  ASSERT_NE(images.preview, nullptr);
  EXPECT_EQ(images.preview->bits, 32);
  EXPECT_EQ(images.alpha, nullptr);
  EXPECT_EQ(PixelOf(images.preview, 1, 0), (Bgr{77, 77, 77}));
  EXPECT_EQ(PixelOf(images.preview, 0, 0), (Bgr{0, 0, 0}));
  PreviewFree(&images);
  g_Vms.VmsFree(&copy);
}

TEST_F(CrctTest, RegionNeedsASourceAndAnOverview) {
  RegionFixture f;
  PreviewRegionBuild(f.canvas.get(), 0, nullptr, 0, 0, 8, 6, 4, 3, &f.images);
  EXPECT_EQ(f.images.preview, nullptr);
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 0, 0, 0, 6, 4, 3, &f.images);
  EXPECT_EQ(f.images.preview, nullptr);
  PreviewRegionBuild(f.canvas.get(), 0, f.copy, 0, 0, 8, 6, 0, 3, &f.images);
  EXPECT_EQ(f.images.preview, nullptr);
}

TEST_F(CrctTest, OverviewIsThePlaneFittedOverWhite) {
  DocCanvas canvas(40, 20, {10, 20, 30});
  canvas.FillValue(0, 1, 0);
  c_Vms* overview = PreviewOverviewBuild(canvas.get(), 0, 20, 20);
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->width, 20);
  EXPECT_EQ(overview->height, 10);
  EXPECT_EQ(PixelOf(overview, 5, 5), (Bgr{255, 255, 255})) << "transparent shows white";
  g_Vms.VmsFree(&overview);
}

TEST(RegionFrame, SizeAndClamp) {
  // A 270 by 260 region of a 1,000 by 500 plane on a 288 by 144 overview.
  const RegionFrame f = PreviewRegionFrame(270, 260, 288, 144, 1000, 500);
  EXPECT_EQ(f.width, 77);
  EXPECT_EQ(f.height, 74);
  struct Case {
    int x, y, ex, ey;
  } cases[] = {
      {-30, -5, 0, 0},        // past the top-left corner
      {500, 500, 210, 69},    // past the bottom-right: ow - width - 1, oh - height - 1
      {100, 20, 100, 20},     // inside: kept
      {210, 69, 210, 69},     // on the last place
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    PreviewRegionClamp(&x, &y, f, 288, 144);
    EXPECT_EQ(x, c.ex) << c.x;
    EXPECT_EQ(y, c.ey) << c.y;
  }
  // A region as large as the plane fills the overview and stays at 0.
  const RegionFrame whole = PreviewRegionFrame(16, 16, 16, 16, 16, 16);
  int x = 3, y = 3;
  PreviewRegionClamp(&x, &y, whole, 16, 16);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(LevelSlider, StepsValuesAndMarker) {
  struct Case {
    int value, up, expected;
  } steps[] = {{10, 1, 12}, {10, 0, 4}, {12, 1, 16}, {40, 1, 40}, {38, 1, 40},
               {0, 0, 0},   {2, 0, 0},  {3, 1, 4},   {4, 0, 0}};
  for (const Case& c : steps) EXPECT_EQ(PreviewLevelStep(c.value, c.up), c.expected) << c.value << " " << c.up;
  // A slider 121 pixels wide: 3 pixels a level.
  EXPECT_EQ(PreviewLevelValue(0, 121), 0);
  EXPECT_EQ(PreviewLevelValue(30, 121), 10);
  EXPECT_EQ(PreviewLevelValue(120, 121), 40);
  EXPECT_EQ(PreviewLevelValue(-7, 121), 0);
  EXPECT_EQ(PreviewLevelValue(400, 121), 40);
  EXPECT_EQ(PreviewLevelMarker(10, 121), 30);
  EXPECT_EQ(PreviewLevelMarker(40, 121), 120);
}

}  // namespace
