/*
 * Turns a canvas's size, resolution, zoom and scroll position into a list of ruler ticks, without
 * drawing anything. Each image position is converted to a unit value, and the first position of a
 * new value divisible by 10 becomes a tick.
 */
#include "frame/canvas/ruler_scale.h"

#include <cmath>
#include <cstdlib>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"

namespace {

constexpr float kMillimetresPerInch = 25.4f;
constexpr int kMinorStep = 10;
constexpr int kMajorStep = 50;
constexpr int kLabelGap = 20;
constexpr double kMinorLabelZoom = 500.0;

// Nearest integer, halves away from zero, for values the ruler can reach.
int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// On false, v and n are left unwritten. At 254 dpi, position 50 gives v = 10 half millimetres and
// n = 5; at 100 dpi in inches, position 100 gives v = 50 and n = 1.
bool RulerUnitValues(int mode, int i, int dpi, int* v, int* n) {
  switch (mode) {
    case kRulerPixels:
      *v = *n = i;
      return true;
    case kRulerMillimetres:
      if (dpi < 1) return false;
    {
      // In single precision throughout, as the scale has always been drawn.
      const float halfMillimetres = 2 * i * kMillimetresPerInch / dpi;
      const float millimetres = i * kMillimetresPerInch / dpi;
      *v = Round(halfMillimetres);
      *n = Round(millimetres);
      return true;
    }
    case kRulerInches:
      if (dpi < 1) return false;
      *v = Round(static_cast<double>(i) / dpi * 50);
      *n = Round(static_cast<double>(i) / dpi);
      return true;
    default:
      return false;
  }
}

std::vector<RulerTick> RulerLayout(const CanvData* canvas, int vertical) {
  std::vector<RulerTick> ticks;
  int v = 0, n = 0;
  // Mode and resolution stay the same during the walk, so this one test lets the loop ignore the
  // result.
  if (!RulerUnitValues(canvas->rulerMode, 0, canvas->resolution, &v, &n)) return ticks;
  const int count = vertical ? canvas->height : canvas->width;
  const int scroll = vertical ? canvas->vScrollPos : canvas->hScrollPos;
  const bool minorLabels = canvas->zoom >= kMinorLabelZoom;
  bool anyLabel = false;
  int lastLabel = 0;
  int previous = 0;
  for (int i = 0; i < count; ++i) {
    RulerUnitValues(canvas->rulerMode, i, canvas->resolution, &v, &n);
    // Position 0 needs its own test because its value equals the initial previous. At 254 dpi in
    // millimetres, positions 48 to 52 all round to v = 10, and only 48 gets the tick.
    const bool fresh = i == 0 || v != previous;
    previous = v;
    if (!fresh || v % kMinorStep != 0) continue;
    RulerTick tick;
    tick.pos = (vertical ? CanvImageToViewY(canvas, i) : CanvImageToViewX(canvas, i)) + kRulerOrigin - scroll;
    tick.major = v % kMajorStep == 0;
    tick.value = n;
    // Without anyLabel the first label would be measured against a label at 0 that does not exist.
    // After a label at 8, one at 28 is dropped and one at 29 is kept.
    tick.label = (tick.major || minorLabels) && (!anyLabel || std::abs(tick.pos - lastLabel) > kLabelGap);
    if (tick.label) {
      anyLabel = true;
      lastLabel = tick.pos;
    }
    ticks.push_back(tick);
  }
  return ticks;
}
