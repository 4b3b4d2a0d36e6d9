// The rectangle tool, driven by a scripted mouse on a canvas without
// windows: new rectangles, resizing by the handles, moving, the hover
// cursors and the reach of the area menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tools/select/sel_box.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"

namespace {

constexpr int kW = 80, kH = 70;
constexpr int kShift = 0x10;

struct Box {
  int l, t, r, b;
  bool operator==(const Box& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.l << ", " << b.t << ", " << b.r << ", " << b.b << ")";
}

class SelBoxTest : public ::testing::Test {
 protected:
  SelBoxTest() : canvas(kW, kH) {}
  void SetUp() override {
    savedTool = g_AppState.paint.ToolId;
    g_AppState.paint.ToolId = CMD_TOOL_RECT;
  }
  void TearDown() override {
    SelMaskFree(canvas.get());
    g_AppState.paint.ToolId = savedTool;
    g_AppState.savedCursor = nullptr;
    g_AppState.toolCursorName[0] = 0;
  }
  // A press with the tool: the points the loops read, the press first.
  void Drag(std::vector<ScriptPoint> points, std::set<int> keys = {}) {
    ScriptedInput input(std::move(points), 0x01, std::move(keys));
    EXPECT_EQ(SelMouseDown(canvas.get()), 1);
  }
  // Press, drag and release: the press is read by every try of the tool
  // (resize, move, new rectangle) before the drag.
  void DragNew(ScriptPoint from, ScriptPoint to, std::set<int> keys = {}) {
    const int reads = canvas->selShapes[kSelWorking].kind == kSelKindRect ? 3 : 1;
    std::vector<ScriptPoint> points(static_cast<size_t>(reads), from);
    points.push_back(to);
    Drag(points, std::move(keys));
  }
  Box Committed() {
    const SelShape& s = canvas->selShapes[kSelCommitted];
    return {s.left, s.top, s.right, s.bottom};
  }
  int Kind() { return canvas->selShapes[kSelCommitted].kind; }
  DocCanvas canvas;
  RecordingHost host;
  int32_t savedTool = 0;
};

TEST_F(SelBoxTest, NewRectanglesAreOrderedAndKeptInsideTheCanvas) {
  struct Case {
    ScriptPoint from, to;
    std::set<int> keys;
    int kind;
    Box box;
  } cases[] = {
      {{50, 60}, {10, 20}, {}, kSelKindRect, {10, 20, 50, 60}},
      {{10, 10}, {40, 5}, {kShift}, kSelKindRect, {10, 0, 40, 10}},  // the square's corner (40, -20) clamped
      {{-5, 30}, {200, 300}, {}, kSelKindRect, {0, 30, kW - 1, kH - 1}},
      {{10, 10}, {11, 40}, {}, kSelKindNone, {0, 0, kW - 1, kH - 1}},  // 2 pixels wide: no selection
      {{10, 10}, {10, 10}, {}, kSelKindNone, {0, 0, kW - 1, kH - 1}},  // a click
  };
  for (const Case& c : cases) {
    SelNone(canvas.get());
    DragNew(c.from, c.to, c.keys);
    EXPECT_EQ(Kind(), c.kind) << c.box;
    EXPECT_EQ(Committed(), c.box);
    if (c.kind == kSelKindNone) EXPECT_EQ(canvas->selMask, nullptr);
  }
}

TEST_F(SelBoxTest, TheRectangleBecomesTheMask) {
  DragNew({5, 6}, {9, 8});
  std::vector<uint8_t> row(kW);
  for (int y = 0; y < kH; ++y) {
    SelMaskReadRow(canvas.get(), y, 0, kW - 1, row.data());
    for (int x = 0; x < kW; ++x) ASSERT_EQ(row[x], x >= 5 && x <= 9 && y >= 6 && y <= 8 ? 0 : 255) << x << "," << y;
  }
  EXPECT_EQ(canvas->selMaskStale, 1) << "feathered at the next command";
  // Each outline drawn during the drag was erased again.
  EXPECT_EQ(host.Boxes().size() % 2, 0u);
}

TEST_F(SelBoxTest, HandlesAreGrabbedWithinThreeViewPixels) {
  DragNew({20, 20}, {40, 40});
  // 3 pixels from the bottom-right corner: grabbed, dragged to (60, 50).
  Drag({{43, 43}, {60, 50}});
  EXPECT_EQ(Committed(), (Box{20, 20, 60, 50}));
  // An edge's midpoint moves only that edge.
  Drag({{40, 22}, {40, 10}});
  EXPECT_EQ(Committed(), (Box{20, 10, 60, 50}));
  // 4 pixels away from a corner: a new rectangle from there.
  Drag({{64, 54}, {64, 54}, {64, 54}, {70, 60}});
  EXPECT_EQ(Committed(), (Box{64, 54, 70, 60}));
}

TEST_F(SelBoxTest, TheMidpointWinsOverANearCorner) {
  DragNew({20, 20}, {24, 50});
  // The top midpoint (22, 20) and both top corners are within reach of
  // (22, 20); the midpoint is tested last and moves only the top edge.
  Drag({{22, 20}, {30, 10}});
  EXPECT_EQ(Committed(), (Box{20, 10, 24, 50}));
}

TEST_F(SelBoxTest, ShiftSquaresADraggedCornerOnTheFixedOne) {
  DragNew({20, 20}, {40, 30});
  Drag({{40, 30}, {50, 25}}, {kShift});
  EXPECT_EQ(Committed(), (Box{20, 20, 50, 50})) << "30 wide, so 30 down from the fixed corner";
}

TEST_F(SelBoxTest, AMovedRectangleKeepsTenPixelsOnTheCanvas) {
  DragNew({20, 20}, {40, 30});
  // The resize reads the press, then the move.
  Drag({{30, 25}, {30, 25}, {35, 28}});
  EXPECT_EQ(Committed(), (Box{25, 23, 45, 33}));
  Drag({{30, 25}, {30, 25}, {500, 25}});
  EXPECT_EQ(Committed().l, kW - 10);
  Drag({{kW - 5, 25}, {kW - 5, 25}, {-500, -500}});
  const SelShape& working = canvas->selShapes[kSelWorking];
  EXPECT_EQ((Box{working.left, working.top, working.right, working.bottom}), (Box{-10, 0, 10, 10}))
      << "right and bottom stop at 10";
  EXPECT_EQ(Committed(), (Box{0, 0, 10, 10})) << "the committed box lies on the canvas";
}

TEST_F(SelBoxTest, TheShapePaintModeOnlyHandsBackTheRectangle) {
  int l = -1, t = -1, r = -1, b = -1;
  {
    ScriptedInput input({{30, 40}, {12, 8}});
    EXPECT_EQ(SelBoxDown(canvas.get(), 0, &l, &t, &r, &b), 1);
  }
  EXPECT_EQ((Box{l, t, r, b}), (Box{12, 8, 30, 40}));
  EXPECT_EQ(Kind(), kSelKindNone);
  EXPECT_EQ(canvas->selMask, nullptr);
}

TEST_F(SelBoxTest, HoverCursorsAreSetOnceAndPutBack) {
  DragNew({20, 20}, {40, 40});
  struct Case {
    ScriptPoint at;
    const char* name;
  } cases[] = {{{20, 20}, "posmove"}, {{22, 22}, "posmove"}, {{30, 20}, "posmove"},
               {{30, 30}, "move"},    {{60, 60}, ""},        {{-10, -10}, ""}};
  for (const Case& c : cases) {
    ScriptedInput input({c.at});
    char name[256] = "";
    SelBoxHover(canvas.get(), name);
    EXPECT_STREQ(name, c.name) << c.at.x << "," << c.at.y;
  }
  // Over the same handle the cursor is not set again; off it, the one it
  // replaced comes back.
  const int balance = host.CursorBalance();
  for (ScriptPoint p : {ScriptPoint{20, 20}, ScriptPoint{21, 21}}) {
    ScriptedInput input({p});
    SelHover(canvas.get());
  }
  EXPECT_STREQ(g_AppState.toolCursorName, "posmove");
  EXPECT_EQ(host.CursorBalance(), balance + 1);
  {
    ScriptedInput input({{60, 60}});
    SelHover(canvas.get());
  }
  EXPECT_STREQ(g_AppState.toolCursorName, "");
  EXPECT_EQ(g_AppState.savedCursor, nullptr);
  EXPECT_EQ(host.CursorBalance(), balance);
}

TEST_F(SelBoxTest, TheAreaMenuReachesNinetyNinePixelsOutOfTheBox) {
  EXPECT_EQ(SelAreaReaches(canvas.get()), 0) << "no shape";
  DragNew({100 - 80, 20}, {40, 40});
  struct Case {
    ScriptPoint at;
    int reaches;
  } cases[] = {{{20 - 99, 30}, 1}, {{20 - 100, 30}, 0}, {{40 + 99, 40 + 99}, 1}, {{40 + 100, 30}, 0}, {{30, 40 + 100}, 0}};
  for (const Case& c : cases) {
    ScriptedInput input({c.at});
    EXPECT_EQ(SelAreaReaches(canvas.get()), c.reaches) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SelBoxTest, AStrokeHidesTheSelectionOutlineAndShowsItAgain) {
  DragNew({10, 10}, {20, 20});
  host.Clear();
  SelXorDraw(canvas.get(), 1);
  SelXorDraw(canvas.get(), 1);
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[0].left, 10);
  EXPECT_EQ(host.Boxes()[0].bottom, 20);
}

}  // namespace
