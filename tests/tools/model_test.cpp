// The stroke engine against the flat reference model: the same cursor
// positions through either give the same layer, pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/paint_model.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tools/stroke/paint_rand.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"

namespace {

// The window origin is taken off screen positions to reach the layer, so cursor (310, 210) is
// layer pixel (10, 10).
constexpr int kW = 64, kH = 48, kOriginX = 300, kOriginY = 200;

// The test layer: stripes of colour, the alpha falling to the right.
ModelPixel Start(int x, int y) {
  // Nothing wraps within 64 by 48: blue ends at 63 x 4 = 252 and green at 47 x 5 = 235, while
  // alpha runs from 255 down to 192, so no pixel starts out transparent. Red alternates between
  // 250 and 30 like a chessboard, which makes a dab that is one pixel off visible.
  return ModelPixel{uint8_t(x * 4), uint8_t(y * 5), uint8_t((x + y) % 2 ? 250 : 30), uint8_t(255 - x)};
}

// One brush described twice: brush drives the model and kind selects the engine's pen, so the two
// must name the same effect. brush.loop also picks which engine function runs.
struct Case {
  const char* name;
  ModelBrush brush;
  int kind;  // PenKind of the engine
  bool right;
  std::vector<std::pair<int, int>> cursor;  // screen pixels
};

std::vector<Case> Cases() {
  auto brush = [](ModelSource source, ModelLoop loop, int tip, double r) {
    ModelBrush b;
    b.source = source;
    b.loop = loop;
    b.tipType = tip;
    b.radiusX = b.radiusY = r;
    b.r = 200;
    b.g = 10;
    b.b = 90;
    b.smoothing = 4;
    b.originX = kOriginX;
    b.originY = kOriginY;
    return b;
  };
  // The three jumps take different branches of the model's Line: mostly along x going up, along y
  // going up, then along x going down. With a ring of 4 the first jump of 30 pixels arrives in
  // steps of 7.5, so fractional dab positions are covered too.
  const std::vector<std::pair<int, int>> path = {{310, 210}, {340, 214}, {331, 236}, {302, 240}};
  std::vector<Case> cases = {
      {"soft colour", brush(ModelSource::Colour, ModelLoop::Lines, 0, 4.5), kPenColour, false, path},
      {"big soft colour", brush(ModelSource::Colour, ModelLoop::Lines, 0, 12), kPenColour, false, path},
      {"sparse soft", brush(ModelSource::Colour, ModelLoop::Lines, 13, 6.5), kPenColour, false, path},
      {"eraser", brush(ModelSource::Eraser, ModelLoop::Lines, 0, 5), kPenEraser, false, path},
      {"restore", brush(ModelSource::Restore, ModelLoop::Lines, 0, 5), kPenEraser, true, path},
      {"rainbow", brush(ModelSource::Rainbow, ModelLoop::Lines, 0, 3), kPenRainbow, false, path},
      {"clone", brush(ModelSource::Clone, ModelLoop::DabPerSample, 0, 4), kPenClone, false, path},
      {"smudge", brush(ModelSource::Smudge, ModelLoop::DabPerSample, 10, 3), kPenSmudge, false, path},
      {"blur", brush(ModelSource::Blur, ModelLoop::DabPerSample, 0, 3), kPenBlur, false, path},
      {"over the edge", brush(ModelSource::Colour, ModelLoop::Lines, 0, 6), kPenColour, false,
       {{298, 199}, {370, 252}}},
  };
  // These indices follow the order of the list above: 0 is the soft colour, 2 the sparse tip, 6
  // the clone. A case inserted ahead of them would hand the settings to the wrong brush.
  cases[0].brush.opacity = 200;
  cases[2].brush.seed = 4242;
  cases[6].brush.cloneX = 9;
  cases[6].brush.cloneY = -3;
  ModelBrush single = brush(ModelSource::Colour, ModelLoop::Lines, 0, 3);
  single.single = true;
  cases.push_back({"single dab", single, kPenColour, false, path});
  return cases;
}

// The guard is a member, so it saves the globals before the test body changes them and restores
// them after it, even when an ASSERT leaves the body early.
class ModelTest : public ::testing::TestWithParam<Case> {
 protected:
  PaintGuard guard;
};

TEST_P(ModelTest, TheEngineGivesTheModelsLayer) {
  const Case& c = GetParam();
  const ModelBrush& b = c.brush;
  ModelLayer start(kW, kH, {});
  DocCanvas canvas(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      start.at(x, y) = Start(x, y);
      canvas.SetColor(0, x, y, Bgr{start.at(x, y).b, start.at(x, y).g, start.at(x, y).r});
      canvas.SetValue(0, 1, x, y, start.at(x, y).a);
    }
  canvas->curPlane = 0;

  PaintState& p = g_AppState.paint;
  p.opacity = b.opacity;
  p.density = 255;
  p.PenKind = c.kind;
  p.dabDelay = 0;
  p.CurColor.r = b.r;
  p.CurColor.g = b.g;
  p.CurColor.b = b.b;
  p.pen.TipType = b.tipType;
  p.pen.radiusX = b.radiusX;
  p.pen.radiusY = b.radiusY;
  p.pen.curPreset = 0;
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
  g_EnvData.cursorAverage = b.smoothing;
  PenCloneSrcX = b.cloneX;
  PenCloneSrcY = b.cloneY;
  // The build takes no radii or type as arguments, so the pen fields have to be filled in before
  // it.
  ASSERT_EQ(PenTipBuild(0), 1);

  PaintModel model(start);
  if (c.right) {
    PenSnapshot(canvas.get());
    model.TakeSnapshot();
    g_EnvData.patternSource = 1;
    // Something to restore: the layer painted over between the snapshot and
    // the stroke, in the model and the engine alike.
    ModelLayer painted = start;
    // Both snapshots are taken before this loop. Painting over first would make the snapshot equal
    // to the layer, and a restore that did nothing would pass.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        painted.at(x, y) = ModelPixel{1, 2, 3, 40};
        canvas.SetColor(0, x, y, Bgr{1, 2, 3});
        canvas.SetValue(0, 1, x, y, 40);
      }
    model.SetLayer(painted);
  }

  // Each position is held for as many passes as the ring holds.
  std::vector<ScriptPoint> script;
  for (auto [x, y] : c.cursor)
    for (int k = 0; k < b.smoothing; ++k) script.push_back({x, y});
  {
    RecordingHost host(kOriginX, kOriginY);
    // These are Windows virtual-key codes: 0x01 and 0x02 are the left and right buttons, 0x10 is
    // Shift, which asks for a single dab.
    ScriptedInput input(script, c.right ? 0x02 : 0x01, b.single ? std::set<int>{0x10} : std::set<int>{});
    // Seeded after the tip build, so that random numbers drawn there cannot shift the stroke away
    // from the model's sequence.
    PaintRandSeed(b.seed);
    const bool lines = b.loop == ModelLoop::Lines;
    // Has to agree with skipNear in the model's Run, which stays on for lines and is turned off
    // for one dab per sample.
    SkipNearDabs = lines ? 1 : 0;
    if (lines) PaintStroke(canvas.get(), 0, 0, c.right ? 1 : 0);
    else PaintStrokeDabs(canvas.get(), 0, 0, 0, 0, 0);
  }
  // The model gets each position once, because Stroke repeats it for the ring by itself.
  model.Stroke(b, c.cursor);

  // Both loops stop after five wrong pixels, since one misplaced dab would otherwise report
  // hundreds. The comparison is exact, with no tolerance for rounding.
  int wrong = 0;
  for (int y = 0; y < kH && wrong < 5; ++y)
    for (int x = 0; x < kW && wrong < 5; ++x) {
      const ModelPixel want = model.Layer().at(x, y);
      const Bgr got = canvas.GetColor(0, x, y);
      const int alpha = canvas.GetValue(0, 1, x, y);
      if (got == Bgr{want.b, want.g, want.r} && alpha == want.a) continue;
      ++wrong;
      ADD_FAILURE() << c.name << " at " << x << "," << y << ": engine " << got << " alpha " << alpha << ", model (b "
                    << int(want.b) << ", g " << int(want.g) << ", r " << int(want.r) << ") alpha " << int(want.a);
    }
}

// GoogleTest accepts no spaces in these names, so "big soft colour" becomes big_soft_colour. They
// must also stay unique.
INSTANTIATE_TEST_SUITE_P(Brushes, ModelTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

}  // namespace
