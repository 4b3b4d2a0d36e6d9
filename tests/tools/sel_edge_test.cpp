// Edge snapping and the edge-following tools: the edge strength, the two
// searches and their score, the wire's trace and finish, and the freehand
// loop of the free bezier.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/edge_snap.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_wire.h"

namespace {

constexpr int kW = 80, kH = 50;

class SelEdgeTest : public SelFixture {
 protected:
  SelEdgeTest() : SelFixture(kW, kH) {}
  // Columns from x on take the grey g (white elsewhere stays).
  void Step(int x, int grey) {
    for (int y = 0; y < kH; ++y)
      for (int i = x; i < kW; ++i) canvas.SetColor(0, i, y, {grey, grey, grey});
  }
  int Strength(int x, int y) { return EdgeStrength(x, y, SelEdgeSource(canvas.get())); }
  int Click(ScriptPoint p) { return Press({{p.x, p.y, kScriptLeft}, {p.x, p.y, 0}}); }
  int Lines() {
    int n = 0;
    for (const XorFigure& f : host.Figures()) n += f.kind == kXorInvertDotLine;
    return n;
  }
};

TEST_F(SelEdgeTest, TheSobelStrengthOfTheGrey) {
  EXPECT_EQ(Strength(10, 10), 0) << "a flat picture has no edges";
  Step(20, 215);  // 40 darker from column 20 on
  struct Case {
    int x, strength;
  } cases[] = {{18, 0}, {19, 160}, {20, 160}, {21, 0}};
  for (const Case& c : cases) EXPECT_EQ(Strength(c.x, 10), c.strength) << c.x;
  EXPECT_EQ(Strength(19, 0), 160) << "rows beyond the top read the top row";
  Step(40, 0);
  EXPECT_EQ(Strength(40, 5), 255) << "at most 255";
  // Blue weighs most in the grey.
  EXPECT_EQ(EdgeGrey(0, 0, 255), 150);
  EXPECT_EQ(EdgeGrey(255, 0, 0), 27);
  // At the border the missing neighbours repeat the nearest pixel.
  for (int y = 0; y < kH; ++y) canvas.SetColor(0, 0, y, {215, 215, 215});
  EXPECT_EQ(Strength(0, 20), 160);
  EXPECT_EQ(Strength(kW - 1, 20), 0);
}

TEST_F(SelEdgeTest, SnapAndSearchFindTheEdgeNearby) {
  const EdgeSource source = SelEdgeSource(canvas.get());
  int x = -1, y = -1;
  EXPECT_EQ(EdgeSnap(&x, &y, 10, 10, 24, source), 0);
  EXPECT_EQ(x, 10) << "a flat picture: the centre itself";
  EXPECT_EQ(y, 10);
  EXPECT_EQ(EdgeSearch(&x, &y, 12, 11, 12, 11, 0, 10, source), 0);
  EXPECT_EQ(x, 12);
  Step(20, 215);
  // The nearest strong column wins by its distance penalty; of equal
  // scores the first in the scan (rows from the top) stays: the whole
  // distance to (19, 6) is 9 as to (19, 10).
  EXPECT_EQ(EdgeSnap(&x, &y, 10, 10, 24, source), 160);
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(EdgeSearch(&x, &y, 15, 30, 15, 30, 160, 10, source), 160);
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 28);
  // Out of reach: the centre.
  EXPECT_EQ(EdgeSnap(&x, &y, 60, 10, 5, source), 0);
  EXPECT_EQ(x, 60);
}

TEST_F(SelEdgeTest, TheScoreOfACandidate) {
  struct Case {
    int dx, dy, ex, ey, s, ds, dg, score;
  } cases[] = {
      {0, 0, 0, 0, 100, 0, 0, 200},
      {3, 4, 0, 0, 100, 0, 0, 200 - 16 * 5},
      {0, 0, 6, 8, 100, -20, 40, 200 - 8 * 10 - 20 - 10},
      {0, 0, 60, 60, 100, 0, 400, 200},  // a reference farther than 64: its distance and grey count nothing
      {9, 9, 0, 0, 10, 0, 0, 0},          // never below 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(EdgeScore(c.dx, c.dy, c.ex, c.ey, c.s, c.ds, c.dg), c.score) << c.dx << "," << c.ex << "," << c.dg;
}

TEST_F(SelEdgeTest, AWireOnAFlatPictureTracesStraightAndClosesIntoABezierPath) {
  Tool(CMD_TOOL_WIRE);
  EXPECT_EQ(Click({10, 10}), 1) << "no after-shape action for a vertex";
  EXPECT_TRUE(SelWireDrawing(canvas.get()));
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{10, 10}}));
  Hover({30, 14});
  EXPECT_EQ(PointsOf(kSelWorking).size(), 1u) << "within 24 pixels no trace";
  Hover({60, 10});
  const std::vector<SelPt> traced = PointsOf(kSelWorking);
  ASSERT_EQ(traced.size(), 3u) << "the straightening leaves the first and the last traced point";
  EXPECT_EQ(traced[1], (SelPt{12, 10}));
  EXPECT_EQ(traced[2], (SelPt{58, 10}));
  // Traced again toward the cursor, a slanted stretch's points lie on its
  // line.
  Hover({60, 30});
  for (const SelPt& p : PointsOf(kSelWorking)) EXPECT_LE(std::abs(p.y - 10 - (p.x - 10) * 20 / 50), 1.0f) << p;
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  Hover({60, 10});
  Click({60, 10});
  Hover({60, 45});
  Click({60, 45});
  Hover({12, 45});
  EXPECT_GT(PointsOf(kSelWorking).size(), 6u);
  // The right button closes the loop: its last point becomes the first.
  EXPECT_EQ(RightClick({12, 45}), 1);
  EXPECT_FALSE(SelWireDrawing(canvas.get()));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindBezier);
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_EQ(Mask()[25][45], '.');
  EXPECT_EQ(Mask()[40][15], '#');
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  // The finished path takes the bezier drags.
  const int x0 = g_SelMgr.nodes[0].x, y0 = g_SelMgr.nodes[0].y;
  Press({{x0, y0, kScriptLeft}, {x0 + 3, y0 + 2, kScriptLeft}, {x0 + 3, y0 + 2, 0}});
  EXPECT_EQ(g_SelMgr.nodes[0].x, x0 + 3);
  EXPECT_FALSE(SelWireDrawing(canvas.get()));
}

TEST_F(SelEdgeTest, AWireStartedOnAnotherCanvasDropsTheFirst) {
  Tool(CMD_TOOL_WIRE);
  Click({10, 10});
  Hover({60, 30});
  DocCanvas other(kW, kH);
  {
    ScriptedInput input(ScriptTimeline{{{20, 20, kScriptLeft}, {20, 20, 0}}});
    SelMouseDown(other.get());
  }
  EXPECT_FALSE(SelWireDrawing(canvas.get()));
  EXPECT_TRUE(SelWireDrawing(other.get()));
  EXPECT_EQ(RightClick({40, 40}), 1) << "the right button on the first canvas finds no wire there";
  EXPECT_TRUE(SelWireDrawing(other.get()));
  SelCancelDraft(other.get());
  EXPECT_FALSE(SelWireDrawing(other.get()));
  EXPECT_EQ(host.ScreenMarks(), 0);
}

TEST_F(SelEdgeTest, AFreehandLoopKeepsTheCursorOrSnapsToEdgesWithShift) {
  Tool(CMD_TOOL_FREE_BEZIER);
  Step(40, 215);
  const std::vector<ScriptPoint> loop = {{10, 10}, {35, 10}, {35, 40}, {10, 40}};
  auto drag = [&](std::set<int> keys) {
    std::vector<ScriptStep> steps;
    for (const ScriptPoint& p : loop) steps.push_back({p.x, p.y, kScriptLeft, keys});
    steps.push_back({10, 40, 0, keys});
    host.Clear();
    Press(std::move(steps));
  };
  drag({});
  // The loop's lines joined the cursor points as they came.
  ASSERT_GE(host.Figures().size(), 3u);
  EXPECT_EQ(host.Figures()[0], (XorFigure{kXorInvertDotLine, 10, 10, 35, 10, 0}));
  EXPECT_EQ(host.Figures()[1], (XorFigure{kXorInvertDotLine, 35, 10, 35, 40, 0}));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindFreeBezier);
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_EQ(Mask()[25][20], '.');
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  // With Shift the points near the edge jump onto it.
  SelNone(canvas.get());
  drag({kKeyShift});
  ASSERT_GE(host.Figures().size(), 2u);
  EXPECT_EQ(host.Figures()[0].x1, 39) << "the point at 35 moves onto the edge at 39";
}

TEST_F(SelEdgeTest, AFreehandLoopStopsCollectingAt5111Points) {
  Tool(CMD_TOOL_FREE_BEZIER);
  std::vector<ScriptStep> steps;
  for (int i = 0; i < 5300; ++i) steps.push_back({i % 70, (i / 70) % 45, kScriptLeft, {}, 1});
  ScriptedInput input(ScriptTimeline{std::move(steps)});
  SelMouseDown(canvas.get());
  EXPECT_FALSE(input.Finished()) << "the button is still down";
  // 5,110 lines joined the points as they came, and the same went again.
  EXPECT_EQ(Lines(), 2 * 5110);
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindFreeBezier);
}

}  // namespace
