// The stroke engine: dabs, lines of dabs and the two stroke loops, driven
// by a scripted mouse on a canvas without windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"

namespace {

constexpr int kShift = 0x10, kLeft = 0x01, kRight = 0x02;
const Bgr kWhite{255, 255, 255};

class StrokeTest : public ::testing::Test {
 protected:
  StrokeTest() : canvas(60, 40) {}
  void SetUp() override {
    PaintState& p = g_AppState.paint;
    p.opacity = p.density = 255;
    p.PenKind = kPenColour;
    p.dabDelay = 0;
    p.CurColor.r = p.CurColor.g = p.CurColor.b = 0;
    p.pen.curPreset = 0;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
    g_EnvData.cursorAverage = 1;
    g_EnvData.patternSource = 0;
    SkipNearDabs = 1;
    Tip(kTipSquare, 0, 0);  // one pixel
    canvas->curPlane = 0;
  }
  static void Tip(int type, double rx, double ry) {
    g_AppState.paint.pen.TipType = type;
    g_AppState.paint.pen.radiusX = rx;
    g_AppState.paint.pen.radiusY = ry;
    ASSERT_EQ(PenTipBuild(0), 1);
  }
  int Painted() {
    int n = 0;
    for (int y = 0; y < canvas->height; ++y)
      for (int x = 0; x < canvas->width; ++x) n += !(canvas.GetColor(0, x, y) == kWhite);
    return n;
  }
  PaintGuard guard;
  DocCanvas canvas;
};

TEST_F(StrokeTest, SpacingAndStepFollowTheTipSize) {
  struct Case {
    double radius;
    int size;
    double spacing, step;
  } cases[] = {{14, 30, 1.5, 3.75}, {8, 18, 1.0, 2.25}, {2, 6, 1.0, 1.0}, {0, 2, 1.0, 1.0}};
  for (const Case& c : cases) {
    Tip(kTipSoft3, c.radius, c.radius);
    EXPECT_EQ(PenTipSize(), c.size);
    EXPECT_DOUBLE_EQ(PaintSpacing(), c.spacing) << c.size;
    EXPECT_DOUBLE_EQ(PaintLineStep(), c.step) << c.size;
  }
}

TEST_F(StrokeTest, ShiftGivesOneDabAtThePressPoint) {
  RecordingHost host(100, 50);
  ScriptedInput input({{110, 60}, {130, 70}, {150, 80}}, kLeft, {kShift});
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  EXPECT_EQ(input.Reads(), 1);
  EXPECT_EQ(Painted(), 1);
  EXPECT_EQ(canvas.GetColor(0, 10, 10), (Bgr{0, 0, 0}));
  EXPECT_EQ(canvas->modified, 1);
  EXPECT_EQ(host.CursorBalance(), 0);
  EXPECT_EQ(host.OpenDcs(), 0);
  EXPECT_TRUE(host.Boxes().empty()) << "no working shape, no outline";
  EXPECT_EQ(host.Flushes(), 1);
  EXPECT_EQ(host.OutlineDraws() % 2, 0) << "the brush outline ends as the stroke found it";
}

TEST_F(StrokeTest, AStrokeJoinsItsSamplesAndUndoesAsOneStep) {
  RecordingHost host;
  ScriptedInput input({{5, 5}, {15, 5}, {15, 12}});
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  EXPECT_EQ(input.MouseRemovals(), 4) << "one mouse message a pass, the last pass included";
  // A one-pixel tip steps one pixel; each segment stops half a pixel short
  // of its end, where the next one starts.
  for (int x = 5; x <= 15; ++x) EXPECT_EQ(canvas.GetColor(0, x, 5), (Bgr{0, 0, 0})) << x;
  for (int y = 5; y <= 11; ++y) EXPECT_EQ(canvas.GetColor(0, 15, y), (Bgr{0, 0, 0})) << y;
  EXPECT_EQ(canvas.GetColor(0, 15, 12), kWhite) << "the last sample's end is not dabbed";
  EXPECT_EQ(Painted(), 11 + 7 - 1 + 0);
  g_CanvUndo.CanvUndoRedo(canvas.get(), 0, 0);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(StrokeTest, ARestoreStrokeWithoutASourcePaintsNothingAndRecordsNothing) {
  RecordingHost host;
  ScriptedInput input({{5, 5}, {9, 9}}, kRight);
  const int levels = canvas->undoCount;
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 1), 0);
  EXPECT_EQ(PaintStrokeDabs(canvas.get(), 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(canvas->undoCount, levels);
  EXPECT_EQ(canvas->modified, 0);
}

TEST_F(StrokeTest, RestorePaintsTheSnapshotBack) {
  PenSnapshot(canvas.get());
  g_EnvData.patternSource = 1;
  for (int x = 0; x < 60; ++x) canvas.SetColor(0, x, 6, Bgr{1, 2, 3});
  RecordingHost host;
  ScriptedInput input({{3, 7}, {30, 7}}, kRight);
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 1), 1);
  // A restore dab is not shifted by the fraction: its tip starts half its
  // size before the point, so the one-pixel tip restores up and left of it.
  for (int x = 2; x <= 28; ++x) EXPECT_EQ(canvas.GetColor(0, x, 6), kWhite) << x;
  EXPECT_EQ(canvas.GetColor(0, 29, 6), (Bgr{1, 2, 3}));
  EXPECT_EQ(canvas.GetColor(0, 40, 6), (Bgr{1, 2, 3}));
}

TEST_F(StrokeTest, MovesUnderHalfAPixelAddNoLine) {
  g_EnvData.cursorAverage = 4;
  SkipNearDabs = 0;
  RecordingHost host;
  // The ring fills with 10s, then 11 comes in: 10.25 rounds to 10 (no
  // line), 10.5 to 11 (a line).
  ScriptedInput input({{10, 10}, {10, 10}, {10, 10}, {10, 10}, {11, 10}, {11, 10}});
  PaintStroke(canvas.get(), 0, 0, 0);
  // The first dab, then one line (at 10.5) whose one dab repaints itself
  // and whose box is repainted once more; none at 10.25.
  EXPECT_EQ(host.Redraws().size(), 3u);
}

TEST_F(StrokeTest, LinesOfDabs) {
  struct Case {
    double x0, x1;
    int dabs;
  } cases[] = {
      {10, 15, 5},     // pulled back to 14.5: 10..14
      {10, 11.5, 2},   // 1.5 is not pulled back: 10, 11
      {10, 10, 0},     // equal ends lay nothing
      {15, 10, 5},     // downward: 15..11
      {10, 10.5, 1},
  };
  SkipNearDabs = 0;
  for (const Case& c : cases) {
    RecordingHost host;
    int dc = 0, first = 1;
    PaintLine(canvas.get(), &dc, c.x0, 20, c.x1, 20, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 1.0, &first);
    EXPECT_EQ(host.Redraws().size(), static_cast<size_t>(c.dabs)) << c.x0 << " to " << c.x1;
  }
}

TEST_F(StrokeTest, SkipNearDabsDropsDabsCloserThanTheSpacing) {
  Tip(kTipSoft3, 19.5, 19.5);  // size 40: spacing 2, step 5
  for (int skip : {0, 1}) {
    SkipNearDabs = skip;
    RecordingHost host;
    int dc = 0, first = 1;
    // Dabs at 20, 25, 30 and 35 against a spacing of 6: every other one is
    // too close to the last one painted.
    PaintLine(canvas.get(), &dc, 20, 20, 40, 20, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 6.0, &first);
    EXPECT_EQ(host.Redraws().size(), skip ? 2u : 4u) << "skip " << skip;
  }
}

TEST_F(StrokeTest, AZeroCoordinateLaysTheSameWeightsAsItsNeighbour) {
  Tip(kTipSoft2, 3, 3);
  int first = 1;
  PenDab(canvas.get(), nullptr, 0.0, 10.0, 0, nullptr, nullptr, nullptr, nullptr, 1.0, &first);
  std::vector<Bgr> atZero;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) atZero.push_back(canvas.GetColor(0, x, y));
  DocCanvas other(60, 40);
  other->curPlane = 0;
  first = 1;
  PenDab(other.get(), nullptr, 1e-9, 10.0, 0, nullptr, nullptr, nullptr, nullptr, 1.0, &first);
  std::vector<Bgr> atTiny;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) atTiny.push_back(other.GetColor(0, x, y));
  EXPECT_EQ(atZero, atTiny);
  EXPECT_FALSE(canvas.GetColor(0, 0, 10) == kWhite);
}

TEST_F(StrokeTest, TheDabBoxCoversTheShiftedTip) {
  Tip(kTipSoft3, 5, 5);  // 12 by 12
  int l, t, r, b, first = 1;
  PenDab(canvas.get(), nullptr, 20.5, 10.25, 0, &l, &t, &r, &b, 1.0, &first);
  EXPECT_EQ(l, 20 + 1 - 13 / 2);
  EXPECT_EQ(t, 10 + 1 - 13 / 2);
  EXPECT_EQ(r - l, 13);
  EXPECT_EQ(b - t, 13);
  // The tip's pixels beyond its edge weigh nothing, so no pixel of the box's
  // frame (the tip's corners shifted) is painted beyond what the tip holds.
  EXPECT_EQ(canvas.GetColor(0, l, t), kWhite);
}

// A layer reaching beyond the canvas's left and right edges keeps its
// pixels there under paint and restore dabs; those on the canvas change.
TEST_F(StrokeTest, DabsStopAtTheCanvasEdges) {
  Tip(kTipSquare, 3, 3);  // a 7 by 7 block
  const int layer = canvas.AddLayer(-10, 5, 80, 20, kWhite, 255);
  canvas->curPlane = PlaneIndexOf(layer, kPlaneColor);
  for (int x : {1, 58}) {
    int first = 1;
    PenDab(canvas.get(), nullptr, x + 0.5, 10.5, 0, nullptr, nullptr, nullptr, nullptr, 1.0, &first);
  }
  const Bgr black{0, 0, 0};
  // Layer column 10 is canvas column 0, 69 canvas column 59.
  EXPECT_EQ(canvas.GetColor(layer, 10, 5), black);
  EXPECT_EQ(canvas.GetColor(layer, 9, 5), kWhite) << "left of the canvas";
  EXPECT_EQ(canvas.GetColor(layer, 69, 5), black);
  EXPECT_EQ(canvas.GetColor(layer, 70, 5), kWhite) << "right of the canvas";

  // The restore dab puts the snapshot (as painted above) back on the canvas
  // only.
  PenSnapshot(canvas.get());
  for (int x = 0; x < 80; ++x) canvas.SetColor(layer, x, 5, Bgr{1, 2, 3});
  int first = 1;
  PenDab(canvas.get(), nullptr, 1.5, 8.5, 1, nullptr, nullptr, nullptr, nullptr, 1.0, &first);
  EXPECT_EQ(canvas.GetColor(layer, 10, 5), black);
  EXPECT_EQ(canvas.GetColor(layer, 9, 5), (Bgr{1, 2, 3})) << "left of the canvas";
}

TEST_F(StrokeTest, TheDabDelayWaitsWithoutSpinning) {
  g_AppState.paint.dabDelay = 7;
  RecordingHost host;
  ScriptedInput input({{5, 5}, {8, 5}});
  PaintStroke(canvas.get(), 0, 0, 0);
  // The first dab and the three of the line, each after a wait of its own.
  EXPECT_EQ(input.Waits(), (std::vector<uint32_t>{7, 7, 7}));
}

TEST_F(StrokeTest, DabPerSampleLoopDabsOnlyWhenTheSampleMoves) {
  g_AppState.paint.PenKind = kPenBlur;
  RecordingHost host;
  ScriptedInput input({{5, 5}, {5, 5}, {6, 5}, {6, 5}, {9, 5}});
  EXPECT_EQ(PaintStrokeDabs(canvas.get(), 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(host.Redraws().size(), 3u);
  EXPECT_EQ(g_AppState.paint.dabCounter, 5) << "one count a pass";
  EXPECT_EQ(host.OutlineDraws() % 2, 0) << "the brush outline ends as the stroke found it";
}

TEST_F(StrokeTest, SmudgeAlternatesCaptureAndLaying) {
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 40; ++y) canvas.SetColor(0, x, y, x < 10 ? Bgr{0, 0, 200} : kWhite);
  Tip(kTipSquare, 1, 1);  // a 3 by 3 block
  g_AppState.paint.PenKind = kPenSmudge;
  RecordingHost host;
  // Picked up at 8 (red under it), laid down at 12, picked up at 16 (white),
  // laid down at 20.
  ScriptedInput input({{8, 5}, {12, 5}, {16, 5}, {20, 5}});
  PaintStrokeDabs(canvas.get(), 0, 0, 0, 0, 0);
  EXPECT_EQ(canvas.GetColor(0, 12, 5), (Bgr{0, 0, 200}));
  EXPECT_EQ(canvas.GetColor(0, 20, 5), kWhite);
}

TEST_F(StrokeTest, StampedPatternsFollowTheStampSpacing) {
  PaintState& p = g_AppState.paint;
  p.patternImage = g_Vms.VmsCreate(4, 4, 24, 0, 1);
  p.patternAlpha = g_Vms.VmsCreate(4, 4, 8, 255, 1);
  p.patternMode = 1;
  RecordingHost host;
  // The threshold is 4 * 112 / 100 = 4 pixels travelled.
  ScriptedInput input({{10, 10}, {12, 10}, {14, 10}, {15, 10}, {20, 10}});
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  EXPECT_EQ(host.Redraws().size(), 3u) << "at 10, at 15 (5 travelled) and at 20";
  // Each stamp is the pattern whole, from one pixel before the point.
  EXPECT_EQ(canvas.GetColor(0, 9, 9), (Bgr{0, 0, 0}));
  EXPECT_EQ(canvas.GetColor(0, 12, 12), (Bgr{0, 0, 0}));
  EXPECT_EQ(canvas.GetColor(0, 13, 12), kWhite);
  EXPECT_EQ(canvas.GetColor(0, 14, 12), (Bgr{0, 0, 0}));
}

TEST_F(StrokeTest, TheGridSnapsTheSamples) {
  canvas->grid[kGridSnap] = canvas->grid[kGridShown] = 1;
  canvas->grid[kGridStepX] = canvas->grid[kGridStepY] = 8;
  RecordingHost host;
  ScriptedInput input({{13, 11}}, kLeft, {kShift});
  PaintStroke(canvas.get(), 0, 0, 0);
  EXPECT_EQ(Painted(), 1);
  EXPECT_FALSE(canvas.GetColor(0, 16, 8) == kWhite);
}

}  // namespace
