// The main tool bar's logic without windows: finding a command's button,
// the layout of shown and hidden buttons, the grey rules while a canvas is
// active, the bitmap names of the four states, the tooltip label of a menu
// text and where a tooltip lands on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/bars/screen_tip_calc.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/settings/settings_env.h"

namespace {

TEST(ToolBarTable, FindsEachCommandAndNeverASeparator) {
  const struct {
    int command, index;
  } cases[] = {
      {10002, 0}, {10003, 1}, {10019, 2}, {10004, 3}, {10016, 4}, {10005, 5}, {14010, 7}, {14012, 8},
      {14000, 9}, {14001, 10}, {14013, 11}, {11014, 13}, {11015, 14},
      {-1, -1}, {-2, -1}, {kToolBarEnd, -1}, {0, -1}, {22000, -1}, {20014, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolBarFindCommand(c.command), c.index) << c.command;
  EXPECT_EQ(kToolBarTable[kToolBarButtons].command, kToolBarEnd);
}

TEST(ToolBarTable, LayoutSkipsSeparatorsAndHiddenButtons) {
  struct Case {
    const char* name;
    int hidden[3];  // entries hidden, -1 = none
    int x[kToolBarButtons];  // -1 = no size
  };
  const Case cases[] = {
      {"all shown", {-1, -1, -1}, {2, 30, 58, 86, 114, 142, -1, 178, 206, 234, 262, 290, -1, 326, 354, -1}},
      {"save and zoom out hidden", {3, 14, -1}, {2, 30, 58, -1, 86, 114, -1, 150, 178, 206, 234, 262, -1, 298, -1, -1}},
      {"first hidden", {0, -1, -1}, {-1, 2, 30, 58, 86, 114, -1, 150, 178, 206, 234, 262, -1, 298, 326, -1}},
  };
  for (const Case& c : cases) {
    int32_t shown[kToolBarEntryCount + 1];
    for (int i = 0; i < kToolBarEntryCount; ++i) shown[i] = 1;
    shown[kToolBarEntryCount] = -1;
    for (int h : c.hidden)
      if (h >= 0) shown[h] = 0;
    ToolBarSlot slots[kToolBarButtons];
    ToolBarLayout(shown, slots);
    for (int i = 0; i < kToolBarButtons; ++i) {
      if (c.x[i] < 0) {
        EXPECT_EQ(slots[i].width, 0) << c.name << " " << i;
        EXPECT_EQ(slots[i].height, 0) << c.name << " " << i;
      } else {
        EXPECT_EQ(slots[i].x, c.x[i]) << c.name << " " << i;
        EXPECT_EQ(slots[i].y, 2) << c.name << " " << i;
        EXPECT_EQ(slots[i].width, 28) << c.name << " " << i;
        EXPECT_EQ(slots[i].height, 28) << c.name << " " << i;
      }
    }
  }
}

TEST(ToolBarTable, GreyRulesWhileACanvasIsActive) {
  struct Case {
    int command;
    ToolBarCanvasState state;  // clip, usable, undo, redo, zoom
    int grey;
  };
  const Case cases[] = {
      {14001, {0, 1, 1, 1, 100}, 1},  // paste without a bitmap on the clipboard
      {14001, {1, 1, 1, 1, 100}, 0},
      {14001, {0, 0, 1, 1, 100}, 1},  // the clipboard counts also for a closing canvas
      {14010, {1, 1, 0, 1, 100}, 1},
      {14010, {1, 1, 1, 1, 100}, 0},
      {14012, {1, 1, 1, 0, 100}, 1},
      {14012, {1, 1, 1, 1, 100}, 0},
      {14012, {1, 0, 0, 0, 100}, 0},  // a closing canvas decides nothing
      {11015, {1, 1, 1, 1, 10}, 1},
      {11015, {1, 1, 1, 1, 10.5}, 0},
      {11015, {1, 1, 1, 1, 5}, 1},
      {11014, {1, 1, 1, 1, 1000}, 1},
      {11014, {1, 1, 1, 1, 999.9}, 0},
      {11014, {1, 1, 1, 1, 10}, 0},
      {11015, {1, 1, 1, 1, 1000}, 0},
      {11014, {1, 0, 1, 1, 1000}, 0},
      {10004, {0, 1, 0, 0, 1000}, 0},  // everything else is available
      {14000, {0, 1, 0, 0, 10}, 0},
      {14013, {0, 0, 0, 0, 10}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolBarGreyWithCanvas(c.command, c.state), c.grey) << c.command << " zoom " << c.state.zoom;
}

TEST(ToolBarTable, BitmapNameOfEachState) {
  const struct {
    int grey, pressed, hot;
    const char* name;
  } cases[] = {
      {0, 0, 0, "tb_new"}, {0, 0, 1, "tb_new_"}, {0, 1, 0, "tb_new__"},
      {0, 1, 1, "tb_new__"}, {1, 0, 0, "tb_new___"}, {1, 1, 1, "tb_new___"},
  };
  for (const auto& c : cases) {
    char name[32];
    ToolBarBitmapName("tb_new", c.grey, c.pressed, c.hot, name, sizeof(name));
    EXPECT_STREQ(name, c.name) << c.grey << c.pressed << c.hot;
  }
  char small[8];
  ToolBarBitmapName("tb_catalog", 1, 0, 0, small, sizeof(small));
  EXPECT_STREQ(small, "tb_cata");
}

TEST(ToolBarTable, MenuLabel) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"新規作成(&N)...\tCtrl+N", "新規作成"},
      {"元に戻す(&U)\tCtrl+Z", "元に戻す"},
      {"ファイル一覧(&L)...", "ファイル一覧"},
      {"拡大(&I)\tCtrl+T", "拡大"},
      {"&Open", "Open"},
      {"Save &As...", "Save As"},
      {"(&", "("},             // not a mnemonic: no closing bracket
      {"a(&b", "a(b"},
      {"x(&表)y", "x"},         // a double-byte mnemonic
      {"x(&ab)", "x(ab)"},     // two characters are no mnemonic
      {"表..", "表.."},
      {"", ""},
      // A trail byte of 0x5C ("\\") and a lead byte cut from its trail byte.
      {"\x95\x5C\x8E\xA6", "\x95\x5C\x8E\xA6"},
      {"ab\x95", "ab\x95"},
  };
  for (const auto& c : cases) {
    char label[64];
    ToolBarMenuLabel(c.text, label, sizeof(label));
    EXPECT_STREQ(label, c.label) << c.text;
  }
  char label[8] = "junk";
  ToolBarMenuLabel(nullptr, label, sizeof(label));
  EXPECT_STREQ(label, "");
  // A short buffer never splits a double-byte character.
  char small[4];
  ToolBarMenuLabel("a新規", small, sizeof(small));
  EXPECT_STREQ(small, "a新");
  char tiny[3];
  ToolBarMenuLabel("a新規", tiny, sizeof(tiny));
  EXPECT_STREQ(tiny, "a");
}

TEST(ScreenTipCalc, PlacementStaysOnTheScreen) {
  struct Case {
    const char* name;
    int px, py, tw, th;
    ScreenTipBox box;
  };
  const Case cases[] = {
      {"inside", 100, 50, 60, 12, {100, 50, 79, 19}},
      {"left of the screen", -30, -5, 60, 12, {0, 0, 79, 19}},
      {"past the right edge", 780, 50, 60, 12, {800 - 79, 50, 79, 19}},
      {"ending at the right edge", 721, 50, 60, 12, {721, 50, 79, 19}},
      {"past the bottom", 10, 590, 60, 12, {10, 600 - 19, 79, 19}},
      {"past both", 900, 900, 60, 12, {800 - 79, 600 - 19, 79, 19}},
      {"wider and taller than the screen", 100, 50, 900, 700, {0, 0, 919, 707}},
  };
  for (const Case& c : cases) {
    ScreenTipBox b = ScreenTipPlace(c.px, c.py, c.tw, c.th, 800, 600);
    EXPECT_EQ(b.x, c.box.x) << c.name;
    EXPECT_EQ(b.y, c.box.y) << c.name;
    EXPECT_EQ(b.width, c.box.width) << c.name;
    EXPECT_EQ(b.height, c.box.height) << c.name;
  }
}

TEST(ScreenTipCalc, SaveAreaGrowsForALargerTooltip) {
  struct Case {
    int haveW, haveH, w, h;
    int grows, needW, needH;
  };
  const Case cases[] = {
      {384, 64, 100, 20, 0, 384, 64},
      {384, 64, 384, 64, 0, 384, 64},
      {384, 64, 385, 20, 1, 385, 64},
      {384, 64, 100, 65, 1, 384, 65},
      {500, 64, 400, 80, 1, 500, 80},  // never shrinks
      {0, 0, 10, 10, 1, 384, 64},      // none yet: the start size
  };
  for (const Case& c : cases) {
    int needW = 0, needH = 0;
    EXPECT_EQ(ScreenTipSaveNeeds(c.haveW, c.haveH, c.w, c.h, &needW, &needH), c.grows) << c.w << "x" << c.h;
    EXPECT_EQ(needW, c.needW) << c.w << "x" << c.h;
    EXPECT_EQ(needH, c.needH) << c.w << "x" << c.h;
  }
}

}  // namespace
