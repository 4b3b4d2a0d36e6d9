// Painting shapes with the brush: the fills (rectangle, polygon, ellipse)
// through the brush source and the gradation mask, the outlines as lines of
// dabs, the spline stroke, the shape-paint tools with their undo level and
// brush, and the eyedropper.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_ellipse.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_poly.h"
#include "tools/stroke/paint_shapes.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"
#include "tools/tone/tone.h"

namespace {

constexpr int kW = 40, kH = 30;
const Bgr kWhite{255, 255, 255}, kBlack{0, 0, 0};
// Black at opacity 128 blended once into opaque white by the row blender's
// paint rule: t = (255 x 255 + 128 x 0) / 383 = 169, then 169 x 127 / 255.
// A second blend would give 27.
const Bgr kHalfOnWhite{84, 84, 84};

class PaintShapesTest : public SelFixture {
 protected:
  PaintShapesTest() : SelFixture(kW, kH) {}
  void SetUp() override {
    PaintState& p = g_AppState.paint;
    p.opacity = p.density = 255;
    p.PenKind = kPenColour;
    p.dabDelay = 0;
    p.patternMode = 0;
    p.CurColor.r = p.CurColor.g = p.CurColor.b = 0;
    p.pen.curPreset = 0;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
    g_AppState.fillMode = 0;
    std::fill(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount, 0);
    SkipNearDabs = 1;
    canvas->curPlane = 0;
    Tip(kTipSquare, 0);
  }
  void TearDown() override { std::fill(g_ToneMask.Choice, g_ToneMask.Choice + kToneChoiceCount, 0); }
  static void Tip(int type, double r) {
    g_AppState.paint.pen.TipType = type;
    g_AppState.paint.pen.radiusX = g_AppState.paint.pen.radiusY = r;
    ASSERT_EQ(PenTipBuild(0), 1);
  }
  // The painted pixels as rows of '#' (changed) and '.' (white).
  std::vector<std::string> Painted() {
    std::vector<std::string> rows;
    for (int y = 0; y < kH; ++y) {
      std::string row;
      for (int x = 0; x < kW; ++x) row += canvas.GetColor(0, x, y) == kWhite ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
  int Count() {
    int n = 0;
    for (const std::string& r : Painted()) n += static_cast<int>(std::count(r.begin(), r.end(), '#'));
    return n;
  }
  // The picture white again.
  void Clear() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) canvas.SetColor(0, x, y, kWhite);
  }
  void Drag(ScriptPoint from, ScriptPoint to) {
    Press({{from.x, from.y, kScriptLeft}, {to.x, to.y, kScriptLeft}, {to.x, to.y, 0}});
  }
};

TEST_F(PaintShapesTest, AFilledRectangleIsPaintedOnceThroughTheRowBlender) {
  PaintFillRect(canvas.get(), kFillGiven, 6, 5, 2, 3);
  std::vector<std::string> want(kH, std::string(kW, '.'));
  for (int y = 3; y <= 5; ++y) want[y].replace(2, 5, "#####");
  EXPECT_EQ(Painted(), want);
  EXPECT_EQ(canvas.GetColor(0, 4, 4), kBlack);
  ASSERT_FALSE(host.Redraws().empty());
  EXPECT_EQ(host.Redraws().back().left, 2);
  EXPECT_EQ(host.Redraws().back().bottom, 6);
  // Half the opacity: one blend of half weight over opaque white, not two.
  Clear();
  g_AppState.paint.opacity = 128;
  PaintFillRect(canvas.get(), kFillGiven, 0, 0, kW - 1, kH - 1);
  EXPECT_EQ(canvas.GetColor(0, 10, 10), kHalfOnWhite);
}

TEST_F(PaintShapesTest, TheSelectionFillKeepsToTheMask) {
  SelShape& s = Record(kSelWorking);
  s.kind = kSelKindEllipse;
  s.left = 4;
  s.top = 4;
  s.right = 24;
  s.bottom = 20;
  SelCommit(canvas.get(), 0);
  const std::vector<std::string> mask = Mask();
  g_AppState.fillMode = 1;
  PaintFillRect(canvas.get(), kFillSelection, 0, 0, 0, 0);
  std::vector<std::string> selected = mask;
  for (std::string& row : selected)
    for (char& c : row) c = c == '.' ? '#' : '.';
  EXPECT_EQ(Painted(), selected);
  // Without the fill mode the same box paints across the mask.
  Clear();
  g_AppState.fillMode = 0;
  PaintFillRect(canvas.get(), kFillSelection, 0, 0, 0, 0);
  EXPECT_EQ(Count(), 21 * 17);
}

TEST_F(PaintShapesTest, RainbowRowsAndTheGradationEllipseWeighTheFill) {
  g_AppState.paint.PenKind = kPenRainbow;
  PaintFillRect(canvas.get(), kFillGiven, 0, 0, 9, 9);
  for (int y = 0; y < 10; ++y)
    for (int x = 1; x < 10; ++x) EXPECT_EQ(canvas.GetColor(0, x, y), canvas.GetColor(0, 0, y)) << x << "," << y;
  EXPECT_FALSE(canvas.GetColor(0, 0, 0) == canvas.GetColor(0, 0, 6)) << "one hue a row";
  // The inner ellipse of the gradation mask: full at the centre, nothing in
  // the corners.
  Clear();
  g_AppState.paint.PenKind = kPenColour;
  g_ToneMask.Choice[ToneEllipseIn] = 1;
  PaintFillRect(canvas.get(), kFillGiven, 0, 0, 20, 20);
  EXPECT_EQ(canvas.GetColor(0, 10, 10), kBlack);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), kWhite);
  EXPECT_EQ(canvas.GetColor(0, 20, 20), kWhite);
  const Bgr between = canvas.GetColor(0, 4, 10);
  EXPECT_GT(between.b, 0);
  EXPECT_LT(between.b, 255);
}

TEST_F(PaintShapesTest, OutlinesAreLinesOfDabs) {
  PaintRectOutline(canvas.get(), 1, 5, 5, 5, 5);
  EXPECT_EQ(Count(), 0) << "a one-pixel box lays no dab";
  PaintRectOutline(canvas.get(), 1, 3, 2, 10, 7);
  std::vector<std::string> want(kH, std::string(kW, '.'));
  want[2].replace(3, 8, "########");
  want[7].replace(3, 8, "########");
  for (int y = 3; y <= 6; ++y) want[y][3] = want[y][10] = '#';
  EXPECT_EQ(Painted(), want);
  // A polygon's outline is not closed: nothing is drawn back to the first point.
  Clear();
  SetPoints(kSelPaintPoly, {{5, 5}, {20, 5}, {20, 20}});
  PaintPolyOutline(canvas.get(), kSelPaintPoly);
  EXPECT_EQ(canvas.GetColor(0, 12, 5), kBlack);
  EXPECT_EQ(canvas.GetColor(0, 20, 12), kBlack);
  EXPECT_EQ(canvas.GetColor(0, 12, 12), kWhite);
  EXPECT_EQ(host.OpenDcs(), 0);
  // The committed polyline, more finely spaced, the same way.
  Clear();
  SetPoints(kSelCommitted, {{5, 25}, {30, 25}});
  PaintPolyline(canvas.get());
  EXPECT_EQ(canvas.GetColor(0, 17, 25), kBlack);
  // Fewer than two points draw nothing.
  Clear();
  SetPoints(kSelPaintPoly, {{5, 5}});
  PaintPolyOutline(canvas.get(), kSelPaintPoly);
  EXPECT_EQ(Count(), 0);
}

TEST_F(PaintShapesTest, ThePolygonFillFillsItsInside) {
  SetPoints(kSelPaintPoly, {{5, 5}, {25, 5}, {25, 20}, {5, 20}, {5, 5}});
  PaintPolyFill(canvas.get(), kSelPaintPoly);
  EXPECT_EQ(canvas.GetColor(0, 15, 12), kBlack);
  EXPECT_EQ(canvas.GetColor(0, 30, 12), kWhite);
  EXPECT_EQ(canvas.GetColor(0, 15, 25), kWhite);
  // The gradation weighs the fill over the points' box, which the draft
  // record does not keep: the centre of the box is the strongest.
  Clear();
  g_ToneMask.Choice[ToneEllipseIn] = 1;
  PaintPolyFill(canvas.get(), kSelPaintPoly);
  EXPECT_EQ(canvas.GetColor(0, 15, 12), kBlack);
  EXPECT_EQ(canvas.GetColor(0, 6, 6), kWhite);
  Clear();
  SetPoints(kSelPaintPoly, {{5, 5}, {25, 5}});
  PaintPolyFill(canvas.get(), kSelPaintPoly);
  EXPECT_EQ(Count(), 0) << "two points fill nothing";
}

TEST_F(PaintShapesTest, AnEllipseFillPaintsEachRowOnceOverItsWidestSpan) {
  // The same pixels as the ellipse selection of the box.
  SelShape& s = Record(kSelWorking);
  s.kind = kSelKindEllipse;
  s.left = 3;
  s.top = 2;
  s.right = 33;
  s.bottom = 26;
  SelCommit(canvas.get(), 0);
  std::vector<std::string> selected = Mask();
  for (std::string& row : selected)
    for (char& c : row) c = c == '.' ? '#' : '.';
  g_AppState.paint.opacity = 128;
  PaintEllipseFill(canvas.get(), 1, 3, 2, 33, 26);
  EXPECT_EQ(Painted(), selected);
  // Painted once: every pixel has the one blend of half weight.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (selected[y][x] == '#') {
        ASSERT_EQ(canvas.GetColor(0, x, y), kHalfOnWhite) << x << "," << y;
      }
}

TEST_F(PaintShapesTest, AnEllipseOutlineIsSymmetricAndLeavesTheInside) {
  PaintEllipseOutline(canvas.get(), 1, 5, 5, 25, 21);
  const std::vector<std::string> rows = Painted();
  EXPECT_EQ(rows[13][15], '.');
  EXPECT_GT(Count(), 40);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x <= 30; ++x) EXPECT_EQ(rows[y][x], rows[y][30 - x]) << x << "," << y;
  EXPECT_EQ(host.OpenDcs(), 0);
}

TEST_F(PaintShapesTest, TheSplineStrokeRunsThroughItsVerticesAndStopsOnEsc) {
  SetPoints(kSelCommitted, {{4, 4}, {20, 15}, {35, 6}});
  {
    // Esc is down for the look before the first segment and the first
    // look of the wait for its release.
    ScriptedInput input(ScriptTimeline{{{0, 0, 0, {kKeyEscape}, 2, true}}});
    PaintSplinePath(canvas.get());
    EXPECT_TRUE(input.Finished()) << "the stroke waited for Esc to be released";
  }
  EXPECT_EQ(Count(), 0) << "Esc before the first segment";
  PaintSplinePath(canvas.get());
  EXPECT_EQ(canvas.GetColor(0, 4, 4), kBlack);
  EXPECT_FALSE(canvas.GetColor(0, 20, 15) == kWhite);
  EXPECT_FALSE(canvas.GetColor(0, 35, 6) == kWhite);
  EXPECT_GT(Count(), 30);
  EXPECT_EQ(host.OpenDcs(), 0);
}

TEST_F(PaintShapesTest, TheShapeToolsPaintOneUndoLevelWithTheShapeBrush) {
  g_PenPresets[0].radiusX = g_PenPresets[0].radiusY = 3.0;
  g_PenPresets[0].shape = 0;
  g_AppState.shapeSize = 1;
  g_AppState.shapeTip = 1;
  // A rectangle on the canvas whose outline must survive every paint.
  SelShape& s = Record(kSelWorking);
  s.kind = kSelKindRect;
  s.left = 1;
  s.top = 1;
  s.right = 38;
  s.bottom = 28;
  SelCommit(canvas.get(), 1);
  struct Case {
    int tool;
    ScriptPoint from, to;
    ScriptPoint inside;  // painted
    bool shapeBrush;     // lays dabs with the shape brush, not a fill
  } cases[] = {
      {CMD_TOOL_PAINT_RECT, {4, 4}, {12, 10}, {8, 7}, false},
      {CMD_TOOL_PAINT_RECT_OUTLINE, {4, 4}, {12, 10}, {8, 4}, true},
      {CMD_TOOL_PAINT_ELLIPSE, {4, 4}, {24, 20}, {14, 12}, false},
      {CMD_TOOL_PAINT_ELLIPSE_OUTLINE, {4, 4}, {24, 20}, {14, 4}, true},
      {CMD_TOOL_PAINT_LINE, {4, 20}, {30, 20}, {17, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Clear();
    Tip(kTipSquare, 0);
    Tool(c.tool);
    const int levels = canvas->undoCount;
    Drag(c.from, c.to);
    EXPECT_EQ(canvas->undoCount, levels + 1);
    EXPECT_FALSE(canvas.GetColor(0, c.inside.x, c.inside.y) == kWhite);
    // The brush set up for a shape comes back from the preset; a fill
    // leaves the tip alone.
    EXPECT_EQ(g_AppState.paint.pen.radiusX, c.shapeBrush ? 3.0 : 0.0);
    EXPECT_EQ(KindOf(kSelCommitted), kSelKindRect) << "the selection stays";
    EXPECT_TRUE(host.ShowsOutline(canvas.get()));
  }
}

TEST_F(PaintShapesTest, TheDraftPolygonToolsPaintWhenTheyFinish) {
  g_PenPresets[0].radiusX = g_PenPresets[0].radiusY = 2.0;
  g_AppState.shapeSize = 1;
  g_AppState.shapeTip = 1;
  for (int tool : {CMD_TOOL_PAINT_POLYGON, CMD_TOOL_PAINT_POLYGON_OUTLINE}) {
    SCOPED_TRACE(tool);
    Clear();
    Tool(tool);
    const int levels = canvas->undoCount;
    for (ScriptPoint p : {ScriptPoint{5, 5}, ScriptPoint{30, 5}, ScriptPoint{30, 25}}) {
      Press({{p.x, p.y, kScriptLeft}, {p.x, p.y, 0}});
      Hover(p);
    }
    EXPECT_TRUE(SelPolyBuilding(canvas.get(), kSelPaintPoly));
    EXPECT_EQ(Count(), 0) << "nothing is painted while the polygon is drawn";
    ScriptedInput input(ScriptTimeline{{{5, 25, kScriptRight}}});
    EXPECT_EQ(SelPolyRClick(canvas.get(), tool, kSelPaintPoly), 1);
    EXPECT_EQ(canvas->undoCount, levels + 1);
    EXPECT_EQ(canvas.GetColor(0, 17, 15) == kBlack, tool == CMD_TOOL_PAINT_POLYGON) << "filled or only outlined";
    EXPECT_EQ(canvas.GetColor(0, 17, 5), kBlack);
    EXPECT_EQ(KindOf(kSelWorking), kSelKindNone) << "the working shape is not touched";
    EXPECT_EQ(host.ScreenMarks(), 0) << "the draft polygon's outline is gone";
  }
}

TEST_F(PaintShapesTest, TheEyedropperTakesTheColourUnderTheCursor) {
  canvas.SetColor(0, 5, 5, {10, 20, 30});
  canvas.SetColor(0, 9, 5, {40, 50, 60});
  {
    ScriptedInput input(ScriptTimeline{{{5, 5, kScriptLeft}, {9, 5, kScriptLeft}, {9, 5, 0}}});
    PaintSpoit(canvas.get(), 1);
  }
  const CurColorRec& c = g_AppState.paint.CurColor;
  EXPECT_EQ(c.r, 60);
  EXPECT_EQ(c.g, 50);
  EXPECT_EQ(c.b, 40);
  EXPECT_EQ(c.hsvV, 60) << "the other models follow";
  // Off the canvas the nearest pixel; the right button as well.
  {
    ScriptedInput input(ScriptTimeline{{{-50, 5, kScriptRight}, {-50, 5, 0}}});
    PaintSpoit(canvas.get(), 0);
  }
  EXPECT_EQ(c.r, 255);
  // On a mask plane its value v as the value of red: (v, 0, 0).
  const int layer = canvas.AddLayer(0, 0, kW, kH, kWhite, 255);
  const int plane = canvas.AddMask(layer, 90);
  canvas->curPlane = layer * kPlanesPerLayer + plane;
  {
    ScriptedInput input(ScriptTimeline{{{3, 3, kScriptLeft}, {3, 3, 0}}});
    PaintSpoit(canvas.get(), 1);
  }
  EXPECT_EQ(c.hsvH, 0);
  EXPECT_EQ(c.hsvS, 255);
  EXPECT_EQ(c.hsvV, 90);
  EXPECT_EQ(c.r, 90);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
}

}  // namespace
