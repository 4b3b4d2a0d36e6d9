// Rendering by the current plane's display kind.
#include <gtest/gtest.h>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/view_render.h"
#include "core/model/app_state.h"
#include "tests/core/doc_fixture.h"

namespace {

// Each test makes one plane current, gives it a display kind, renders a rectangle of a small
// document and compares single pixels with blends computed here. T scales a by b / 255 in
// integers, so T(200, 128) is 25728 / 255 = 100. Rectangle corners are inclusive, and bitmap pixel
// (0, 0) is the rectangle's first corner. The dimming switch is global, so the fixture clears it
// before and after each test.
int T(int a, int b) { return (a * b + 128) / 255; }

// A grey-blue base with one half-opaque layer at (2, 1), 4 x 3 pixels, which
// holds two masks; the layer is the current one.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : doc(8, 6, {90, 90, 90}) {
    layer = doc.AddLayer(2, 1, 4, 3, kLayer, 128);
    EXPECT_EQ(doc.AddMask(layer, 60), 2);
    EXPECT_EQ(doc.AddMask(layer, 100), 3);
    g_EnvData.dimOutsideLayer = 0;
  }
  ~RenderTest() override { g_EnvData.dimOutsideLayer = 0; }
  // The current plane is stored as layer * 8 + plane, and the kind is set on that same plane,
  // since rendering goes by the current plane's own kind.
  void Show(int plane, int kind) {
    doc->curPlane = layer * 8 + plane;
    doc.Plane(layer, plane).dispKind = static_cast<uint8_t>(kind);
  }
  static constexpr Bgr kLayer = {40, 80, 200};
  DocCanvas doc;
  int layer = 0;
};

}  // namespace

TEST_F(RenderTest, EachDisplayKindShowsItsPicture) {
  // At opacity 128 the ground keeps 127 parts: over white, red is 100 + 127 = 227; over black the
  // layer gives blue 20, green 40, red 100.
  auto over = [](int ground) {
    return Bgr{T(40, 128) + T(ground, 127), T(80, 128) + T(ground, 127), T(200, 128) + T(ground, 127)};
  };
  const Bgr layerOverBlack = over(0);
  // The tint scales the layer over black by 255 minus the shown mask value. Plane 3 holds 100, so
  // red becomes T(100, 155) = 61; plane 2 holds 60, shows as 195 and leaves T(100, 60) = 24. The
  // red kind puts the stored value in the red channel without inverting it.
  struct Case {
    int plane, kind;
    Bgr inside, outside;
  } cases[] = {
      {0, kDispLayer, over(255), {255, 255, 255}},
      {3, kDispPlaneRed, {layerOverBlack.b, layerOverBlack.g, 100}, {0, 0, 0}},
      {3, kDispPlaneTint, {T(layerOverBlack.b, 155), T(layerOverBlack.g, 155), T(layerOverBlack.r, 155)}, {0, 0, 0}},
      // Plane 2 protects where clear, so it shows inverted in the tint and grey.
      {2, kDispPlaneTint, {T(layerOverBlack.b, 60), T(layerOverBlack.g, 60), T(layerOverBlack.r, 60)}, {0, 0, 0}},
      {2, kDispPlaneRed, {layerOverBlack.b, layerOverBlack.g, 60}, {0, 0, 0}},
      {3, kDispPlaneGrey, {100, 100, 100}, {0, 0, 0}},
      {2, kDispPlaneGrey, {195, 195, 195}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Show(c.plane, c.kind);
    DibRec* out = CanvRender(doc.get(), 0, 0, 7, 5, 0, 0);
    ASSERT_NE(out, nullptr) << "kind " << c.kind;
    EXPECT_EQ(DibPixel(out, 3, 2), c.inside) << "kind " << c.kind << " plane " << c.plane;
    // Left of the layer, whose columns are 2 to 5; the next point lies below its rows 1 to 3.
    EXPECT_EQ(DibPixel(out, 1, 2), c.outside) << "kind " << c.kind << " plane " << c.plane;
    EXPECT_EQ(DibPixel(out, 3, 5), c.outside) << "kind " << c.kind << " plane " << c.plane;
    g_DibRec.Free(&out);
  }
}

TEST_F(RenderTest, CompositeKindsShowTheCompositeAndUnknownKindsNothing) {
  // The rectangle reaches one pixel past the 8 x 6 picture on each side, giving 10 x 8 pixels, so
  // the surroundings are compared too.
  DibRec* composite = CanvComposite(doc.get(), -1, -1, 8, 6, 0, 0);
  for (int kind : {kDispComposite, kDispComposite2}) {
    Show(0, kind);
    DibRec* out = CanvRender(doc.get(), -1, -1, 8, 6, 0, 0);
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(DibPixel(out, x, y), DibPixel(composite, x, y)) << x << "," << y;
    g_DibRec.Free(&out);
  }
  g_DibRec.Free(&composite);
  for (int kind : {2, 9, 14, 255}) {
    Show(0, kind);
    EXPECT_EQ(CanvRender(doc.get(), 0, 0, 7, 5, 1, 0), nullptr) << kind;
  }
}

// The overlays of the single-layer views touch the layer's rows only, and
// only when asked for.
TEST_F(RenderTest, OverlaysLieOnTheLayersRows) {
  g_EnvData.dimOutsideLayer = 1;
  Show(0, kDispLayer);
  DibRec* out = CanvRender(doc.get(), 0, 0, 7, 5, 1, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(DibPixel(out, 0, 2), (Bgr{204, 204, 204}));  // beside the layer, dimmed
  EXPECT_EQ(DibPixel(out, 0, 0), (Bgr{255, 255, 255}));  // above it
  EXPECT_EQ(DibPixel(out, 3, 2).r, T(200, 128) + T(255, 127));
  g_DibRec.Free(&out);
  // The dimming switch is still on; only the sixth argument changed from 1 to 0, and that alone
  // keeps the overlay away.
  out = CanvRender(doc.get(), 0, 0, 7, 5, 0, 0);
  EXPECT_EQ(DibPixel(out, 0, 2), (Bgr{255, 255, 255}));
  g_DibRec.Free(&out);
}

TEST_F(RenderTest, RectanglesPastThePictureRenderTheGround) {
  Show(3, kDispPlaneGrey);
  DibRec* out = CanvRender(doc.get(), 5, 3, 40, 9, 0, 0);
  ASSERT_NE(out, nullptr);
  // Both corners count: 40 - 5 + 1 = 36 columns and 9 - 3 + 1 = 7 rows, which makes (35, 6) the
  // last pixel.
  EXPECT_EQ(out->width, 36);
  EXPECT_EQ(DibPixel(out, 0, 0), (Bgr{100, 100, 100}));  // canvas (5, 3), the layer's corner
  EXPECT_EQ(DibPixel(out, 1, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(DibPixel(out, 35, 6), (Bgr{0, 0, 0}));
  g_DibRec.Free(&out);
  EXPECT_EQ(CanvRender(doc.get(), 5, 3, 4, 3, 0, 0), nullptr);  // empty
}
