// The tools of clicked vertices: the polygon with its vertex menu, drags and
// moves, and the open polyline and spline paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_pline.h"
#include "tools/select/sel_poly.h"

namespace {

// Plays scripted mouse steps to the polygon, polyline and spline tools and compares the outcome
// with exact vertex lists, boxes and mask rows. The helpers turn points into steps for the
// fixture's Press, Hover and RightClick; the tools leave their vertices in the working record and
// the finished selection in the committed one, and the tests read both. Steps within a test build
// on the shape the earlier ones left, so their order matters.
constexpr int kW = 160, kH = 120;

class SelPathsTest : public SelFixture {
 protected:
  SelPathsTest() : SelFixture(kW, kH) {}
  // A click with the current tool: pressed and released at a point.
  int32_t Click(ScriptPoint p) { return Press({{p.x, p.y, kScriptLeft}, {p.x, p.y, 0}}); }
  // The middle step reports the target with the button still held, so the tool sees movement
  // before the release at the same place.
  void Drag(ScriptPoint from, ScriptPoint to) {
    Press({{from.x, from.y, kScriptLeft}, {to.x, to.y, kScriptLeft}, {to.x, to.y, 0}});
  }
  // A polygon of tool 20004 clicked at the points and finished by the right
  // button at the last one.
  void Polygon(const std::vector<ScriptPoint>& points) {
    Tool(CMD_TOOL_POLYGON);
    // The last point is left to the right button: four points make three clicks and one right
    // click. The list must not be empty, since back() is taken below.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      Click(points[i]);
      Hover(points[i + 1]);
    }
    // A failed ASSERT leaves only this helper; the calling test runs on with an unfinished
    // polygon.
    ASSERT_EQ(RightClick(points.back()), 1);
  }
  // A press, clicks and the right button with an open-path tool.
  void OpenPath(int tool, ScriptPoint press, const std::vector<ScriptPoint>& clicks, ScriptPoint end) {
    Tool(tool);
    // The whole path goes into a single Press, unlike the polygon, whose clicks are separate
    // calls. The press gives the first vertex and each click one more; the right button ends the
    // path without adding its own point.
    std::vector<ScriptStep> steps = {{press.x, press.y, kScriptLeft}, {press.x, press.y, 0}};
    for (const ScriptPoint& c : clicks) {
      steps.push_back({c.x, c.y, 0});
      steps.push_back({c.x, c.y, kScriptLeft});
      steps.push_back({c.x, c.y, 0});
    }
    steps.push_back({end.x, end.y, 0});
    steps.push_back({end.x, end.y, kScriptRight});
    steps.push_back({end.x, end.y, 0});
    Press(std::move(steps));
  }
};

TEST_F(SelPathsTest, ThreeClicksAndTheRightButtonMakeAClosedPolygonOfFourVertices) {
  Polygon({{20, 20}, {100, 20}, {100, 100}, {20, 100}});
  // The closed list repeats its first vertex at the end, so four vertices are stored as five
  // points.
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{20, 20}, {100, 20}, {100, 100}, {20, 100}, {20, 20}}));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindPolygon);
  const std::vector<std::string> mask = Mask();
  // Mask rows are indexed y first: (60, 60) lies inside the square, and row 10 lies above its top
  // edge at 20.
  EXPECT_EQ(mask[60][60], '.');
  EXPECT_EQ(mask[10][60], '#');
  EXPECT_EQ(BoxOf(kSelCommitted), (SelBox{20, 20, 100, 100}));
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelPathsTest, TheVertexMenuAddsAndDeletesAndKeepsThePolygonClosed) {
  Polygon({{20, 20}, {100, 20}, {100, 100}, {20, 100}});
  // Four vertices: delete is offered.
  s_popupChoice = CMD_POINT_MENU_ADD;
  ASSERT_EQ(RightClick({100, 100}), 1);
  // The second value of a popup entry is the greyed command, 0 when none is greyed.
  EXPECT_EQ(s_popups.back(), (std::pair<int, int>{kPopupDraftPoly, 0}));
  // The new vertex goes in before the clicked one, 5 pixels right and down of it: (100, 100) gives
  // (105, 105).
  EXPECT_EQ(PointsOf(kSelWorking),
            (std::vector<SelPt>{{20, 20}, {100, 20}, {105, 105}, {100, 100}, {20, 100}, {20, 20}}));
  // On the first vertex (or the repeated last point) the polygon stays closed.
  ASSERT_EQ(RightClick({20, 20}), 1);
  std::vector<SelPt> points = PointsOf(kSelWorking);
  // Adding at the first vertex puts (25, 25) in front of (20, 20), so the repeated last point has
  // to change as well.
  EXPECT_EQ(points.front(), (SelPt{25, 25}));
  EXPECT_EQ(points.back(), points.front());
  s_popupChoice = CMD_POINT_MENU_DELETE;
  ASSERT_EQ(RightClick({25, 25}), 1);
  points = PointsOf(kSelWorking);
  EXPECT_EQ(points.front(), (SelPt{20, 20}));
  EXPECT_EQ(points.back(), points.front()) << "the repeated point follows the new first vertex";
  // Down to three vertices the delete item is greyed, and deleting is refused.
  ASSERT_EQ(RightClick({105, 105}), 1);
  ASSERT_EQ(RightClick({100, 20}), 1);
  // Three vertices and the repeated first one: the smallest list the menu leaves.
  EXPECT_EQ(PointsOf(kSelWorking).size(), 4u);
  ASSERT_EQ(RightClick({100, 100}), 1);
  EXPECT_EQ(s_popups.back().second, CMD_POINT_MENU_DELETE);
  EXPECT_EQ(PointsOf(kSelWorking).size(), 4u);
  // Away from the vertices no menu opens.
  const size_t menus = s_popups.size();
  // This point lies on the diagonal edge that starts at (20, 20), so being on an edge is not
  // enough to open the menu.
  EXPECT_EQ(RightClick({60, 60}), 0);
  EXPECT_EQ(s_popups.size(), menus);
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelPathsTest, AFinishedPolygonsVertexStaysOnTheCanvasAndAMoveKeepsTwentyPixels) {
  Polygon({{20, 20}, {100, 20}, {100, 100}, {20, 100}});
  Drag({100, 20}, {500, -50});
  // The vertex is clamped on each axis by itself: x 500 becomes 159 and y -50 becomes 0.
  EXPECT_EQ(PointsOf(kSelWorking)[1], (SelPt{kW - 1, 0}));
  // Dragging the first vertex carries the repeated last point.
  Drag({20, 20}, {30, 25});
  EXPECT_EQ(PointsOf(kSelWorking).back(), (SelPt{30, 25}));
  Drag({60, 60}, {1000, 60});
  const SelBox box = BoxOf(kSelCommitted);
  // The leftmost vertex is at x = 20, so the polygon moves by 120 and not by the 940 the mouse
  // travelled.
  EXPECT_EQ(box.l, kW - 20) << "the box keeps 20 pixels on the canvas";
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  // Hover: a vertex, inside the points' box, outside.
  struct Case {
    ScriptPoint at;
    const char* name;
  } cases[] = {{{box.l + 1, 101}, "posmove"}, {{box.l + 40, 60}, "move"}, {{2, 2}, ""}};
  // After the move the vertex from (20, 100) is at (140, 100), one pixel from the first case. The
  // second case, x = 180, is beyond the canvas edge yet still inside the points' box.
  for (const Case& c : cases) {
    ScriptedInput input(ScriptTimeline{{{c.at.x, c.at.y, 0}}});
    char name[256] = "";
    SelPolyHover(canvas.get(), name, kSelWorking);
    EXPECT_STREQ(name, c.name) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SelPathsTest, APolygonStartedOnAnotherCanvasDropsTheFirst) {
  Tool(CMD_TOOL_POLYGON);
  Click({20, 20});
  Click({60, 20});
  EXPECT_TRUE(SelPolyBuilding(canvas.get(), kSelWorking));
  DocCanvas other(kW, kH);
  {
    // Click has no canvas argument, so the press on the other canvas is scripted here and sent to
    // SelMouseDown directly.
    ScriptedInput input(ScriptTimeline{{{30, 30, kScriptLeft}, {30, 30, 0}}});
    SelMouseDown(other.get());
  }
  EXPECT_FALSE(SelPolyBuilding(canvas.get(), kSelWorking));
  EXPECT_TRUE(SelPolyBuilding(other.get(), kSelWorking));
  // A tool change drops the second; the outlines of both are gone.
  SelCancelDraft(other.get());
  EXPECT_FALSE(SelPolyBuilding(other.get(), kSelWorking));
  EXPECT_EQ(host.ScreenMarks(), 0);
  EXPECT_TRUE(host.ScreenRestored());
}

TEST_F(SelPathsTest, OpenPathsKeepThreeVerticesOrMore) {
  struct Case {
    int tool;
    std::vector<ScriptPoint> clicks;
    int kind, vertices;
  } cases[] = {
      {CMD_TOOL_POLYLINE, {}, kSelKindNone, 0},
      {CMD_TOOL_POLYLINE, {{40, 10}}, kSelKindNone, 0},
      {CMD_TOOL_POLYLINE, {{40, 10}, {40, 40}}, kSelKindPolyline, 3},
      {CMD_TOOL_SPLINE, {{40, 10}, {40, 40}, {70, 40}}, kSelKindSpline, 4},
  };
  // The press counts as a vertex, so no click gives one vertex and one click gives two; both are
  // discarded, leaving no points at all. Two clicks reach the minimum of three.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tool << " with " << c.clicks.size() << " clicks");
    OpenPath(c.tool, {10, 10}, c.clicks, {90, 90});
    EXPECT_EQ(KindOf(kSelCommitted), c.kind);
    EXPECT_EQ(static_cast<int>(PointsOf(kSelWorking).size()), c.vertices);
    EXPECT_EQ(Mask(), std::vector<std::string>(kH, std::string(kW, '.'))) << "an open path selects everything";
    EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  }
}

TEST_F(SelPathsTest, OpenPathVerticesAreClampedWhenClickedButNotWhenMoved) {
  OpenPath(CMD_TOOL_POLYLINE, {10, 10}, {{-30, 50}, {90, 500}}, {50, 50});
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{10, 10}, {0, 50}, {90, kH - 1}}));
  Drag({45, 60}, {-5, 60});
  // The press at (45, 60) is inside the path's box but on no vertex, so all the points shift by
  // -50, and two of them go to negative x.
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{-40, 10}, {-50, 50}, {40, kH - 1}}));
  // A dragged vertex is held on the canvas.
  Drag({40, kH - 1}, {40, 300});
  EXPECT_EQ(PointsOf(kSelWorking)[2], (SelPt{40, kH - 1}));
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(SelPathsTest, TheOpenPathsVertexMenuAndItsLimits) {
  OpenPath(CMD_TOOL_SPLINE, {10, 10}, {{40, 10}, {40, 40}}, {90, 90});
  s_popupChoice = CMD_POINT_MENU_DELETE;
  // A refused delete still returns 1; only the menu closed without a choice, further down, returns
  // 0.
  EXPECT_EQ(RightClick({40, 10}), 1);
  EXPECT_EQ(PointsOf(kSelWorking).size(), 3u) << "three vertices stay";
  s_popupChoice = CMD_POINT_MENU_ADD;
  EXPECT_EQ(RightClick({40, 10}), 1);
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{10, 10}, {45, 15}, {40, 10}, {40, 40}}));
  s_popupChoice = CMD_POINT_MENU_DELETE;
  EXPECT_EQ(RightClick({45, 15}), 1);
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{10, 10}, {40, 10}, {40, 40}}));
  s_popupChoice = 0;
  EXPECT_EQ(RightClick({40, 10}), 0);
  // At 5,110 vertices nothing is added.
  std::vector<SelPt> many(5110, SelPt{100, 100});
  // The other vertices lie far away at (100, 100), so the right click at (5, 5) can only hit this
  // one.
  many[0] = {5, 5};
  SetPoints(kSelWorking, many);
  s_popupChoice = CMD_POINT_MENU_ADD;
  EXPECT_EQ(RightClick({5, 5}), 1);
  EXPECT_EQ(PointsOf(kSelWorking).size(), 5110u);
}

TEST_F(SelPathsTest, SplineSegmentsOfNoLengthDrawNothing) {
  Record(kSelWorking).kind = kSelKindSpline;
  // Counts the dotted line figures of a single draw; the host is cleared after the points are set
  // so that nothing earlier is counted.
  auto lines = [&](const std::vector<SelPt>& points) {
    SetPoints(kSelWorking, points);
    host.Clear();
    SelPlineDraw(canvas.get(), kSelKindSpline);
    int n = 0;
    for (const XorFigure& f : host.Figures()) n += f.kind == kXorInvertDotLine;
    return n;
  };
  EXPECT_EQ(lines({{10, 10}, {10, 10}}), 0);
  EXPECT_GT(lines({{10, 10}, {30, 10}}), 0);
  // With Shift held only the vertices show.
  SetPoints(kSelWorking, {{10, 10}, {30, 10}, {30, 40}});
  host.Clear();
  {
    // The scripted input has to be alive during the draw, because the Shift key is read from it.
    // Three vertices then give three rectangles and no line.
    ScriptedInput input(ScriptTimeline{{{0, 0, 0, {kKeyShift}}}});
    SelPlineDraw(canvas.get(), kSelKindSpline);
  }
  for (const XorFigure& f : host.Figures()) EXPECT_EQ(f.kind, kXorInvertRect);
  EXPECT_EQ(host.Figures().size(), 3u);
}

}  // namespace
