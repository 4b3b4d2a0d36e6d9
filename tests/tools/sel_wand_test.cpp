// The magic wand: the fill of similar colour around the pressed pixel, the
// tolerance, adding with Shift, stopping with Esc, the bounded seed stack,
// and what a later rebuild of the selection keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_wand.h"
#include "tools/select/wand_fill.h"
#ifdef _WIN32
#include "tests/rig/address_hog.h"
#endif

namespace {

constexpr int kW = 30, kH = 12;

class SelWandTest : public SelFixture {
 protected:
  SelWandTest() : SelFixture(kW, kH) {}
  void SetUp() override { Tool(CMD_TOOL_WAND); }
  void Column(int x, Bgr colour) {
    for (int y = 0; y < kH; ++y) canvas.SetColor(0, x, y, colour);
  }
  void Click(ScriptPoint p, std::set<int> keys = {}) { Press({{p.x, p.y, kScriptLeft, keys}, {p.x, p.y, 0, keys}}); }
  std::vector<std::string> Rows(const std::string& row) { return std::vector<std::string>(kH, row); }
};

TEST_F(SelWandTest, AUniformCanvasIsSelectedWhole) {
  Click({5, 5});
  EXPECT_EQ(Mask(), Rows(std::string(kW, '.')));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindWand);
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{0, 0, kW - 1, kH - 1}));
}

TEST_F(SelWandTest, ANeighbourTwentyOffJoinsAndTwentyOneDoesNot) {
  Column(10, {255, 255, 235});  // 20 less red
  Column(20, {234, 255, 255});  // 21 less blue
  Click({2, 2});
  EXPECT_EQ(Mask(), Rows(std::string(20, '.') + std::string(10, '#')));
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{0, 0, 19, kH - 1}));
  // A press beyond the wall replaces the selection.
  Click({25, 2});
  EXPECT_EQ(Mask(), Rows(std::string(21, '#') + std::string(9, '.')));
}

TEST_F(SelWandTest, ShiftAddsToTheSelectionAndLeavesTheRest) {
  Column(20, {0, 0, 0});
  Click({25, 5});
  EXPECT_EQ(Mask(), Rows(std::string(21, '#') + std::string(9, '.')));
  Click({20, 5}, {kKeyShift});
  EXPECT_EQ(Mask(), Rows(std::string(20, '#') + std::string(10, '.')));
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{0, 0, kW - 1, kH - 1})) << "an added area: the whole canvas";
  // Without a mask Shift replaces: there is nothing to add to.
  SelNone(canvas.get());
  Click({20, 5}, {kKeyShift});
  EXPECT_EQ(Mask(), Rows(std::string(20, '#') + "." + std::string(9, '#')));
}

int g_stopAfter = 0;
bool StopAfterSomeLines() { return --g_stopAfter < 0; }

TEST_F(SelWandTest, EscStopsTheFillAndKeepsWhatItFound) {
  // Esc is looked at before each scan line: held from the press, nothing is
  // found.
  Click({5, 5}, {kKeyEscape});
  EXPECT_EQ(Mask(), Rows(std::string(kW, '#')));
  // Stopped after three scan lines: those lines are the area.
  struct Flat {
    static void Row(void*, int, int32_t* rgb) { std::fill(rgb, rgb + 3 * kW, 50); }
  };
  const WandSource flat{kW, kH, nullptr, Flat::Row};
  WandArea area;
  g_stopAfter = 3;
  ASSERT_EQ(WandFill(flat, 5, 5, 20, StopAfterSomeLines, &area), 1);
  int rows = 0;
  for (int y = 0; y < kH; ++y) rows += area.Marked(0, y) ? 1 : 0;
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.right, kW - 1);
}

TEST_F(SelWandTest, TooManyPendingSeedsLeaveTheSelectionAsItWas) {
  // One-pixel stripes that match, joined by a matching top row: every stripe
  // waits as a seed of its own.
  constexpr int kWide = 15004, kTall = 3;
  struct Stripes {
    static void Row(void* width, int y, int32_t* rgb) {
      for (int x = 0; x < *static_cast<int*>(width); ++x)
        for (int k = 0; k < 3; ++k) rgb[3 * x + k] = y == 0 || x % 2 == 0 ? 100 : 200;
    }
  };
  int wideWidth = kWide, fewerWidth = 14000;
  const WandSource stripes{kWide, kTall, &wideWidth, Stripes::Row};
  WandArea area;
  EXPECT_EQ(WandFill(stripes, 0, 0, 20, nullptr, &area), 0);
  EXPECT_GT(area.left, area.right) << "nothing is found";
  const WandSource fewer{fewerWidth, kTall, &fewerWidth, Stripes::Row};
  EXPECT_EQ(WandFill(fewer, 0, 0, 20, nullptr, &area), 1);
  EXPECT_TRUE(area.Marked(0, 2));
  EXPECT_FALSE(area.Marked(1, 2));
  // Through the tool the mask stays as it was.
  DocCanvas wide(kWide, kTall);
  for (int x = 1; x < kWide; x += 2)
    for (int y = 1; y < kTall; ++y) wide.SetColor(0, x, y, {0, 0, 0});
  SelMaskAlloc(wide.get(), 1);
  std::vector<uint8_t> row(kWide, 77);
  SelMaskWriteRow(wide.get(), 1, 0, kWide - 1, row.data());
  EXPECT_EQ(SelWandFill(wide.get(), 0, 0, 0), 0);
  SelMaskReadRow(wide.get(), 1, 0, kWide - 1, row.data());
  EXPECT_EQ(row[500], 77);
  SelMaskFree(wide.get());
}

#ifdef _WIN32
TEST_F(SelWandTest, TheVisitedBitsOfAWidePictureNeedNoLargeBlock) {
  // A picture 25,000 wide needs 19 MB of visited bits for 6,000 rows; no
  // free stretch of the address space is 16 MB long, as in a program that
  // has run for a while. A dark square is the area.
  constexpr int kWide = 25000, kTall = 6000;
  struct Square {
    static void Row(void*, int y, int32_t* rgb) {
      for (int x = 0; x < kWide; ++x)
        for (int k = 0; k < 3; ++k) rgb[3 * x + k] = x >= 100 && x < 110 && y >= 5000 && y < 5010 ? 10 : 200;
    }
  };
  const WandSource square{kWide, kTall, nullptr, Square::Row};
  WandArea area;
  AddressHog hog(16u << 20);
  ASSERT_EQ(WandFill(square, 105, 5005, 20, nullptr, &area), 1);
  EXPECT_EQ(area.left, 100);
  EXPECT_EQ(area.top, 5000);
  EXPECT_EQ(area.right, 109);
  EXPECT_EQ(area.bottom, 5009);
  EXPECT_TRUE(area.Marked(109, 5009));
  EXPECT_FALSE(area.Marked(110, 5009));
}
#endif

// A canvas wide enough for the seeds to overflow, with stripes to fill.
class SelWandWideTest : public SelFixture {
 protected:
  static constexpr int kWide = 15004, kTall = 3;
  SelWandWideTest() : SelFixture(kWide, kTall) {}
  void SetUp() override {
    Tool(CMD_TOOL_WAND);
    for (int x = 1; x < kWide; x += 2)
      for (int y = 1; y < kTall; ++y) canvas.SetColor(0, x, y, {0, 0, 0});
  }
};

TEST_F(SelWandWideTest, AFillThatFailsKeepsTheCommittedSelection) {
  SelShape& working = Record(kSelWorking);
  working.kind = kSelKindRect;
  working.left = 10;
  working.top = 1;
  working.right = 20;
  working.bottom = 2;
  SelCommit(canvas.get(), 0);
  const std::vector<std::string> before = Mask();
  MessageLog log;
  Press({{0, 0, kScriptLeft, {}}, {0, 0, 0, {}}});
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindRect);
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{10, 1, 20, 2}));
  EXPECT_EQ(KindOf(kSelWorking), kSelKindRect);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{10, 1, 20, 2}));
  EXPECT_EQ(Mask(), before);
  EXPECT_TRUE(log.Messages().empty()) << "too many seeds is no lack of memory";
}

TEST_F(SelWandTest, ARebuildKeepsTheSelectionThePressMade) {
  Column(20, {0, 0, 0});
  Click({25, 5});
  const std::vector<std::string> pressed = Mask();
  // Before a command the canvas commits the wand shape again with the
  // cursor anywhere: the mask stays what the press selected, also after it
  // was softened.
  {
    ScriptedInput input(ScriptTimeline{{{2, 2, 0}}});
    SelCommit(canvas.get(), 0);
  }
  EXPECT_EQ(Mask(), pressed);
  std::vector<uint8_t> soft(kW, 128);
  SelMaskWriteRow(canvas.get(), 3, 0, kW - 1, soft.data());
  SelCommit(canvas.get(), 0);
  EXPECT_EQ(Mask(), pressed) << "the unsoftened mask comes back";
  // A Shift press adds to the selection itself, not to its softened mask.
  SelMaskWriteRow(canvas.get(), 3, 0, kW - 1, soft.data());
  Column(10, {0, 0, 0});
  Click({5, 5}, {kKeyShift});
  EXPECT_EQ(Mask(), Rows(std::string(10, '.') + std::string(11, '#') + std::string(9, '.')));
}

}  // namespace
