// The option pages' arithmetic: where the icon buttons stand, which
// selections the fill and stroke buttons serve, the range ramp and the
// captions of its layer and plane buttons.
#include <gtest/gtest.h>

#include <string>

#include "core/model/sel_records.h"
#include "frame/panels/option_pages_calc.h"

namespace {

// Tables of inputs and expected results are run through functions that take plain numbers and need
// no window. The tests share no state, so each can run alone.
TEST(IconPanels, ButtonsStandInRowsOrColumns) {
  // Buttons stand 22 pixels apart from an origin of 2, so index 6 lies at 2 + 6 * 22 = 134. A
  // gapAfter of 1 moves the buttons after index 1 on by one more place: index 2 goes from 46 to
  // 68. With -1 there is no gap.
  struct Case {
    int index, perLine;
    bool alongRow;
    int gapAfter;
    int x, y;
  } cases[] = {
      {0, 7, true, -1, 2, 2},   {6, 7, true, -1, 134, 2},  {7, 7, true, -1, 2, 24},  {13, 7, true, -1, 134, 24},
      {7, 7, false, -1, 24, 2}, {1, 5, true, 1, 24, 2},    {2, 5, true, 1, 68, 2},   {4, 5, false, 1, 2, 112},
  };
  for (const Case& c : cases) {
    const IconPos p = IconButtonPos(c.index, c.perLine, c.alongRow, c.gapAfter);
    EXPECT_EQ(p.x, c.x) << c.index << (c.alongRow ? " row" : " column");
    EXPECT_EQ(p.y, c.y) << c.index << (c.alongRow ? " row" : " column");
  }
}

TEST(IconPanels, FillAndStrokeFollowTheSelectionKind) {
  // Lines and polylines cannot be filled, and the none, mask and wand kinds cannot be stroked.
  struct Case {
    int kind;
    bool fill, stroke;
  } cases[] = {
      {kSelKindNone, true, false},    {kSelKindMask, true, false},    {kSelKindWand, true, false},
      {kSelKindRect, true, true},     {kSelKindEllipse, true, true},  {kSelKindPolygon, true, true},
      {kSelKindLine, false, true},    {kSelKindPolyline, false, true}, {kSelKindBezier, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelKindCanFill(c.kind), c.fill) << c.kind;
    EXPECT_EQ(SelKindCanStroke(c.kind), c.stroke) << c.kind;
  }
}

TEST(RangePage, RampMarksAndSteps) {
  EXPECT_EQ(RangeMarkX(255, 100), 99);
  EXPECT_EQ(RangeMarkX(20, 256), 20);
  EXPECT_EQ(RangeThresholdAt(99, 100), 255);
  EXPECT_EQ(RangeThresholdAt(-4, 100), 0);
  // On a ramp one pixel wide, width minus one is zero, yet an answer must still come.
  EXPECT_EQ(RangeThresholdAt(3, 1), 255);
  EXPECT_EQ(RangeStepToward(20, 200), 21);
  EXPECT_EQ(RangeStepToward(20, 3), 19);
  // At the target the value stays, so repeated steps come to rest.
  EXPECT_EQ(RangeStepToward(255, 255), 255);
}

TEST(RangePage, CaptionsNameTheChoice) {
  // Negative layers need no name, and their plane caption repeats the layer's whatever the plane.
  // For real layers, alpha numbers start at plane 2, so plane 4 reads アルファ3.
  struct Case {
    int layer, plane;
    const char* name;
    const char* layerCaption;
    const char* planeCaption;
  } cases[] = {
      {-2, 0, nullptr, "見たまま", "見たまま"},
      {-1, 3, nullptr, "カレント", "カレント"},
      {2, 0, "レイヤー2", "レイヤー2", "画像"},
      {2, 1, "レイヤー2", "レイヤー2", "透明色"},
      {0, 4, "ベースレイヤー", "ベースレイヤー", "アルファ3"},
  };
  for (const Case& c : cases) {
    char text[64];
    RangeLayerCaption(c.layer, c.name, text, sizeof(text));
    EXPECT_EQ(std::string(text), c.layerCaption);
    RangePlaneCaption(c.layer, c.plane, text, sizeof(text));
    EXPECT_EQ(std::string(text), c.planeCaption);
  }
}

}  // namespace
