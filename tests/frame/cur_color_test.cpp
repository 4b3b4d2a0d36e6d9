// The current colour: SetCurColor brings the four models in step and drops
// the paint-source images.
#include <gtest/gtest.h>

#include "core/base/color_models.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "frame/controls/cur_color.h"

namespace {

// Writes one colour model into the global current colour, calls SetCurColor with a source
// constant, and checks the other models against fresh conversions of the resulting RGB. The
// constructor saves the colour for the destructor to put back. It also gives the four images and
// both source flags non-empty values, so that ExpectSourcesDropped can tell a reset from a state
// that was empty already.
class CurColorTest : public ::testing::Test {
 protected:
  CurColorTest() : saved(g_AppState.paint.CurColor) {
    PaintState& paint = g_AppState.paint;
    paint.patternImage = g_Vms.VmsCreate(4, 4, 24, 0, 1);
    paint.patternAlpha = g_Vms.VmsCreate(4, 4, 8, 0, 1);
    paint.snapshotImage = g_Vms.VmsCreate(4, 4, 24, 0, 1);
    paint.snapshotAlpha = g_Vms.VmsCreate(4, 4, 8, 0, 1);
    paint.patternMode = 1;
    g_EnvData.patternSource = 1;
  }
  ~CurColorTest() override { g_AppState.paint.CurColor = saved; }
  CurColorRec& color() { return g_AppState.paint.CurColor; }
  void ExpectInStep() {
    const CurColorRec& c = g_AppState.paint.CurColor;
    // s takes the saturation of HSV first and of HLS afterwards, so the HSV fields must be
    // compared before the second conversion overwrites it.
    int h, s, v, l, cc, m, y;
    RgbToHsv(c.r, c.g, c.b, &h, &s, &v, 0);
    EXPECT_EQ(c.hsvH, h);
    EXPECT_EQ(c.hsvS, s);
    EXPECT_EQ(c.hsvV, v);
    RgbToHls(c.r, c.g, c.b, &h, &l, &s, 0);
    EXPECT_EQ(c.hlsH, h);
    EXPECT_EQ(c.hlsL, l);
    EXPECT_EQ(c.hlsS, s);
    RgbToCmy(c.r, c.g, c.b, &cc, &m, &y);
    EXPECT_EQ(c.c, cc);
    EXPECT_EQ(c.m, m);
    EXPECT_EQ(c.y, y);
  }
  void ExpectSourcesDropped() {
    const PaintState& paint = g_AppState.paint;
    EXPECT_EQ(paint.patternImage, nullptr);
    EXPECT_EQ(paint.patternAlpha, nullptr);
    EXPECT_EQ(paint.snapshotImage, nullptr);
    EXPECT_EQ(paint.snapshotAlpha, nullptr);
    EXPECT_EQ(paint.patternMode, 0);
    EXPECT_EQ(g_EnvData.patternSource, 0);
  }
  CurColorRec saved;
};

}  // namespace

TEST_F(CurColorTest, HsvAsTheSourceBringsTheOtherModelsInStep) {
  // Worked through: the largest channel is V = 200, the smallest 200 * (255 - 191) / 255 = 50, and
  // hue 20 lies a third of the way from red to yellow, so green is 50 + 150 / 3 = 100.
  color().hsvH = 20, color().hsvS = 191, color().hsvV = 200;
  SetCurColor(kColorFromHsv);
  EXPECT_EQ(color().r, 200);
  EXPECT_EQ(color().g, 100);
  EXPECT_EQ(color().b, 50);
  EXPECT_EQ(color().hsvH, 20);  // the source is kept as written
  ExpectInStep();
  ExpectSourcesDropped();
}

TEST_F(CurColorTest, EachModelCanBeTheSource) {
  color().r = 10, color().g = 250, color().b = 128;
  SetCurColor(kColorFromRgb);
  ExpectInStep();
  ExpectSourcesDropped();

  color().c = 255, color().m = 0, color().y = 255;
  SetCurColor(kColorFromCmy);
  EXPECT_EQ(color().r, 0);
  EXPECT_EQ(color().g, 192);
  EXPECT_EQ(color().b, 0);
  EXPECT_EQ(color().c, 255);
  EXPECT_EQ(color().hsvH, 120);

  // Twice the lightness of 127 gives red 254 at full saturation, and cyan is the remainder to 255,
  // which is 1.
  color().hlsH = 0, color().hlsL = 127, color().hlsS = 255;
  SetCurColor(kColorFromHls);
  EXPECT_EQ(color().r, 254);
  EXPECT_EQ(color().hsvS, 255);
  EXPECT_EQ(color().c, 1);
}

TEST_F(CurColorTest, AnUnknownSourceRecomputesNothing) {
  // Twelve different values that form no consistent colour: any recomputed or swapped field among
  // those checked would show. The images are dropped even though the source is unknown.
  color() = CurColorRec{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SetCurColor(4);
  EXPECT_EQ(color().r, 1);
  EXPECT_EQ(color().hsvH, 4);
  EXPECT_EQ(color().c, 7);
  EXPECT_EQ(color().hlsS, 12);
  ExpectSourcesDropped();
}
