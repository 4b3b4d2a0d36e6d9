// The pen presets without windows: widths and radii, the grid's layout and
// scrolling, the pictures of a preset's tip (the user's tip left as it was),
// the cell labels and the names of the shape bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/model/paint_records.h"
#include "res/ids.h"
#include "tests/tools/paint_guard.h"
#include "tools/preset/preset_edit.h"
#include "tools/tip/tip.h"

namespace {

PenPreset Preset(double rx, double ry, int shape, uint32_t rim = 0) {
  PenPreset p = {};
  p.radiusX = rx;
  p.radiusY = ry;
  p.shape = shape;
  p.rimColor = rim;
  return p;
}

int Red(uint32_t px) { return (px >> 16) & 0xFF; }
int Green(uint32_t px) { return (px >> 8) & 0xFF; }
int Blue(uint32_t px) { return px & 0xFF; }

TEST(PenPresetSizes, WidthsAndRadiiRoundTripInHalfPixels) {
  struct Case {
    int width;
    double radius;
  } cases[] = {{1, 0}, {2, 0.5}, {10, 4.5}, {255, 127}, {0, 0}, {-5, 0}, {256, 127}, {100000, 127}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(PenRadiusOfWidth(c.width), c.radius) << c.width;
    if (c.width >= kPenWidthMin && c.width <= kPenWidthMax) {
      EXPECT_EQ(PenWidthOfRadius(c.radius), c.width);
    }
  }
  EXPECT_EQ(PenWidthOfRadius(4.75), 10);  // truncated, not rounded
}

TEST(PenPresetSizes, DragGivesEqualSidesUnlessFreeAndStaysInRange) {
  struct Case {
    int dx, dy, freeAspect, rx, ry;
  } cases[] = {
      {10, 3, 0, 10, 10},  {-10, 3, 0, 10, 10}, {10, -3, 1, 10, 3},    {0, 0, 0, 1, 1},
      {5000, 0, 0, 127, 127}, {-5000, 9000, 1, 127, 127}, {3, 0, 1, 3, 1},
      {INT32_MIN, INT32_MIN, 1, 127, 127},
  };
  for (const Case& c : cases) {
    int rx = 0, ry = 0;
    PenDragRadii(c.dx, c.dy, c.freeAspect, &rx, &ry);
    EXPECT_EQ(rx, c.rx) << c.dx << "," << c.dy;
    EXPECT_EQ(ry, c.ry) << c.dx << "," << c.dy;
  }
}

TEST(PenPresetGrid, ChoosingAPresetSelectsTheBrushUnlessAPaintingToolIsCurrent) {
  struct Case {
    int tool, selects;
  } cases[] = {
      {CMD_TOOL_EYEDROPPER, 1}, {CMD_TOOL_RECT, 1}, {CMD_TOOL_LAYER, 1}, {CMD_TOOL_CLONE, 0},
      {CMD_TOOL_BRUSH, 0}, {CMD_TOOL_ERASER, 0}, {CMD_TOOL_PAINT_LINE, 0}, {CMD_TOOL_PAINT_POLYGON_OUTLINE, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PenPresetSelectsBrush(c.tool), c.selects) << c.tool;
}

TEST(PenPresetGrid, LayoutFitsColumnsAndHoldsTheFirstRow) {
  struct Case {
    int w, h, first;
    PenGridLayout want;
  } cases[] = {
      {48, 480, 0, {1, 15, 10, 0}},   {47, 480, 3, {1, 15, 10, 3}},  {96, 96, 9, {2, 8, 2, 6}},
      {240, 48, 5, {5, 3, 1, 2}},     {800, 800, 2, {16, 1, 16, 0}}, {0, 0, -4, {1, 15, 0, 0}},
      {144, 100, 1, {3, 5, 2, 1}},
  };
  for (const Case& c : cases) {
    const PenGridLayout l = PenGridLayoutFor(c.w, c.h, c.first);
    EXPECT_EQ(l.columns, c.want.columns) << c.w << "x" << c.h;
    EXPECT_EQ(l.rows, c.want.rows) << c.w << "x" << c.h;
    EXPECT_EQ(l.visible, c.want.visible) << c.w << "x" << c.h;
    EXPECT_EQ(l.first, c.want.first) << c.w << "x" << c.h;
  }
  int x = 0, y = 0;
  PenGridCellPlace({3, 5, 2, 1}, 7, &x, &y);
  EXPECT_EQ(x, 48);
  EXPECT_EQ(y, 48);  // row 2, one row scrolled away
  PenGridCellPlace({3, 5, 2, 1}, 0, &x, &y);
  EXPECT_EQ(y, -48);
}

TEST(PenPresetGrid, ScrollStepsStayWithinTheRows) {
  const PenGridLayout l = {2, 8, 3, 2};  // rows 0..5 can be first
  struct Case {
    int code, thumb, step;
  } cases[] = {
      {kPenScrollLineUp, 0, -1},     {kPenScrollLineDown, 0, 1},   {kPenScrollPageUp, 0, -2},
      {kPenScrollPageDown, 0, 3},    {kPenScrollThumbTrack, 4, 2}, {kPenScrollThumbPosition, 99, 3},
      {kPenScrollThumbPosition, -7, -2}, {kPenScrollTop, 0, -2},  {kPenScrollBottom, 0, 3},
      {8, 0, 0},                     {-1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PenGridScrollStep(l, c.code, c.thumb), c.step) << c.code;
  // A grid that shows every row cannot scroll at all.
  const PenGridLayout all = PenGridLayoutFor(480, 480, 0);
  EXPECT_EQ(PenGridScrollStep(all, kPenScrollLineDown, 0), 0);
  EXPECT_EQ(PenGridScrollStep(all, kPenScrollBottom, 0), 0);
}

class PenPresetPictures : public ::testing::Test {
 protected:
  PaintGuard guard_;
  void SetUp() override {
    PenBlock& pen = g_AppState.paint.pen;
    pen.radiusX = 3;
    pen.radiusY = 2;
    pen.TipType = 10;
    ASSERT_TRUE(PenTipBuild(0));
  }
  // The user's radii, type and tip are what they were.
  void ExpectUserTip() {
    const PenBlock& pen = g_AppState.paint.pen;
    EXPECT_EQ(pen.radiusX, 3);
    EXPECT_EQ(pen.radiusY, 2);
    EXPECT_EQ(pen.TipType, 10);
    ASSERT_NE(g_AppState.paint.tipHigh, nullptr);
    int w = 0, h = 0;
    PenTipDims(&w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
  }
};

TEST_F(PenPresetPictures, GreyTipsShadeByWeightAndLeaveTheUserTip) {
  for (int shape : {0, 1, 2, 3}) {
    PenPicture cell, preview;
    ASSERT_TRUE(PenPresetPicture(Preset(4.5, 4.5, shape), &cell)) << shape;
    ExpectUserTip();
    ASSERT_TRUE(PenPreviewPicture(Preset(4.5, 4.5, shape), &preview)) << shape;
    ExpectUserTip();
    // A typed width of 10 gives a tip 10 pixels wide: 2 (4 + 1).
    EXPECT_EQ(cell.w, 10);
    EXPECT_EQ(cell.h, 10);
    ASSERT_EQ(preview.w, cell.w);
    ASSERT_EQ(preview.h, cell.h);
    // Both are grey, white where the tip is empty; the preview shades twice
    // as steeply (255 - 4t against 255 - 2t). The sparse tip is drawn anew
    // for each picture, so only the plain shapes compare pixel by pixel.
    const bool sameTip = shape != 2;
    bool inked = false;
    for (size_t i = 0; i < cell.px.size(); ++i) {
      const uint32_t c = cell.px[i], p = preview.px[i];
      ASSERT_EQ(Red(c), Green(c));
      ASSERT_EQ(Green(c), Blue(c));
      ASSERT_EQ(Red(p), Blue(p));
      if (sameTip) {
        EXPECT_EQ(Red(p), std::max(0, 2 * Red(c) - 255)) << shape << " at " << i;
      }
      inked = inked || Red(c) < 255;
    }
    EXPECT_TRUE(inked) << shape;
    if (shape != 3) {
      EXPECT_EQ(Red(cell.At(0, 0)), 255) << shape;  // the square fills its corners
    }
  }
}

TEST_F(PenPresetPictures, TheRimPenShowsItsColourAroundABlackBody) {
  PenPicture pic;
  const uint32_t red = 0x0000FF;  // 0x00BBGGRR
  ASSERT_TRUE(PenPresetPicture(Preset(10, 10, 4, red), &pic));
  ExpectUserTip();
  // The body at 0.8 of the size darkens the centre to black.
  EXPECT_EQ(pic.At(pic.w / 2, pic.h / 2), 0u);
  // Outside the body but inside the tip the rim colour shows: red high,
  // green and blue lower, never above 255.
  bool sawRim = false;
  for (int x = 0; x < pic.w / 2; ++x) {
    const uint32_t px = pic.At(x, pic.h / 2);
    if (Red(px) == 255 && Green(px) < 128 && Blue(px) == Green(px)) sawRim = true;
  }
  EXPECT_TRUE(sawRim);
  // Beyond the tip it is white.
  EXPECT_EQ(Red(pic.At(0, 0)), 255);
  EXPECT_EQ(Green(pic.At(0, 0)), 255);
}

TEST_F(PenPresetPictures, HostilePresetShapesFallBackToASoftTip) {
  // pen.dat is read as it stands: a shape outside 0..4 still draws.
  PenPicture pic;
  for (int shape : {-1, 5, 0x7FFFFFFF}) {
    ASSERT_TRUE(PenPresetPicture(Preset(2, 2, shape), &pic)) << shape;
    ExpectUserTip();
  }
}

TEST(PenPresetLabels, OnlyPresetsLargerThanTheCellAreLabelled) {
  char text[32];
  struct Case {
    double rx, ry;
    int cell;
    const char* label;  // null: none
  } cases[] = {
      {30, 30, 48, "61 x 61"}, {28.5, 10, 48, "58 x 21"}, {28, 28, 48, nullptr},
      {3, 40, 48, "7 x 81"},   {127, 127, 48, "255 x 255"}, {1, 1, 1, "3 x 3"},
  };
  for (const Case& c : cases) {
    const int shown = PenPresetLabel(Preset(c.rx, c.ry, 0), c.cell, text, sizeof(text));
    EXPECT_EQ(shown, c.label ? 1 : 0) << c.rx;
    if (c.label) {
      EXPECT_STREQ(text, c.label);
    }
  }
}

TEST(PenPresetShapes, BitmapNamesFollowTheItemState) {
  struct Case {
    int k, focusAction;
    unsigned state;
    int current;
    const char* name;
  } cases[] = {
      {0, 0, 0, 3, "p_pen1"},     {1, 0, 1, 3, "p_pen2__"},  {2, 0, 2, 3, "p_pen3___"},
      {3, 0, 0, 3, "p_pen4__"},   {4, 1, 0, 3, "p_pen5_"},   {0, 0, 16, 3, "p_pen1_"},
      {0, 0, 64, 3, "p_pen1_"},   {0, 0, 17, 3, "p_pen1"},   {3, 1, 2, 3, "p_pen4__"},
  };
  for (const Case& c : cases) {
    char name[16];
    PenShapeBitmapName(c.k, c.focusAction, c.state, c.current, name, sizeof(name));
    EXPECT_STREQ(name, c.name) << c.k << " " << c.state;
  }
}

}  // namespace
