/*
 * Paints a freehand stroke with a tablet pen, letting pressure scale opacity, density and tip
 * size. The stroke loop polls the pen until the left button is up, and each pass that gets a
 * reading scales the shared paint settings, paints a dab or a line, then puts the settings back.
 * Because of that restore, every pass scales the user's own values and not the previous pass's
 * result. Apply and restore therefore have to be called in pairs, with a reset before the first
 * pass.
 */
#include "tools/stroke/pressure_stroke.h"

#include <algorithm>

#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_dab.h"
#include "tools/tablet/tablet.h"
#include "tools/tip/tip.h"

int32_t g_TabletEraserEnd = 0;

namespace {

constexpr uint32_t kPassWaitMs = 4;
constexpr double kRadiusMin = 0.5;

// The paint settings as they were before the running dab, and whether the
// copy belongs to this stroke.
PaintState g_copy;
int32_t g_copyValid = 0;

PaintState& Paint() { return g_AppState.paint; }

int OptionsOn() {
  const EnvData& e = g_EnvData;
  return (e.pressureOpacity ? 1 : 0) + (e.pressureDensity ? 1 : 0) + (e.pressureSize ? 1 : 0);
}

uint8_t Scaled(int32_t value, int weight) { return MulT(std::clamp<int32_t>(value, 0, 255), weight); }

}  // namespace

void PaintPressureReset() { g_copyValid = 0; }

// Later passes do nothing unless the first one found a pressure option on and marked the copy
// valid. A result of 0 can also mean zero pressure with the settings already scaled, so it does
// not tell whether a restore is due.
int32_t PaintPressureApply(int first, int pressure, int apply) {
  if (!TabletIsOpen() || (!first && !g_copyValid)) return 0;
  PaintState& paint = Paint();
  g_copy = paint;
  const EnvData& e = g_EnvData;
  if (!e.pressureOpacity && !e.pressureDensity && !e.pressureSize) return 0;
  const int p = std::clamp(pressure, 0, 255);
  if (first) g_copyValid = 1;
  const int curved = std::clamp<int32_t>(g_Tablet.curve[p], 0, 255);
  if (e.pressureOpacity && apply) paint.opacity = Scaled(paint.opacity, curved);
  if (e.pressureDensity && apply) paint.density = Scaled(paint.density, curved);
  if (e.pressureSize && apply) {
    // Size follows the raw pressure, not the curve: radius 20 at pressure 51 gives 4, and pressure
    // 0 gives the minimum of 0.5.
    paint.pen.radiusX = std::max(kRadiusMin, paint.pen.radiusX * p / 255);
    paint.pen.radiusY = std::max(kRadiusMin, paint.pen.radiusY * p / 255);
    PenTipBuild(0);
  }
  return p != 0 ? 1 : 0;
}

// Everything written to the paint settings since the copy is lost here, except the tip images.
// Those keep the pressed size until the next build.
void PaintPressureRestore() {
  if (!TabletIsOpen() || !g_copyValid) return;
  PaintState& paint = Paint();
  // The tip images of the copy may be freed by now: the ones built since
  // stay.
  DibRec* high = paint.tipHigh;
  DibRec* low = paint.tipLow;
  paint = g_copy;
  paint.tipHigh = high;
  paint.tipLow = low;
}

// A negative altitude selects the eraser, zero or more the brush; the command goes out only when
// the end changes.
void PaintPenEndSwitch(int altitude) {
  if (g_TabletEraserEnd && altitude >= 0) {
    PaintHostGet()->frameCommand(CMD_TOOL_BRUSH);
    g_TabletEraserEnd = 0;
  } else if (!g_TabletEraserEnd && altitude < 0) {
    PaintHostGet()->frameCommand(CMD_TOOL_ERASER);
    g_TabletEraserEnd = 1;
  }
}

int32_t PaintStrokeTablet(CanvData* canvas) {
  if (!canvas) return 0;
  PaintState& paint = Paint();
  const int apply = OptionsOn();
  PaintBegin(canvas, 0);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  const double spacing = PaintSpacing();
  paint.dabCounter = 0;
  SelXorDraw(canvas, 1);
  const int32_t opacity = paint.opacity;
  const PaintHost* host = PaintHostGet();
  void* dc = host->getDc(canvas);
  PaintPressureReset();

  bool firstPass = true;
  int first = 1;
  int lastX = 0, lastY = 0;
  for (;;) {
    g_Input.Wait(kPassWaitMs);
    g_Input.RemoveMouseMessage();
    if (!g_Input.InputLButton()) break;
    // The pass's point in whole image pixels, without smoothing.
    const SelPoint at = SelCursorImage(canvas, 0, 0);
    const int x = at.x, y = at.y;
    int pressure = 0, altitude = 0;
    // Without a reading firstPass stays set, so the first successful pass still starts the stroke.
    if (!TabletPressure(&pressure, &altitude, nullptr, nullptr, firstPass ? 1 : 0)) continue;
    PaintPenEndSwitch(altitude);
    PaintPressureApply(firstPass ? 1 : 0, pressure, apply);
    if (firstPass) {
      PenDab(canvas, dc, x, y, 0, nullptr, nullptr, nullptr, nullptr, spacing, &first);
      lastX = x;
      lastY = y;
    } else if (x != lastX || y != lastY) {
      PaintLine(canvas, dc, lastX, lastY, x, y, 0, 0, nullptr, nullptr, nullptr, nullptr, 1, spacing, &first);
      lastX = x;
      lastY = y;
    }
    PaintPressureRestore();
    // Counted after the restore, which would otherwise bring back the old count.
    ++paint.dabCounter;
    firstPass = false;
  }

  paint.opacity = opacity;
  host->releaseDc(canvas, dc);
  SelXorDraw(canvas, 1);
  CanvSetModified(canvas);
  PaintPressureReset();
  // The outline stayed off during the stroke; it takes the user's tip
  // again and moves to where the pen was lifted, left as the press found it.
  PenTipBuild(1);
  // If no pass painted, lastX and lastY hold no pen position.
  if (!firstPass) {
    host->outlineShow(canvas, lastX, lastY);
    host->outlineHide(canvas);
  }
  PaintEnd(canvas);
  return 1;
}
