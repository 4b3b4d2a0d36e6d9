// The bezier tool, driven by a scripted mouse: placing nodes, closing and
// dropping paths, the drags of anchors, handles and segments, the move of
// the whole path, the node and segment menus and the hover cursors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"

namespace {

constexpr int kW = 160, kH = 120;

bool Same(const BezieNode& a, const BezieNode& b) { return std::memcmp(&a, &b, sizeof(BezieNode)) == 0; }

class SelBezierTest : public SelFixture {
 protected:
  SelBezierTest() : SelFixture(kW, kH) {}
  void SetUp() override { Tool(CMD_TOOL_BEZIER); }
  // A click: pressed and released at a point.
  void Click(ScriptPoint p, std::set<int> keys = {}) { Press({{p.x, p.y, kScriptLeft, keys}, {p.x, p.y, 0, keys}}); }
  // A press at a point dragged to another and released there.
  void Drag(ScriptPoint from, ScriptPoint to, std::set<int> keys = {}) {
    Press({{from.x, from.y, kScriptLeft, keys}, {to.x, to.y, kScriptLeft, keys}, {to.x, to.y, 0, keys}});
  }
  BezieNode& Node(int i) { return g_SelMgr.nodes[i]; }
  // A finished, committed path.
  void Finished(std::vector<BezieNode> nodes, int closed, int selected = -1) {
    std::memcpy(g_SelMgr.nodes, nodes.data(), sizeof(BezieNode) * nodes.size());
    g_SelMgr.nodeCount = static_cast<int>(nodes.size());
    g_SelMgr.closed = closed;
    g_SelMgr.inProgress = 0;
    g_SelMgr.selectedNode = selected;
    Record(kSelWorking).kind = kSelKindBezier;
    BezieFlatten(canvas.get(), closed, 0, 0);
    SelCommit(canvas.get(), 1);
  }
  // The triangle (20, 20), (80, 20), (80, 80) with straight sides.
  void Triangle() {
    Finished({{20, 20, 40, 20, 60, 20}, {80, 20, 80, 40, 80, 60}, {80, 80, 60, 60, 40, 40}}, 1);
  }
  char MaskAt(int x, int y) { return Mask()[y][x]; }
};

TEST_F(SelBezierTest, ClicksPlaceNodesAndTheRightButtonClosesAndCommits) {
  Click({20, 20});
  EXPECT_EQ(g_SelMgr.inProgress, 1);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindBezier);
  Click({80, 20});
  Click({80, 80});
  EXPECT_EQ(g_SelMgr.nodeCount, 3);
  EXPECT_EQ(canvas->selMask, nullptr) << "nothing is committed while the path is built";
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  EXPECT_EQ(RightClick({20, 80}), 1);
  EXPECT_EQ(g_SelMgr.inProgress, 0);
  EXPECT_EQ(g_SelMgr.closed, 1);
  ASSERT_EQ(g_SelMgr.nodeCount, 3);
  // The click is the control before node 0 on the closing segment, which
  // bends toward it.
  EXPECT_EQ(Node(2).beforeX, 20);
  EXPECT_EQ(Node(2).beforeY, 80);
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindBezier);
  EXPECT_EQ(MaskAt(60, 30), '.');
  EXPECT_EQ(MaskAt(50, 68), '.') << "inside the bend of the closing segment";
  EXPECT_EQ(MaskAt(140, 100), '#');
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelBezierTest, APathOfTwoPlacedNodesIsDropped) {
  Click({20, 20});
  Click({80, 20});
  EXPECT_EQ(RightClick({50, 60}), 1);
  EXPECT_EQ(g_SelMgr.nodeCount, 0);
  EXPECT_EQ(g_SelMgr.inProgress, 0);
  EXPECT_EQ(canvas->selMask, nullptr);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelBezierTest, DraggingFromANewAnchorPullsASmoothTangentAndAltDragsTheLastHandleAgain) {
  Drag({30, 30}, {40, 34});
  EXPECT_TRUE(Same(Node(0), (BezieNode{30, 30, 40, 34, 20, 26})));
  Drag({90, 30}, {90, 50});
  ASSERT_EQ(g_SelMgr.nodeCount, 2);
  EXPECT_EQ(Node(1).afterY, 50);
  EXPECT_EQ(Node(0).beforeX, 90) << "the control before node 1 mirrors the drag";
  EXPECT_EQ(Node(0).beforeY, 10);
  // Alt: no new node; node 1's outgoing handle starts on its anchor and
  // follows the drag.
  Drag({120, 100}, {110, 60}, {kKeyAlt});
  EXPECT_EQ(g_SelMgr.nodeCount, 2);
  EXPECT_EQ(g_SelMgr.inProgress, 2);
  EXPECT_EQ(Node(1).afterX, 110);
  EXPECT_EQ(Node(1).afterY, 60);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelBezierTest, AnAnchorDragCarriesItsHandlesUnlessShiftIsHeld) {
  struct Case {
    std::set<int> keys;
    int afterX, beforeX;  // node 1's control after and node 0's control before it
  } cases[] = {{{}, 90, 70}, {{kKeyShift}, 80, 60}};
  for (const Case& c : cases) {
    Triangle();
    Drag({80, 20}, {90, 30}, c.keys);
    EXPECT_EQ(Node(1).x, 90);
    EXPECT_EQ(Node(1).y, 30);
    EXPECT_EQ(Node(1).afterX, c.afterX);
    EXPECT_EQ(Node(0).beforeX, c.beforeX);
    EXPECT_EQ(g_SelMgr.selectedNode, 1) << "the dragged anchor stays selected";
    EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  }
  // The anchor stays on the canvas.
  Drag({90, 30}, {500, -40});
  EXPECT_EQ(Node(1).x, kW - 1);
  EXPECT_EQ(Node(1).y, 0);
}

TEST_F(SelBezierTest, AHandleDragWithAltKeepsTheOppositeHandleInLine) {
  const std::vector<BezieNode> path = {{20, 20, 30, 20, 60, 20}, {80, 20, 100, 20, 80, 60}, {80, 80, 60, 60, 40, 40}};
  struct Case {
    std::set<int> keys;
    int beforeX, beforeY;  // node 0's control before node 1
  } cases[] = {{{}, 60, 20}, {{kKeyAlt}, 65, 5}};
  for (const Case& c : cases) {
    Finished(path, 1, 1);
    Drag({100, 20}, {100, 40}, c.keys);
    EXPECT_EQ(Node(1).afterX, 100);
    EXPECT_EQ(Node(1).afterY, 40);
    // Pointing away from (100, 40) through (80, 20) at the length 20.
    EXPECT_EQ(Node(0).beforeX, c.beforeX);
    EXPECT_EQ(Node(0).beforeY, c.beforeY);
    EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  }
}

TEST_F(SelBezierTest, ASegmentDragMovesBothItsControls) {
  Triangle();
  Drag({50, 20}, {50, 50});
  EXPECT_EQ(Node(0).afterY, 50);
  EXPECT_EQ(Node(0).beforeY, 50);
  EXPECT_EQ(Node(0).y, 20) << "the anchors stay";
  EXPECT_EQ(Node(1).y, 20);
  EXPECT_EQ(g_SelMgr.selectedNode, -1);
  // The top side bends down to y 42.5 in the middle: above it is outside.
  EXPECT_EQ(MaskAt(50, 30), '#');
  EXPECT_EQ(MaskAt(50, 46), '.');
}

TEST_F(SelBezierTest, AMovedPathKeepsTenPixelsOnTheCanvas) {
  Triangle();
  Drag({70, 40}, {80, 45});
  EXPECT_EQ(Node(0).x, 30);
  EXPECT_EQ(Node(0).afterX, 50) << "every coordinate moves";
  EXPECT_EQ(MaskAt(70, 30), '.');
  Drag({80, 45}, {1000, 45});
  EXPECT_EQ(Node(0).x, kW - 10) << "the anchors' left edge stops at width - 10";
  Drag({kW - 5, 45}, {-1000, -1000});
  EXPECT_EQ(Node(1).x, 10) << "the right edge stops at 10";
  EXPECT_EQ(Node(2).y, 10);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelBezierTest, TheNodeAndSegmentMenus) {
  Triangle();
  // A dismissed menu changes nothing.
  s_popupChoice = 0;
  EXPECT_EQ(RightClick({80, 20}), 0);
  EXPECT_EQ(g_SelMgr.nodeCount, 3);
  // On an anchor of a path of three nodes: deleted.
  s_popupChoice = CMD_POINT_MENU_DELETE;
  EXPECT_EQ(RightClick({81, 21}), 1);
  EXPECT_EQ(s_popups.back().first, kPopupBeziePeg);
  ASSERT_EQ(g_SelMgr.nodeCount, 2);
  EXPECT_EQ(Node(1).x, 80);
  EXPECT_EQ(Node(1).y, 80);
  // Two nodes left: no node menu; on the segment the segment menu inserts.
  s_popups.clear();
  s_popupChoice = CMD_POINT_MENU_ADD;
  EXPECT_EQ(RightClick({50, 50}), 1);
  ASSERT_EQ(s_popups.size(), 1u);
  EXPECT_EQ(s_popups[0].first, kPopupBezieLine);
  EXPECT_EQ(g_SelMgr.nodeCount, 3);
  EXPECT_EQ(Node(1).x, 80) << "the node goes in after the segment's start";
  EXPECT_NEAR(Node(2).x, 50, 2);
  EXPECT_NEAR(Node(2).y, 50, 2);
  // Away from the path no menu opens.
  s_popups.clear();
  EXPECT_EQ(RightClick({150, 10}), 0);
  EXPECT_TRUE(s_popups.empty());
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelBezierTest, HoverCursorsOverAFinishedPath) {
  Triangle();
  g_SelMgr.selectedNode = 1;
  struct Case {
    ScriptPoint at;
    const char* name;
  } cases[] = {{{20, 21}, "posmove2"}, {{80, 42}, "posmove2"}, {{50, 22}, "posmove"},
               {{70, 35}, "move"},     {{10, 100}, ""}};
  for (const Case& c : cases) {
    ScriptedInput input(ScriptTimeline{{{c.at.x, c.at.y, 0}}});
    char name[256] = "";
    SelBezieHover(canvas.get(), name);
    EXPECT_STREQ(name, c.name) << c.at.x << "," << c.at.y;
  }
  // While a path is built there is no hover cursor.
  g_SelMgr.inProgress = 3;
  ScriptedInput input(ScriptTimeline{{{20, 20, 0}}});
  char name[256] = "";
  SelBezieHover(canvas.get(), name);
  EXPECT_STREQ(name, "");
}

}  // namespace
