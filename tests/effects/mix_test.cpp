// Compositing another canvas's picture: the blend of one row, the scaled
// and cut source, the preview picture with a gradation pattern, the place
// of a dragged frame, the sliders, and the composition into a new layer
// with its undo level, against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/geometry/mix_calc.h"
#include "tests/core/doc_fixture.h"
#include "tools/select/sel_layer.h"
#include "tools/tone/tone.h"
#ifdef _WIN32
#include "tests/rig/address_hog.h"
#endif

namespace {

// The ramp of a left-to-right gradation over a box nine pixels wide:
// 255 * i / 9.
const std::vector<int> kRamp9 = {0, 28, 56, 85, 113, 141, 170, 198, 226};

class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount, savedChoices);
    std::fill(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount, 0);
    saved = g_AppState;
    // The brush as the program starts with it: every channel may change.
    g_AppState.paint.opacity = 255;
    g_AppState.paint.density = 255;
    for (int32_t& may : g_AppState.channelMayChange) may = 1;
    g_AppState.noAlphaUpdate = 0;
  }
  void TearDown() override {
    std::copy(savedChoices, savedChoices + kToneChoiceCount, g_ToneMask.Choice);
    g_AppState = saved;
  }
  int32_t savedChoices[kToneChoiceCount];
  AppState saved;
};

// A canvas whose base pixel (x, y) is (x * 10, y * 20, 100 + x + y).
void FillCoded(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) canvas.SetColor(0, x, y, {x * 10, y * 20, 100 + x + y});
}
Bgr Coded(int x, int y) { return {x * 10, y * 20, 100 + x + y}; }

Bgr VmsPixel(c_Vms* image, int x, int y) {
  int r = -1, g = -1, b = -1;
  g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
  return {b, g, r};
}
int VmsValue(c_Vms* image, int x, int y) {
  int v = -1;
  g_Vms.VmsGetPixel(image, x, y, &v);
  return v;
}

TEST_F(MixTest, ARowBlendsBySourceAlphaAndOpacity) {
  struct Case {
    int back, source, alpha, opacity, want;
  } cases[] = {
      {200, 10, 255, 100, 10},   // opaque source at full opacity replaces
      {200, 10, 255, 0, 200},    // opacity 0 leaves the background
      {255, 0, 128, 100, 127},   // half alpha
      {100, 200, 255, 50, 150},  // half opacity: T[100][128] + T[200][127]
      {0, 255, 200, 100, 200},
      {255, 255, 77, 33, 255},   // never above 255
  };
  for (const Case& c : cases) {
    uint8_t back[4] = {static_cast<uint8_t>(c.back), static_cast<uint8_t>(c.back), static_cast<uint8_t>(c.back), 77};
    const uint8_t source[4] = {static_cast<uint8_t>(c.source), static_cast<uint8_t>(c.source),
                               static_cast<uint8_t>(c.source), 0};
    const uint8_t alpha = static_cast<uint8_t>(c.alpha);
    MixBlendRow(back, source, &alpha, 1, MixOpacityByte(c.opacity));
    EXPECT_EQ((std::vector<int>{back[0], back[1], back[2], back[3]}), (std::vector<int>{c.want, c.want, c.want, 77}))
        << c.back << " " << c.source << " " << c.alpha << " " << c.opacity;
  }
  EXPECT_EQ(MixOpacityByte(100), 255);
  EXPECT_EQ(MixOpacityByte(50), 127);
  EXPECT_EQ(MixOpacityByte(0), 0);
  EXPECT_EQ(MixScaledSide(50, 9), 4);
  EXPECT_EQ(MixScaledSide(0, 500), 1) << "a side of 0 becomes 1";
  EXPECT_EQ(MixScaledSide(100, 30000), 30000);
}

TEST_F(MixTest, ThePatternScopeSwitchesOnOneShapeAndPutsTheChoicesBack) {
  g_ToneMask.Choice[ToneEllipseIn] = 1;
  g_ToneMask.Choice[kToneTextureFirst + 2] = 1;
  g_ToneMask.Choice[17] = 5;  // beyond the canvas's choices: untouched
  std::vector<int32_t> before(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount);
  for (int pattern = 0; pattern < kMixPatternCount; ++pattern) {
    {
      const MixToneScope scope(pattern);
      for (int k = 0; k < kToneCanvasChoices; ++k)
        EXPECT_EQ(g_ToneMask.Choice[k] != 0, pattern > 0 && k == pattern - 1) << pattern << " " << k;
      EXPECT_EQ(g_ToneMask.Choice[17], 5);
    }
    EXPECT_EQ(std::vector<int32_t>(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount), before) << pattern;
  }
}

TEST_F(MixTest, TheSourceIsTheSelectionBoxScaledByNearestSampling) {
  DocCanvas source(8, 6);
  FillCoded(source);
  c_Vms *colour = nullptr, *alpha = nullptr;

  ASSERT_EQ(MixTakeSource(source.get(), 100, &colour, &alpha), 1);
  EXPECT_EQ((std::vector<int>{colour->width, colour->height, alpha->width, alpha->height}),
            (std::vector<int>{8, 6, 8, 6}));
  EXPECT_EQ(VmsPixel(colour, 7, 5), Coded(7, 5));
  EXPECT_EQ(VmsValue(alpha, 3, 3), 255);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);

  ASSERT_EQ(MixTakeSource(source.get(), 50, &colour, &alpha), 1);
  EXPECT_EQ((std::vector<int>{colour->width, colour->height, alpha->width, alpha->height}),
            (std::vector<int>{4, 3, 4, 3}));
  EXPECT_EQ(VmsPixel(colour, 3, 2), Coded(6, 4)) << "pixel i of the half-size copy is pixel 2i";
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);

  // A box selection cuts the source to its box.
  source.CommitBox(kSelKindRect, 5, 1, 2, 3);
  ASSERT_EQ(MixTakeSource(source.get(), 100, &colour, &alpha), 1);
  EXPECT_EQ((std::vector<int>{colour->width, colour->height}), (std::vector<int>{4, 3}));
  EXPECT_EQ(VmsPixel(colour, 0, 0), Coded(2, 1));
  EXPECT_EQ(VmsPixel(colour, 3, 2), Coded(5, 3));
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);

  // A source whose current plane is not a colour plane cannot be taken.
  source->curPlane = kPlaneAlpha;
  EXPECT_EQ(MixTakeSource(source.get(), 100, &colour, &alpha), 0);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(alpha, nullptr);
}

// Blue of row y of the preview picture, columns 0..width - 1.
std::vector<int> BlueRow(const DibRec* picture, int y) {
  std::vector<int> out;
  for (int x = 0; x < picture->width; ++x) out.push_back(DibPixel(picture, x, y).b);
  return out;
}

TEST_F(MixTest, ThePreviewBlendsTheSourceOverTheTargetWithThePattern) {
  DocCanvas target(10, 4);
  DocCanvas source(9, 2, {0, 0, 0});
  struct Case {
    const char* what;
    MixSettings settings;
    std::vector<int> row1;  // blue of the preview's row 1
    int srcWidth;
  } cases[] = {
      {"opacity 100, no pattern", {100, 100, 0, 1, 0}, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
      {"opacity 0: the target unchanged", {0, 100, 0, 1, 0}, std::vector<int>(10, 255), 9},
      {"left to right: the source fades in across its box",
       {100, 100, 1, 0, 0},
       {255, 227, 199, 170, 142, 114, 85, 57, 29, 255},
       9},
      {"right to left", {100, 100, 2, 0, 0}, {0, 28, 56, 85, 113, 141, 170, 198, 226, 255}, 9},
      {"half size at the right edge: columns off the target skipped",
       {100, 50, 0, 8, 1},
       {255, 255, 255, 255, 255, 255, 255, 255, 0, 0},
       4},
      {"hanging off the left", {100, 100, 0, -6, 0}, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255}, 9},
  };
  for (const Case& c : cases) {
    int sw = -1, sh = -1;
    DibRec* picture = MixPreviewImage(target.get(), source.get(), c.settings, &sw, &sh);
    ASSERT_NE(picture, nullptr) << c.what;
    EXPECT_EQ((std::vector<int>{picture->width, picture->height}), (std::vector<int>{10, 4})) << c.what;
    EXPECT_EQ(BlueRow(picture, 1), c.row1) << c.what;
    EXPECT_EQ(sw, c.srcWidth) << c.what;
    EXPECT_EQ(BlueRow(picture, 3), std::vector<int>(10, 255)) << c.what << ": below the source";
    g_DibRec.Free(&picture);
    for (int k = 0; k < kToneCanvasChoices; ++k) EXPECT_EQ(g_ToneMask.Choice[k], 0) << c.what;
  }
}

TEST_F(MixTest, TheInnerEllipsePatternFadesFromTheCentreToTheRim) {
  DocCanvas target(9, 9);
  DocCanvas source(9, 9, {0, 0, 0});
  const MixSettings settings = {100, 100, 1 + ToneEllipseIn, 0, 0};
  int sw, sh;
  DibRec* picture = MixPreviewImage(target.get(), source.get(), settings, &sw, &sh);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(DibPixel(picture, 4, 4).b, 0) << "full at the centre";
  EXPECT_EQ(DibPixel(picture, 0, 0).b, 255) << "nothing outside the ellipse";
  EXPECT_GT(DibPixel(picture, 1, 4).b, DibPixel(picture, 3, 4).b) << "fading toward the rim";
  g_DibRec.Free(&picture);

  ASSERT_EQ(MixCompose(target.get(), source.get(), settings), 8);
  EXPECT_EQ(target.GetValue(1, kPlaneAlpha, 4, 4), 255);
  EXPECT_EQ(target.GetValue(1, kPlaneAlpha, 0, 0), 0);
  EXPECT_LT(target.GetValue(1, kPlaneAlpha, 1, 4), target.GetValue(1, kPlaneAlpha, 3, 4));
}

TEST_F(MixTest, ASourceLargerThanTheTargetIsCutAtItsEdges) {
  DocCanvas target(4, 3);
  DocCanvas source(12, 9);
  FillCoded(source);
  int sw, sh;
  DibRec* picture = MixPreviewImage(target.get(), source.get(), {100, 100, 0, -2, -1}, &sw, &sh);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ((std::vector<int>{sw, sh}), (std::vector<int>{12, 9}));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(DibPixel(picture, x, y), Coded(x + 2, y + 1)) << x << "," << y;
  g_DibRec.Free(&picture);
}

// The dialog's repaints take the source through a cache: a drag or an
// opacity change shows the same pixels as a preview that takes the source
// anew, without taking it again; a new size or source is taken anew.
TEST_F(MixTest, RepaintsThroughTheSourceCacheShowTheSamePreview) {
  DocCanvas target(16, 12);
  FillCoded(target);
  DocCanvas source(9, 7), other(5, 5, {0, 0, 200});
  FillCoded(source);
  MixSourceCache cache;
  struct Case {
    CanvData* source;
    MixSettings settings;
    bool takenAnew;
  } cases[] = {{source.get(), {100, 100, 0, 1, 2}, true},  {source.get(), {100, 100, 0, 6, -3}, false},
               {source.get(), {40, 100, 1, 6, -3}, false}, {source.get(), {70, 50, 0, 3, 3}, true},
               {other.get(), {70, 50, 0, 3, 3}, true},     {other.get(), {100, 50, 2, -2, 9}, false}};
  c_Vms* last = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.x);
    int sw = -1, sh = -1, cw = -2, ch = -2;
    DibRec* fresh = MixPreviewImage(target.get(), c.source, c.settings, &sw, &sh, 12, 9);
    DibRec* cached = MixPreviewImage(target.get(), &cache, c.source, c.settings, &cw, &ch, 12, 9);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ((std::vector<int>{cw, ch}), (std::vector<int>{sw, sh}));
    ASSERT_EQ((std::vector<int>{cached->width, cached->height}), (std::vector<int>{fresh->width, fresh->height}));
    for (int y = 0; y < fresh->height; ++y)
      for (int x = 0; x < fresh->width; ++x) EXPECT_EQ(DibPixel(cached, x, y), DibPixel(fresh, x, y)) << x << "," << y;
    g_DibRec.Free(&fresh);
    g_DibRec.Free(&cached);
    c_Vms *colour = nullptr, *alpha = nullptr;
    ASSERT_TRUE(cache.Take(c.source, c.settings.size, &colour, &alpha));
    if (!c.takenAnew) {
      EXPECT_EQ(colour, last) << "the source was not taken again";
    }
    last = colour;
  }
  cache.Drop();
}

// A target as wide as the largest pictures: the preview is made at the
// view's size a row at a time, where a bitmap of the whole composite finds
// no room (6.4 MB here, with no free stretch of 4 MB left).
TEST_F(MixTest, ThePreviewOfAWideTargetIsMadeAtTheViewsSize) {
  DocCanvas target(25000, 64);
  DocCanvas source(9000, 64, {0, 0, 0});
  int sw = 0, sh = 0;
  DibRec* picture = nullptr;
  {
#ifdef _WIN32
    AddressHog hog(4u << 20);
#endif
    picture = MixPreviewImage(target.get(), source.get(), {100, 100, 0, 0, 0}, &sw, &sh, 304, 464);
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_GE(picture->width, 303);
  EXPECT_LE(picture->width, 304);
  EXPECT_EQ(picture->height, 1);
  EXPECT_EQ((std::vector<int>{sw, sh}), (std::vector<int>{9000, 64}));
  EXPECT_EQ(DibPixel(picture, 100, 0).b, 0) << "the source, columns 0..8999 of 25,000";
  EXPECT_EQ(DibPixel(picture, 120, 0).b, 255) << "the target beside it";
  g_DibRec.Free(&picture);
}

TEST_F(MixTest, AFrameDroppedInTheViewKeepsTenPixelsOnTheCanvas) {
  // A 200 x 100 canvas fitted to 100 x 50 at (10, 20); a 40 x 30 source.
  const MixViewGeom geom = {100, 50, 10, 20, 40, 30};
  const MixRect frame = MixFrameInView(geom, 100, 50, 200, 100);
  EXPECT_EQ((std::vector<int>{frame.left, frame.top, frame.width, frame.height}), (std::vector<int>{60, 45, 20, 15}));
  struct Case {
    int left, top, x, y;
  } cases[] = {
      {60, 45, 100, 50},   // back where it was
      {10, 20, 0, 0},      // the corner
      {110, 70, 190, 90},  // off the lower right: 10 pixels stay
      {-100, -60, -30, -20},  // off the upper left: 10 - 40, 10 - 30
      {0, 15, -20, -10},   // partly off the upper left, within the limit
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    MixDropPosition(geom, c.left, c.top, 200, 100, &x, &y);
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{c.x, c.y})) << c.left << "," << c.top;
  }
}

TEST_F(MixTest, SlidersMapTheCursorToZeroToHundred) {
  struct Case {
    int cursor, width, value;
  } cases[] = {{4, 109, 0}, {54, 109, 50}, {104, 109, 100}, {300, 109, 100}, {0, 109, 0}, {-50, 109, 0},
               {50, 9, 0}, {50, 0, 0}};  // a track without room gives 0
  for (const Case& c : cases) EXPECT_EQ(MixSliderValue(c.cursor, c.width), c.value) << c.cursor << " " << c.width;
  EXPECT_EQ(MixKnobX(0, 109), 4);
  EXPECT_EQ(MixKnobX(50, 109), 54);
  EXPECT_EQ(MixKnobX(100, 109), 104);
}

// The alpha of the new layer's row y, columns 0..width - 1.
std::vector<int> AlphaRow(DocCanvas& canvas, int layer, int y) {
  std::vector<int> out;
  for (int x = 0; x < canvas.Plane(layer, kPlaneAlpha).width; ++x) out.push_back(canvas.GetValue(layer, kPlaneAlpha, x, y));
  return out;
}

TEST_F(MixTest, TheCompositionAddsTheSourceAsANewLayerAtItsExactPlace) {
  struct Case {
    const char* what;
    MixSettings settings;
    std::vector<int> alpha0;  // alpha of the new layer's row 0
    bool colours;             // the layer holds the source's colours, else stays white
  } cases[] = {
      {"full opacity", {100, 100, 0, -2, 3}, std::vector<int>(9, 255), true},
      // Nothing is painted at opacity 0: the new layer keeps its own colour.
      {"opacity 0: a transparent layer", {0, 100, 0, 4, 1}, std::vector<int>(9, 0), false},
      {"left-to-right pattern", {100, 100, 1, 0, 0}, kRamp9, false},
  };
  for (const Case& c : cases) {
    DocCanvas target(8, 8);
    DocCanvas source(9, 3);
    FillCoded(source);
    g_AppState.paint.opacity = 77;
    g_ToneMask.Choice[ToneTopBottom] = 1;
    const int undoBefore = target->undoCount;
    target->modified = 0;
    const int index = MixCompose(target.get(), source.get(), c.settings);
    ASSERT_EQ(index, 8) << c.what;
    ASSERT_EQ(CanvLayerCount(target.get()), 2) << c.what;
    const PlaneData& p = target.Plane(1, kPlaneColor);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}),
              (std::vector<int>{c.settings.x, c.settings.y, 9, 3}))
        << c.what;
    EXPECT_EQ(AlphaRow(target, 1, 0), c.alpha0) << c.what;
    if (c.colours) {
      for (int x = 0; x < 9; ++x) EXPECT_EQ(target.GetColor(1, x, 2), Coded(x, 2)) << c.what << " " << x;
    } else if (c.settings.opacity == 0) {
      for (int x = 0; x < 9; ++x) EXPECT_EQ(target.GetColor(1, x, 2), (Bgr{255, 255, 255})) << c.what << " " << x;
    }
    EXPECT_EQ(g_AppState.paint.opacity, 77) << c.what << ": the paint opacity is put back";
    EXPECT_EQ(g_ToneMask.Choice[ToneTopBottom], 1) << c.what;
    EXPECT_EQ(g_ToneMask.Choice[ToneLeftRight], 0) << c.what;
    EXPECT_EQ(target->undoCount, undoBefore + 1) << c.what;
    EXPECT_EQ(target->modified, 1) << c.what;
    EXPECT_EQ(p.picked, kLayerFramed) << c.what;
    EXPECT_EQ(target.Plane(0, kPlaneColor).picked, kLayerUnframed) << c.what;
    EXPECT_EQ(target->selShapes[kSelLayerFrame].kind, kSelKindLayerFrames) << c.what;
    EXPECT_EQ(target.GetColor(0, 3, 3), (Bgr{255, 255, 255})) << c.what << ": the base layer is untouched";
  }
}

TEST_F(MixTest, UndoTakesTheCompositedPictureAway) {
  DocCanvas target(8, 8);
  DocCanvas source(4, 4, {10, 20, 30});
  ASSERT_EQ(MixCompose(target.get(), source.get(), {100, 100, 0, 2, 2}), 8);
  EXPECT_EQ(AlphaRow(target, 1, 1), std::vector<int>(4, 255));
  g_CanvUndo.CanvUndoStep(target.get(), 0);
  EXPECT_EQ(AlphaRow(target, 1, 1), std::vector<int>(4, 0)) << "the new layer is empty again";
  g_CanvUndo.CanvUndoStep(target.get(), 1);
  EXPECT_EQ(AlphaRow(target, 1, 1), std::vector<int>(4, 255));
  EXPECT_EQ(target.GetColor(1, 1, 1), (Bgr{10, 20, 30}));
}

TEST_F(MixTest, ASourceThatCannotBeTakenChangesNothing) {
  DocCanvas target(8, 8);
  DocCanvas source(4, 4);
  source->curPlane = kPlaneAlpha;
  const int undoBefore = target->undoCount;
  target->modified = 0;
  EXPECT_EQ(MixCompose(target.get(), source.get(), {100, 100, 0, 0, 0}), -1);
  EXPECT_EQ(CanvLayerCount(target.get()), 1);
  EXPECT_EQ(target->undoCount, undoBefore);
  EXPECT_EQ(target->modified, 0);
}

}  // namespace
