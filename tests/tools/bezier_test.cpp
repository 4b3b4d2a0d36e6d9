// The bezier path: flattening, the nearest point, splitting and inserting,
// the node walk, hit testing, the curve fitting and the draft files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/doc/view_coords.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/bezier_draft.h"
#include "tools/select/bezier_fit.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/stroke/paint_host.h"

bool operator==(const BezieNode& a, const BezieNode& b) {
  return a.x == b.x && a.y == b.y && a.afterX == b.afterX && a.afterY == b.afterY && a.beforeX == b.beforeX &&
         a.beforeY == b.beforeY;
}
std::ostream& operator<<(std::ostream& out, const BezieNode& n) {
  return out << "{" << n.x << "," << n.y << " after " << n.afterX << "," << n.afterY << " before " << n.beforeX << ","
             << n.beforeY << "}";
}

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr int kW = 200, kH = 120;

class BezierTest : public SelFixture {
 protected:
  BezierTest() : SelFixture(kW, kH) {}
  void Path(std::vector<BezieNode> nodes, int closed) {
    std::memcpy(g_SelMgr.nodes, nodes.data(), sizeof(BezieNode) * nodes.size());
    g_SelMgr.nodeCount = static_cast<int>(nodes.size());
    g_SelMgr.closed = closed;
    g_SelMgr.inProgress = 0;
    g_SelMgr.selectedNode = -1;
  }
  std::vector<BezieNode> Nodes() {
    return std::vector<BezieNode>(g_SelMgr.nodes, g_SelMgr.nodes + g_SelMgr.nodeCount);
  }
  // The distance of a point from the working shape's polyline.
  double DistanceToPoints(double x, double y) {
    const SelShape& s = Record(kSelWorking);
    double best = HUGE_VAL;
    for (int i = 0; i + 1 < s.count; ++i) {
      const double ax = s.points[i][0], ay = s.points[i][1], bx = s.points[i + 1][0], by = s.points[i + 1][1];
      const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::max(0.0, std::min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2)) : 0;
      best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
  }
};


TEST_F(BezierTest, StraightSegmentsFlattenOnTheirChordAndCurvesByTheirControls) {
  struct Case {
    BezieNode a, b;
    bool straight;
  } cases[] = {
      {{0, 10, 30, 10, 60, 10}, {100, 10, 0, 0, 0, 0}, true},   // controls on the chord
      {{0, 10, 30, 11, 60, 10}, {100, 10, 0, 0, 0, 0}, false},  // a control 1 pixel off it
      {{0, 10, 30, 40, 60, 40}, {100, 10, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    Path({c.a, c.b}, 0);
    BezieFlatten(canvas.get(), 0, 0, 0);
    const std::vector<SelPt> points = PointsOf(kSelWorking);
    EXPECT_EQ(points.front(), (SelPt{0, 10}));
    EXPECT_EQ(points.back(), (SelPt{100, 10})) << "the end anchor closes the range";
    bool onChord = true;
    for (size_t i = 1; i < points.size(); ++i) {
      onChord = onChord && points[i].y == 10.0f;
      if (i + 1 < points.size()) {
        EXPECT_GE(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 0.999) << i;
      }
    }
    EXPECT_EQ(onChord, c.straight);
    // About a point a pixel or two: no sample closer than a pixel is kept.
    EXPECT_GE(points.size(), 50u);
    EXPECT_LE(points.size(), 101u);
  }
  // A loop (the anchors equal) is always a curve.
  Path({{50, 50, 90, 10, 10, 10}}, 1);
  BezieFlatten(canvas.get(), 1, 0, 0);
  EXPECT_GT(PointsOf(kSelWorking).size(), 20u);
  EXPECT_DOUBLE_EQ(BezieSegDist(3, 4, 0, 0, 0, 0), -1.0);
  EXPECT_DOUBLE_EQ(BezieSegDist(3, 4, 0, 0, 10, 0), 4.0);
}

TEST_F(BezierTest, FlatteningStopsWhenThePointsAreFull) {
  // Long zigzag segments give more samples than the points can hold.
  std::vector<BezieNode> nodes;
  for (int i = 0; i < 60; ++i) nodes.push_back({i % 2 ? 190 : 0, 0, 0, 0, 0, 0});
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].afterX = nodes[i].beforeX = nodes[i + 1].x;
  // Far controls (as a damaged draft could hold) give no endless sampling.
  nodes[3].afterX = 4000000;
  nodes[3].beforeY = -4000000;
  Path(nodes, 0);
  BezieFlatten(canvas.get(), 0, 0, 0);
  EXPECT_LE(Record(kSelWorking).count, kSelPointMax);
  EXPECT_EQ(PointsOf(kSelWorking).back(), (SelPt{190, 0})) << "the end anchor ends the points";
  EXPECT_GE(BezieHitTest(canvas.get(), 100, 0), 0);
}

// A closed outline that flattens to more points than the record holds (a
// subject traced on a large photo) is flattened more coarsely and still
// ends at its closing anchor, so that its fill is the outline's inside.
TEST_F(BezierTest, ALongClosedOutlineStaysClosed) {
  struct Case {
    int nodes;
    double radius;
  } cases[] = {{400, 2500.0}, {kBezieNodeMax, 3000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    std::vector<BezieNode> nodes;
    for (int i = 0; i < c.nodes; ++i) {
      const double a = 2 * kPi * i / c.nodes;
      const int x = static_cast<int>(3000 + c.radius * std::cos(a)), y = static_cast<int>(3000 + c.radius * std::sin(a));
      nodes.push_back({x, y, x, y, x, y});  // straight sides
    }
    Path(nodes, 1);
    BezieFlatten(canvas.get(), 1, 0, 0);
    const std::vector<SelPt> points = PointsOf(kSelWorking);
    ASSERT_LE(points.size(), static_cast<size_t>(kSelPointMax));
    EXPECT_GT(points.size(), static_cast<size_t>(kSelPointMax) * 3 / 4) << "not coarser than it needs";
    EXPECT_EQ(points.back(), (SelPt{static_cast<float>(nodes[0].x), static_cast<float>(nodes[0].y)}));
    // Every side is followed: the points keep to the circle.
    for (size_t i = 0; i < points.size(); i += 97)
      EXPECT_NEAR(std::hypot(points[i].x - 3000.0, points[i].y - 3000.0), c.radius, 3.0) << i;
  }
}

// Paths of as many nodes as the points hold, every node a corner: every
// anchor is a point, in order, the last ones too, and the points end at the
// range's end anchor, which closes a closed path. The stars' anchors
// alternate between two radii; the zigzag of pixel steps starts with a side
// long enough that the growing spacing cannot thin its samples out in time.
TEST_F(BezierTest, EveryCornerOfTheLongestPathsIsKept) {
  struct Case {
    int nodes;
    int closed;
    int firstSide;  // 0: a star
  } cases[] = {{kBezieNodeMax, 1, 0},     {kBezieNodeMax, 0, 0},    {kBezieNodeMax - 1, 1, 0},
               {kBezieNodeMax - 1, 0, 0}, {kBezieNodeMax, 0, 400}, {kBezieNodeMax, 1, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nodes << (c.closed ? " closed" : " open") << " first side " << c.firstSide);
    std::vector<BezieNode> nodes;
    for (int i = 0; i < c.nodes; ++i) {
      int x = 0, y = 0;
      if (c.firstSide > 0) {
        x = i == 0 ? 0 : c.firstSide + i / 2;
        y = i == 0 ? 0 : 10 + i % 2;
      } else {
        const double a = 2 * kPi * i / c.nodes, radius = i % 2 ? 3100.0 : 3000.0;
        x = static_cast<int>(6000 + radius * std::cos(a));
        y = static_cast<int>(6000 + radius * std::sin(a));
      }
      nodes.push_back({x, y, x, y, x, y});  // straight sides
    }
    Path(nodes, c.closed);
    BezieFlatten(canvas.get(), c.closed, 0, 0);
    const std::vector<SelPt> points = PointsOf(kSelWorking);
    ASSERT_LE(points.size(), static_cast<size_t>(kSelPointMax));
    const BezieNode& last = c.closed ? nodes.front() : nodes.back();
    EXPECT_EQ(points.back(), (SelPt{static_cast<float>(last.x), static_cast<float>(last.y)}));
    // A closed path's node 0 is its end anchor; its start may be left out.
    size_t at = 0;
    int missing = 0, firstMissing = -1;
    for (int i = c.closed ? 1 : 0; i < c.nodes; ++i) {
      const SelPt anchor = {static_cast<float>(nodes[i].x), static_cast<float>(nodes[i].y)};
      size_t k = at;
      while (k < points.size() && !(points[k] == anchor)) ++k;
      if (k == points.size()) {
        ++missing;
        if (firstMissing < 0) firstMissing = i;
        continue;
      }
      at = k + 1;
    }
    EXPECT_EQ(missing, 0) << "the first corner left out is node " << firstMissing;
    if (!c.closed) continue;
    // The drawn curve closes: its last line ends where its first begins.
    host.Clear();
    BezieDraw(canvas.get(), 0, 0, -1, 0, 0);
    std::vector<XorFigure> lines;
    for (const XorFigure& f : host.Figures())
      if (f.kind == kXorPenLine) lines.push_back(f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().x1, lines.front().x0);
    EXPECT_EQ(lines.back().y1, lines.front().y0);
  }
}

TEST_F(BezierTest, SplittingAndInsertingNodes) {
  // A straight segment from (0, 0) to (100, 0) with its controls on the chord.
  Path({{0, 0, 33, 0, 66, 0}, {100, 0, 0, 0, 0, 0}}, 0);
  EXPECT_EQ(BezieInsert(canvas.get(), 50, 7), 1);
  ASSERT_EQ(g_SelMgr.nodeCount, 3);
  EXPECT_NEAR(g_SelMgr.nodes[1].x, 50, 1);
  EXPECT_EQ(g_SelMgr.nodes[1].y, 0);
  EXPECT_EQ(g_SelMgr.nodes[2].x, 100);
  // De Casteljau at one half of a known segment.
  Path({{0, 0, 0, 80, 80, 80}, {80, 0, 0, 0, 0, 0}}, 0);
  ASSERT_EQ(BezieSplit(0, 0.5, 1.0), 1);
  EXPECT_EQ(Nodes(), (std::vector<BezieNode>{{0, 0, 0, 40, 20, 60}, {40, 60, 60, 60, 80, 40}, {80, 0, 0, 0, 0, 0}}));
  // A split point closer than the minimum to an anchor moves that anchor.
  Path({{0, 0, 33, 0, 66, 0}, {100, 0, 0, 0, 0, 0}}, 0);
  EXPECT_EQ(BezieSplit(0, 0.004, 1.0), 0);
  EXPECT_EQ(g_SelMgr.nodeCount, 2);
  EXPECT_EQ(g_SelMgr.nodes[0].x, 0) << "the point at t = 0.004 is under a pixel away";
  EXPECT_EQ(BezieSplit(0, 0.995, 1.0), 0);
  EXPECT_EQ(g_SelMgr.nodes[1].x, 99);
  // Refusals: t at the ends, an index outside, the last node of an open path.
  for (double t : {0.0, 1.0, -0.5}) EXPECT_EQ(BezieSplit(0, t, 1.0), 0) << t;
  EXPECT_EQ(BezieSplit(5, 0.5, 1.0), 0);
  EXPECT_EQ(BezieSplit(1, 0.5, 1.0), 0);
  g_SelMgr.closed = 1;
  EXPECT_EQ(BezieSplit(1, 0.5, 1.0), 1) << "a closed path's last segment runs to node 0";
  EXPECT_EQ(g_SelMgr.nodeCount, 3);
}

TEST_F(BezierTest, NodesOfOpenAndClosedPaths) {
  Path({{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 10, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0}}, 0);
  EXPECT_EQ(BezieHasNext(2), 1);
  EXPECT_EQ(BezieHasNext(3), 0);
  EXPECT_EQ(BezieNext(3), 0);
  EXPECT_EQ(BeziePrev(0), -1);
  EXPECT_EQ(BeziePrev(2), 1);
  BezieClose();
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_EQ(g_SelMgr.nodeCount, 3) << "the last node is dropped";
  EXPECT_EQ(BezieHasNext(2), 1);
  EXPECT_EQ(BeziePrev(0), 2);
  BezieClose();
  EXPECT_EQ(g_SelMgr.nodeCount, 3) << "closed once";
  Path({{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}}, 0);
  BezieClose();
  EXPECT_EQ(g_SelMgr.closed, 0) << "two nodes stay open";
  BezieClear();
  EXPECT_EQ(g_SelMgr.nodeCount, 0);
  EXPECT_EQ(g_SelMgr.selectedNode, -1);
}

TEST_F(BezierTest, TheSegmentUnderAPointWithinThreeViewPixels) {
  Path({{20, 20, 40, 20, 60, 20}, {80, 20, 80, 40, 80, 60}, {80, 80, 0, 0, 0, 0}}, 0);
  struct Case {
    int x, y, segment;
  } cases[] = {{50, 23, 0}, {50, 24, -1}, {83, 50, 1}, {84, 50, -1}, {80, 83, 1}, {20, 80, -1}};
  for (const Case& c : cases) EXPECT_EQ(BezieHitTest(canvas.get(), c.x, c.y), c.segment) << c.x << "," << c.y;
  // At 200 % the reach is in view pixels.
  canvas->zoom = 200;
  CanvBuildZoomMaps(canvas.get());
  EXPECT_EQ(BezieHitTest(canvas.get(), 100, 43), 0);
  EXPECT_EQ(BezieHitTest(canvas.get(), 100, 44), -1);
}

TEST_F(BezierTest, FittingAStraightLineAndALoop) {
  // A line from (0, 0) to (100, 0): one straight segment, controls at a
  // third and two thirds.
  SetPoints(kSelWorking, {{0, 0}, {40, 0}, {100, 0}});
  EXPECT_EQ(BezieFit(canvas.get()), 1);
  ASSERT_EQ(g_SelMgr.nodeCount, 2);
  EXPECT_EQ(g_SelMgr.closed, 0);
  EXPECT_EQ(g_SelMgr.nodes[0], (BezieNode{0, 0, 33, 0, 66, 0}));
  EXPECT_EQ(g_SelMgr.nodes[1].x, 100);
  // Ends within 8 pixels close the path.
  SetPoints(kSelWorking, {{10, 10}, {150, 10}, {150, 100}, {16, 15}});
  BezieFit(canvas.get());
  EXPECT_EQ(g_SelMgr.closed, 1);
  // A circle of radius 40: a closed path that follows every point within
  // the fit's 4 pixels.
  std::vector<SelPt> circle;
  for (int i = 0; i <= 72; ++i)
    circle.push_back({static_cast<float>(100 + 40 * std::cos(i * kPi / 36)), static_cast<float>(60 + 40 * std::sin(i * kPi / 36))});
  SetPoints(kSelWorking, circle);
  BezieFit(canvas.get());
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_GE(g_SelMgr.nodeCount, 2);
  EXPECT_LE(g_SelMgr.nodeCount, 16);
  BezieFlatten(canvas.get(), 1, 0, 0);
  for (const SelPt& p : circle) EXPECT_LT(DistanceToPoints(p.x, p.y), 5.0) << p;
}

TEST_F(BezierTest, ALongListIsFittedFromItsInputPoints) {
  // Unit steps along these three points would be 5,120 or more.
  SetPoints(kSelWorking, {{0, 0}, {2600, 0}, {2600, 2600}});
  BezieFit(canvas.get());
  EXPECT_EQ(PointsOf(kSelWorking), (std::vector<SelPt>{{0, 0}, {2600, 0}, {2600, 2600}}));
  EXPECT_GE(g_SelMgr.nodeCount, 2);
  // Just below the limit the list is resampled.
  SetPoints(kSelWorking, {{0, 0}, {2500, 0}, {2500, 2618}});
  BezieFit(canvas.get());
  EXPECT_EQ(Record(kSelWorking).count, 5119);
}

// --- Draft files ----------------------------------------------------------

class DraftTest : public BezierTest {
 protected:
  void SetUp() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    canvas->serial = 42;
  }
  std::string File() { return folder.File("00042.drf"); }
  std::vector<uint8_t> Bytes() {
    std::ifstream in(File(), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteBytes(const std::vector<uint8_t>& bytes) {
    std::ofstream out(File(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TestFolder folder;
};

int32_t At(const std::vector<uint8_t>& b, size_t offset) {
  return static_cast<int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24);
}

TEST_F(DraftTest, ADraftIsWrittenWholeAndReadBack) {
  Path({{10, 20, 30, 20, 40, 60}, {90, 80, 90, 90, 20, 90}, {20, 70, 10, 60, 10, 30}}, 1);
  g_SelMgr.selectedNode = 1;
  SelShape& s = Record(kSelWorking);
  s.kind = kSelKindBezier;
  s.left = 10;
  s.top = 20;
  s.right = 90;
  s.bottom = 80;
  ASSERT_EQ(DrfWrite(canvas.get(), 1), 1);
  const std::vector<uint8_t> bytes = Bytes();
  ASSERT_EQ(bytes.size(), 122916u);
  EXPECT_EQ(At(bytes, 0), kSelKindBezier);
  EXPECT_EQ(At(bytes, 16), 80);
  EXPECT_EQ(At(bytes, 20 + 24 + 4), 80) << "node 1's anchor y";
  EXPECT_EQ(At(bytes, 122900), 3);
  EXPECT_EQ(At(bytes, 122904), 1);
  EXPECT_EQ(At(bytes, 122912), 1);
  // Cleared: no working shape, no path; the committed selection stays.
  EXPECT_EQ(KindOf(kSelWorking), kSelKindNone);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{0, 0, kW - 1, kH - 1}));
  EXPECT_EQ(g_SelMgr.nodeCount, 0);

  ASSERT_EQ(DrfRead(canvas.get(), 1), 1);
  EXPECT_EQ(Nodes(), (std::vector<BezieNode>{{10, 20, 30, 20, 40, 60}, {90, 80, 90, 90, 20, 90}, {20, 70, 10, 60, 10, 30}}));
  EXPECT_EQ(g_SelMgr.closed, 1);
  EXPECT_EQ(g_SelMgr.selectedNode, 1);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindBezier);
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindBezier) << "committed again";
  EXPECT_NE(canvas->selMask, nullptr);
  EXPECT_TRUE(Bytes().empty()) << "the commit deletes the draft";
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));
}

TEST_F(DraftTest, OnlyBezierPathsAreWrittenAndAFailedWriteKeepsThePath) {
  Path({{10, 20, 30, 20, 40, 60}, {90, 80, 90, 90, 20, 90}}, 0);
  Record(kSelWorking).kind = kSelKindRect;
  EXPECT_EQ(DrfWrite(canvas.get(), 1), 0);
  EXPECT_TRUE(Bytes().empty());
  Record(kSelWorking).kind = kSelKindFreeBezier;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", (folder.Path() + "missing/").c_str());
  EXPECT_EQ(DrfWrite(canvas.get(), 1), 0);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindFreeBezier);
  EXPECT_EQ(g_SelMgr.nodeCount, 2);
}

TEST_F(DraftTest, DamagedDraftsAreRefusedOrMadeSafe) {
  auto draft = std::make_unique<DrfImage>();
  std::memset(draft.get(), 0, sizeof(DrfImage));
  draft->kind = kSelKindBezier;
  draft->nodes[0] = {5, 5, 2000000000, -2000000000, 5, 5};
  draft->nodeCount = 90000;
  draft->closed = 7;
  draft->inProgress = -3;
  draft->selectedNode = 77777;
  std::vector<uint8_t> bytes(kDrfBytes);
  DrfEncode(*draft, bytes.data());
  auto back = std::make_unique<DrfImage>();
  ASSERT_EQ(DrfDecode(bytes.data(), bytes.size(), back.get()), 1);
  EXPECT_EQ(back->nodeCount, kBezieNodeMax);
  EXPECT_EQ(back->closed, 1);
  EXPECT_EQ(back->inProgress, 0);
  EXPECT_EQ(back->selectedNode, -1);
  EXPECT_LT(back->nodes[0].afterX, 10000000);
  EXPECT_GT(back->nodes[0].afterY, -10000000);
  // Refused: another kind, a short file. Read from a file, nothing changes.
  Path({{1, 2, 3, 4, 5, 6}}, 0);
  struct Case {
    int kind;
    size_t size;
  } cases[] = {{kSelKindRect, kDrfBytes}, {0, kDrfBytes}, {kSelKindBezier, kDrfBytes - 1}, {kSelKindBezier, 0}};
  for (const Case& c : cases) {
    draft->kind = c.kind;
    DrfEncode(*draft, bytes.data());
    EXPECT_EQ(DrfDecode(bytes.data(), c.size, back.get()), 0);
    WriteBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.size)));
    EXPECT_EQ(DrfRead(canvas.get(), 1), 0);
    EXPECT_EQ(g_SelMgr.nodeCount, 1);
    EXPECT_EQ(KindOf(kSelWorking), kSelKindNone);
  }
  // A longer file reads its draft.
  draft->kind = kSelKindFreeBezier;
  DrfEncode(*draft, bytes.data());
  bytes.resize(kDrfBytes + 100, 0xEE);
  WriteBytes(bytes);
  EXPECT_EQ(DrfRead(canvas.get(), 0), 1);
  EXPECT_EQ(g_SelMgr.nodeCount, kBezieNodeMax);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindNone) << "without commit the kind is not taken";
  // No file: nothing.
  DrfDelete(canvas.get());
  EXPECT_EQ(DrfRead(canvas.get(), 1), 0);
}

}  // namespace
