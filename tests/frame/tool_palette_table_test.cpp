// The tool palette's and the tool-options bar's logic without windows: the
// palette's layout for each group, group membership and the tab rule, the
// grey rule on mask planes, and the opacity bar's arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/bars/options_bar_calc.h"
#include "frame/bars/tool_palette_table.h"
#include "res/ids.h"

namespace {

// The shown buttons of a group as (command, y), in order.
std::vector<std::pair<int, int>> Shown(int group) {
  ToolBarSlot slots[kPaletteButtons];
  PaletteLayout(group, slots);
  std::vector<std::pair<int, int>> shown;
  for (int i = 0; i < kPaletteButtons; ++i) {
    if (slots[i].width == 0) continue;
    EXPECT_EQ(slots[i].x, 6) << i;
    EXPECT_EQ(slots[i].width, 26) << i;
    EXPECT_EQ(slots[i].height, 22) << i;
    shown.emplace_back(kPaletteTable[i].command, slots[i].y);
  }
  return shown;
}

TEST(ToolPaletteTable, EachGroupShowsItsButtonsWithOneGapPerRunOfSeparators) {
  struct Case {
    int group;
    std::vector<std::pair<int, int>> shown;
  };
  const Case cases[] = {
      {3,
       {{20014, 16}, {20521, 39}, {20005, 74}, {20029, 97}, {20022, 120}, {20021, 143}, {20518, 166}, {20519, 201},
        {21041, 236}}},
      {0,
       {{20014, 16}, {20521, 39}, {21060, 74}, {21061, 97}, {21059, 120}, {21062, 143}, {20520, 178}, {20001, 213},
        {20003, 236}, {20024, 259}, {20009, 282}, {20011, 305}}},
      {2, {{20014, 16}, {20521, 39}, {21055, 74}, {21063, 97}, {20001, 132}, {20003, 155}, {20024, 178}, {20009, 201},
           {20011, 224}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.group), c.shown) << "group " << c.group;
  // A group outside the four shows nothing.
  EXPECT_TRUE(Shown(4).empty());
  EXPECT_TRUE(Shown(-1).empty());
}

TEST(ToolPaletteTable, GroupsAndTheToolATabSwitchesTo) {
  for (int group = 0; group < kPaletteGroups; ++group) EXPECT_EQ(ToolBar2FirstOfGroup(group), CMD_TOOL_LAYER);
  EXPECT_EQ(ToolBar2FirstOfGroup(4), -1);
  struct Case {
    int command, group, in, tabTool;
  };
  const Case cases[] = {
      {CMD_TOOL_BRUSH, 3, 1, -1},
      {CMD_TOOL_BRUSH, 1, 0, CMD_TOOL_LAYER},  // paint to correction with the brush: layer select
      {CMD_TOOL_RECT, 0, 1, -1},               // the box tool is in the first three groups
      {CMD_TOOL_RECT, 2, 1, -1},
      {CMD_TOOL_RECT, 3, 0, CMD_TOOL_LAYER},
      {CMD_TOOL_CLONE, 1, 1, -1},
      {CMD_CRCT_DODGE, 0, 1, -1},
      {CMD_TOOL_LAYER, 2, 1, -1},
      {CMD_TOOL_PAINT_LINE, 3, 0, CMD_TOOL_LAYER},  // no button at all
      {-1, 0, 0, CMD_TOOL_LAYER},                   // a separator is no entry
      {CMD_TOOL_BRUSH, 7, 0, -1},                   // no such group: nothing to switch to
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolBar2InGroup(c.command, c.group), c.in) << c.command << " in " << c.group;
    EXPECT_EQ(PaletteTabTool(c.command, c.group), c.tabTool) << c.command << " tab " << c.group;
  }
  EXPECT_EQ(ToolBar2FindTool(CMD_TOOL_BEZIER), 38);
  EXPECT_EQ(kPaletteTable[38].tip, IDS_TIP_BEZIER);
  EXPECT_EQ(ToolBar2FindTool(-1), -1);
}

TEST(ToolPaletteTable, OnAMaskPlaneOnlyTheMaskToolsWork) {
  // The buttons that work on a mask plane, by command.
  const std::vector<int> onMask = {20014, 20521, 20005, 20029, 20022, 20021, 20518,
                                   20519, 21041, 20001, 20003, 20024, 20009, 20011};
  for (int i = 0; i < kPaletteButtons; ++i) {
    const int command = kPaletteTable[i].command;
    if (command == -1) continue;
    const bool maskTool = std::find(onMask.begin(), onMask.end(), command) != onMask.end();
    EXPECT_EQ(PaletteGrey(0, 0, i), 1) << command;               // no canvas: all grey
    EXPECT_EQ(PaletteRefusesClick(0, 0, i), 0) << command;       // ... but they still send
    EXPECT_EQ(PaletteGrey(1, 8, i), 0) << command;               // layer 1's colour plane
    EXPECT_EQ(PaletteGrey(1, 9, i), maskTool ? 0 : 1) << command;  // its alpha plane
    EXPECT_EQ(PaletteRefusesClick(1, 2, i), maskTool ? 0 : 1) << command;
  }
}

TEST(OptionsBarCalc, OpacityFromTheCursorAndItsNudge) {
  struct Case {
    int x, width, opacity;
  };
  const Case cases[] = {
      {0, 126, 0},    {125, 126, 255}, {63, 126, 128}, {-20, 126, 0},  // left of the bar
      {500, 126, 255},                                                 // right of it
      {0, 1, 0},      {3, 1, 255},     {0, 0, 0},      {-1, 0, 0},     // no width to divide by
  };
  for (const Case& c : cases) EXPECT_EQ(OpacityFromX(c.x, c.width), c.opacity) << c.x << " in " << c.width;
  EXPECT_EQ(OpacityNudge(100, 255), 101);
  EXPECT_EQ(OpacityNudge(100, 0), 99);
  EXPECT_EQ(OpacityNudge(100, 100), 100);
  EXPECT_EQ(OpacityRampLevel(0, 126), 0);
  EXPECT_EQ(OpacityRampLevel(125, 126), 255);
  EXPECT_EQ(OpacityRampLevel(0, 1), 0);
}

TEST(OptionsBarCalc, OpacityTextStandsOnTheSideAwayFromTheMarker) {
  struct Case {
    int opacity;
    const char* text;
    int atLeft, x, markerX;
  };
  const Case cases[] = {
      {255, "100 %", 1, 4, 126},
      {128, " 50 %", 0, 86, 63},  // 50 is not above 50
      {0, "  0 %", 0, 86, 0},
  };
  for (const Case& c : cases) {
    const OpacityLabel label = OpacityLabelFor(c.opacity, 126);
    EXPECT_STREQ(label.text, c.text) << c.opacity;
    EXPECT_EQ(label.atLeft, c.atLeft) << c.opacity;
    EXPECT_EQ(label.x, c.x) << c.opacity;
    EXPECT_EQ(label.y, 4) << c.opacity;
    EXPECT_EQ(OpacityMarkerX(c.opacity, 126), c.markerX) << c.opacity;
  }
}

}  // namespace
