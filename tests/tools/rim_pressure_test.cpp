// The rim pen and the pressure stroke, driven by a scripted mouse on a
// canvas without windows; the pressure comes from a tablet driver of the
// test's own that reports one packet a read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/stroke/pressure_stroke.h"
#include "tools/stroke/rim_pen.h"
#include "tools/tablet/tablet.h"
#include "tools/tip/tip.h"

namespace {

const Bgr kWhite{255, 255, 255};
const Bgr kBlack{0, 0, 0};

// Pen readings: the pressure (axis 0..255) and altitude of every packet.
int g_pressure = 255, g_altitude = 900;
int g_ctx = 0;

uint32_t WT_API Info(uint32_t category, uint32_t index, void* out) {
  if (category == 0) return 1;
  if (category == WTI_DEFSYSCTX) {
    std::memset(out, 0, sizeof(WtLogContext));
    return sizeof(WtLogContext);
  }
  if (category == WTI_DEVICES && index == DVC_NPRESSURE) {
    const WtAxis a = {0, 255, 0, 0};
    std::memcpy(out, &a, sizeof(a));
    return sizeof(a);
  }
  return 0;
}
WtContext WT_API Open(WtWindow, WtLogContext*, int32_t) { return &g_ctx; }
int32_t WT_API Close(WtContext) { return 1; }
int32_t WT_API QueueSize(WtContext, int32_t) { return 1; }
int32_t WT_API Packets(WtContext, int32_t, void* out) {
  if (!out) return 0;
  TabletPacket p = {};
  p.buttons = 1;
  p.normalPressure = static_cast<uint32_t>(g_pressure);
  p.altitude = g_altitude;
  std::memcpy(out, &p, sizeof(p));
  return 1;
}
int32_t WT_API Enable(WtContext, int32_t) { return 1; }
int32_t WT_API Get(WtContext, WtLogContext* out) {
  std::memset(out, 0, sizeof(*out));
  return 1;
}
int32_t WT_API Overlap(WtContext, int32_t) { return 1; }
const TabletDriver kPen = {Info, Open, Close, QueueSize, Packets, Enable, Get, Overlap};

class PenStrokes : public ::testing::Test {
 protected:
  PenStrokes() : canvas(60, 40), log(kRimLogBytes / sizeof(RimSample)) {}
  void SetUp() override {
    PaintState& p = g_AppState.paint;
    p.opacity = p.density = 255;
    p.PenKind = kPenColour;
    p.dabDelay = 0;
    p.CurColor.r = p.CurColor.g = p.CurColor.b = 0;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
    g_EnvData.cursorAverage = 1;
    g_EnvData.patternSource = 0;
    g_EnvData.pressureOpacity = g_EnvData.pressureDensity = g_EnvData.pressureSize = 0;
    g_EnvData.tabletCurve = 128;
    TabletCurveBuild();
    SkipNearDabs = 1;
    savedPresets[0] = g_PenPresets[0];
    savedPresets[1] = g_PenPresets[1];
    g_PenPresets[0] = PenPreset{6, 6, 4, 0x0000FF, {}};  // a rim pen, red rim
    g_PenPresets[1] = PenPreset{4, 4, 3, 0, {}};         // a square
    PaintRimLogSet(log.data(), log.size() * sizeof(RimSample));
    savedTablet = g_Tablet;
    g_pressure = 255;
    g_altitude = 900;
    g_TabletEraserEnd = 0;
    canvas->curPlane = 0;
  }
  void TearDown() override {
    TabletCloseDriver();
    g_Tablet = savedTablet;
    PaintRimLogSet(nullptr, 0);
    g_PenPresets[0] = savedPresets[0];
    g_PenPresets[1] = savedPresets[1];
  }
  void Pen(int preset) {
    g_AppState.paint.pen.curPreset = preset;
    ASSERT_EQ(PenTipBuild(1), 1);
  }
  void OpenTablet() {
    g_Tablet.queueSize = kTabletQueueSize;
    ASSERT_EQ(TabletOpenDriver(kPen, nullptr, 640, 480), 1);
  }
  int Painted() {
    int n = 0;
    for (int y = 0; y < canvas->height; ++y)
      for (int x = 0; x < canvas->width; ++x) n += !(canvas.GetColor(0, x, y) == kWhite);
    return n;
  }
  // The first and last pixels that are not white along a row or column.
  struct Span {
    int first = -1, last = -1;
  };
  Span Inked(int at, bool alongRow) {
    Span s;
    const int n = alongRow ? canvas->width : canvas->height;
    for (int i = 0; i < n; ++i) {
      const Bgr c = alongRow ? canvas.GetColor(0, i, at) : canvas.GetColor(0, at, i);
      if (c == kWhite) continue;
      if (s.first < 0) s.first = i;
      s.last = i;
    }
    return s;
  }
  PaintGuard guard;
  DocCanvas canvas;
  std::vector<RimSample> log;
  PenPreset savedPresets[2];
  TabletState savedTablet;
};

// Red where the rim shows: red kept, green and blue taken down alike.
bool Rim(const Bgr& c) { return c.r >= 200 && c.g < 128 && c.g == c.b; }

TEST_F(PenStrokes, ARimClickIsARimDabAroundABodyDabAndUndoesAtOnce) {
  Pen(0);
  RecordingHost host;
  const int levels = canvas->undoCount;
  {
    ScriptedInput input({{30, 20}});
    EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  }
  EXPECT_EQ(canvas->undoCount, levels + 1);
  EXPECT_EQ(canvas.GetColor(0, 30, 20), kBlack);
  // The band between the body (0.8 of the size) and the rim shows the rim
  // colour on every side: the outermost inked pixels of the dab's middle
  // row and column.
  const Span row = Inked(20, true), column = Inked(30, false);
  EXPECT_GE(row.last - row.first, 10);
  EXPECT_LE(row.last - row.first, 13);
  EXPECT_TRUE(Rim(canvas.GetColor(0, row.first, 20)));
  EXPECT_TRUE(Rim(canvas.GetColor(0, row.last, 20)));
  EXPECT_TRUE(Rim(canvas.GetColor(0, 30, column.first)));
  EXPECT_TRUE(Rim(canvas.GetColor(0, 30, column.last)));
  EXPECT_EQ(host.OpenDcs(), 0);
  EXPECT_EQ(host.CursorBalance(), 0);
  // The user's pen is back: the preset's radii and the brush's own colour.
  EXPECT_EQ(g_AppState.paint.pen.radiusX, 6);
  EXPECT_EQ(g_AppState.paint.CurColor.r, 0);
  g_CanvUndo.CanvUndoRedo(canvas.get(), 0, 0);
  EXPECT_EQ(Painted(), 0) << "neither the replay nor the live stroke is left";
}

TEST_F(PenStrokes, ARimLineHasItsRimOnBothSides) {
  Pen(0);
  RecordingHost host;
  // The cursor rests at each point long enough for the smoothed position
  // to arrive there.
  std::vector<ScriptPoint> points;
  for (int x : {10, 20, 30, 40})
    for (int k = 0; k < 12; ++k) points.push_back({x, 20});
  ScriptedInput input(points);
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  for (int x = 14; x <= 36; x += 2) {
    const Span column = Inked(x, false);
    EXPECT_EQ(canvas.GetColor(0, x, 20), kBlack) << x;
    EXPECT_TRUE(Rim(canvas.GetColor(0, x, column.first))) << x;
    EXPECT_TRUE(Rim(canvas.GetColor(0, x, column.last))) << x;
  }
}

TEST_F(PenStrokes, WithoutALogTheRimStrokeKeepsItsLiveDrawing) {
  PaintRimLogSet(nullptr, 0);
  Pen(0);
  RecordingHost host;
  ScriptedInput input({{30, 20}});
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  EXPECT_GT(Painted(), 0);
}

TEST_F(PenStrokes, ASmallerPressureShrinksTheDabOnlyWithTheSizeOption) {
  Pen(1);  // a square 10 pixels wide
  OpenTablet();
  auto dab = [&](int sizeOption, int pressure) {
    g_EnvData.pressureSize = sizeOption;
    g_pressure = pressure;
    for (int y = 0; y < canvas->height; ++y)
      for (int x = 0; x < canvas->width; ++x) canvas.SetColor(0, x, y, kWhite);
    RecordingHost host;
    ScriptedInput input({{30, 20}, {30, 20}});
    EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
    EXPECT_EQ(canvas.GetColor(0, 30, 20), kBlack);
    // The user's size and opacity return after the stroke.
    EXPECT_EQ(g_AppState.paint.pen.radiusX, 4);
    EXPECT_EQ(g_AppState.paint.opacity, 255);
    return Painted();
  };
  const int full = dab(0, 255);
  EXPECT_GE(full, 81);
  EXPECT_EQ(dab(0, 128), full) << "without the size option the pressure leaves the size";
  EXPECT_EQ(dab(1, 255), full);
  // Half pressure: radii 4 x 128 / 255, a tip about 6 pixels wide.
  const int half = dab(1, 128);
  EXPECT_GE(half, 25);
  EXPECT_LE(half, 49);
}

TEST_F(PenStrokes, NoPressureWithTheOpacityOptionPaintsNothing) {
  Pen(1);
  OpenTablet();
  g_EnvData.pressureOpacity = 1;
  g_pressure = 0;
  RecordingHost host;
  ScriptedInput input({{30, 20}, {32, 20}});
  EXPECT_EQ(PaintStroke(canvas.get(), 0, 0, 0), 1);
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(g_AppState.paint.opacity, 255);
}

TEST_F(PenStrokes, TurningThePenOverSwitchesToTheEraserAndBack) {
  Pen(1);
  OpenTablet();
  RecordingHost host;
  g_altitude = -900;
  {
    ScriptedInput input({{30, 20}, {31, 20}});
    PaintStroke(canvas.get(), 0, 0, 0);
  }
  EXPECT_EQ(g_TabletEraserEnd, 1);
  g_altitude = 900;
  {
    ScriptedInput input({{30, 20}, {31, 20}});
    PaintStroke(canvas.get(), 0, 0, 0);
  }
  EXPECT_EQ(g_TabletEraserEnd, 0);
  const std::vector<int> want = {CMD_TOOL_ERASER, CMD_TOOL_BRUSH};
  EXPECT_EQ(host.FrameCommands(), want);
}

}  // namespace
