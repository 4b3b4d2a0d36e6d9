// The ellipse and the line tools: the ellipse's mask, its drags and its
// bezier path; the line's drawing order, its 15-degree snap, its end-point
// drag that does not commit and its bezier path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_ellipse.h"
#include "tools/select/sel_line.h"
#include "tools/select/sel_manager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr int kW = 60, kH = 40;

class SelShapesTest : public SelFixture {
 protected:
  SelShapesTest() : SelFixture(kW, kH) {}
  void Ellipse(int kind, int l, int t, int r, int b) {
    SelShape& s = Record(kSelWorking);
    s.kind = kind;
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    s.count = 0;
    SelCommit(canvas.get(), 1);
  }
  // The selected columns of a mask row, "first..last", or "" when none.
  std::string Span(int y) {
    const std::string row = Mask()[y];
    const size_t first = row.find('.'), last = row.rfind('.');
    if (first == std::string::npos) return "";
    return std::to_string(first) + ".." + std::to_string(last);
  }
  void Drag(ScriptPoint from, ScriptPoint to, std::set<int> keys = {}) {
    Press({{from.x, from.y, kScriptLeft, keys}, {to.x, to.y, kScriptLeft, keys}, {to.x, to.y, 0, keys}});
  }
};

TEST_F(SelShapesTest, EllipseMasksFollowTheMidpointCircle) {
  struct Case {
    SelBox box;
    std::vector<std::pair<int, std::string>> rows;
  } cases[] = {
      // 11 by 11: centre (5, 5), R = 5.
      {{0, 0, 10, 10}, {{0, "3..7"}, {10, "3..7"}, {1, "2..8"}, {9, "2..8"}, {2, "1..9"}, {8, "1..9"}, {3, "0..10"},
                        {7, "0..10"}, {11, ""}}},
      // 10 by 10: centre (4, 4), R = 5; row -1 is clipped.
      {{0, 0, 9, 9}, {{0, "1..7"}, {9, "2..6"}, {1, "0..8"}, {2, "0..9"}, {6, "0..9"}, {7, "0..8"}, {10, ""}}},
      // 40 by 10: rows 4 + y / 4 and 4 - y / 4, each at its widest span.
      {{0, 0, 39, 9}, {{4, "0..39"}, {0, "7..31"}, {9, "15..23"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Ellipse(kSelKindEllipse, c.box.l, c.box.t, c.box.r, c.box.b);
    for (const auto& row : c.rows) EXPECT_EQ(Span(row.first), row.second) << "row " << row.first;
    // Column 9 of the 10 by 10 box is reached only in rows 2 to 6.
    if (c.box.r == 9 && c.box.b == 9) {
      for (int y = 0; y < 10; ++y) EXPECT_EQ(Mask()[y][9] == '.', y >= 2 && y <= 6) << y;
    }
  }
}

TEST_F(SelShapesTest, DrawingResizingAndMovingAnEllipse) {
  for (int tool : {CMD_TOOL_ELLIPSE, CMD_TOOL_GRAD_ELLIPSE}) {
    Tool(tool);
    Drag({40, 30}, {10, 5});
    EXPECT_EQ(KindOf(kSelCommitted), tool) << "the kind is the tool's";
    EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{10, 5, 40, 30}));
    EXPECT_EQ(Mask()[17][25], '.');
    EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  }
  // A box under 3 pixels selects nothing.
  Drag({50, 10}, {51, 30});
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindNone);
  EXPECT_EQ(canvas->selMask, nullptr);
  // With Shift a circle; near the top it reaches above row 0 and is clipped.
  Tool(CMD_TOOL_ELLIPSE);
  Drag({20, 4}, {40, 0}, {kKeyShift});
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{20, -16, 40, 4}));
  EXPECT_EQ(Span(0), "22..38") << "the circle of radius 10 about (30, -6), 6 rows down";
  // The edge midpoint resizes, and the corner.
  Drag({10, 10}, {50, 30});
  Drag({30, 10}, {30, 2});
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{10, 2, 50, 30}));
  Drag({50, 30}, {55, 20});
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{10, 2, 55, 20}));
  // A move keeps 10 pixels on the canvas.
  Drag({30, 11}, {200, 11});
  EXPECT_EQ(BoxOf(kSelCommitted).l, kW - 10);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelShapesTest, TheEllipseHoverKnowsOnlyItsCorners) {
  Ellipse(kSelKindEllipse, 10, 10, 40, 30);
  struct Case {
    ScriptPoint at;
    const char* name;
  } cases[] = {{{10, 10}, "posmove"}, {{42, 32}, "posmove"}, {{25, 10}, ""}, {{25, 20}, "move"}, {{5, 5}, ""}};
  for (const Case& c : cases) {
    ScriptedInput input(ScriptTimeline{{{c.at.x, c.at.y, 0}}});
    char name[256] = "";
    SelCircleHover(canvas.get(), name);
    EXPECT_STREQ(name, c.name) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SelShapesTest, AnEllipseBecomesAFourNodeBezierPath) {
  Ellipse(kSelKindEllipse, 0, 0, 50, 30);
  ASSERT_EQ(SelCircleToBezie(canvas.get()), 1);
  EXPECT_EQ(g_SelMgr.nodeCount, 4);
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindBezier);
  // Bottom, right, top, left; controls at kappa times the radii.
  EXPECT_EQ(g_SelMgr.nodes[0].x, 25);
  EXPECT_EQ(g_SelMgr.nodes[0].y, 30);
  EXPECT_EQ(g_SelMgr.nodes[0].afterX, 38) << "25 + 25 * 0.5523";
  EXPECT_EQ(g_SelMgr.nodes[1].x, 50);
  EXPECT_EQ(g_SelMgr.nodes[1].y, 15);
  EXPECT_EQ(g_SelMgr.nodes[2].y, 0);
  EXPECT_EQ(g_SelMgr.nodes[3].x, 0);
  const std::vector<std::string> mask = Mask();
  EXPECT_EQ(mask[15][25], '.');
  EXPECT_EQ(mask[1][2], '#');
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelShapesTest, AFifteenDegreeSnapTurnsTowardZero) {
  struct Case {
    double degrees;
    int snapped;
  } cases[] = {{44, 30}, {14, 0}, {16, 15}, {-16, -15}, {89, 75}, {91, 90}, {-179, -165}};
  for (const Case& c : cases) {
    const double a = c.degrees * kPi / 180;
    int x1 = static_cast<int>(std::lround(100 * std::cos(a))), y1 = static_cast<int>(std::lround(100 * std::sin(a)));
    SelLineSnap15(0, 0, &x1, &y1);
    EXPECT_NEAR(std::atan2(y1, x1) * 180 / kPi, c.snapped, 1.0) << c.degrees;
    EXPECT_NEAR(std::hypot(x1, y1), 99, 2.0) << "the length stays, both ends truncated";
  }
}

TEST_F(SelShapesTest, ALineKeepsItsDirectionAndSelectsEverything) {
  Tool(CMD_TOOL_LINE);
  Drag({-5, 10}, {100, 30});
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindLine);
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{0, 10, kW - 1, 30})) << "the start raised to 0, the end held at width - 1";
  EXPECT_EQ(Mask(), std::vector<std::string>(kH, std::string(kW, '.')));
  Drag({50, 35}, {5, 2});
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{50, 35, 5, 2})) << "drawn from bottom right, kept so";
  // With Shift the end snaps to 15 degrees.
  SelNone(canvas.get());
  Drag({10, 10}, {40, 37}, {kKeyShift});
  const SelBox snapped = BoxOf(kSelCommitted);
  EXPECT_NEAR(std::atan2(snapped.b - snapped.t, snapped.r - snapped.l) * 180 / kPi, 30, 1.5);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelShapesTest, DraggingAnEndPointChangesTheShapeButNotTheSelection) {
  Tool(CMD_TOOL_LINE);
  Drag({10, 10}, {40, 30});
  Drag({40, 30}, {55, 5});
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{10, 10, 55, 5}));
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{10, 10, 40, 30})) << "not committed";
  // A press inside its box moves the whole line, off the canvas too.
  Drag({33, 8}, {13, 8});
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{-10, 10, 35, 5}));
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  // Hover: the ends, and the box around the line.
  struct Case {
    ScriptPoint at;
    const char* name;
  } cases[] = {{{-8, 12}, "posmove"}, {{35, 5}, "posmove"}, {{12, 8}, "move"}, {{12, 20}, ""}};
  for (const Case& c : cases) {
    ScriptedInput input(ScriptTimeline{{{c.at.x, c.at.y, 0}}});
    char name[256] = "";
    SelLineHover(canvas.get(), name);
    EXPECT_STREQ(name, c.name) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SelShapesTest, ALineBecomesABezierPath) {
  struct Case {
    SelBox line;
    int closed, nodes;
  } cases[] = {{{0, 0, 30, 0}, 0, 2}, {{10, 10, 15, 15}, 1, 1}};
  for (const Case& c : cases) {
    SelShape& s = Record(kSelWorking);
    s.kind = kSelKindLine;
    s.left = c.line.l;
    s.top = c.line.t;
    s.right = c.line.r;
    s.bottom = c.line.b;
    SelCommit(canvas.get(), 1);
    ASSERT_EQ(SelLineToBezie(canvas.get()), 1);
    EXPECT_EQ(g_SelMgr.closed, c.closed) << "ends within 8 pixels close the path";
    EXPECT_EQ(g_SelMgr.nodeCount, c.nodes);
    EXPECT_EQ(KindOf(kSelCommitted), kSelKindBezier);
  }
  // The straight line's controls lie at a third and two thirds.
  SelShape& s = Record(kSelWorking);
  s.kind = kSelKindLine;
  s.left = 0;
  s.top = 0;
  s.right = 30;
  s.bottom = 0;
  SelLineToBezie(canvas.get());
  EXPECT_EQ(g_SelMgr.nodes[0].afterX, 10);
  EXPECT_EQ(g_SelMgr.nodes[0].beforeX, 20);
}

}  // namespace
