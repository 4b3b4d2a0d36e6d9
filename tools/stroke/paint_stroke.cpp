/*
 * Turns a held mouse button or pen into dabs on the current plane, in loops that keep control
 * until the button comes up. PaintStroke is the entry and picks the route: the rim pen, a pattern
 * image (PaintStrokeDabs), a tablet pen, or its own loop of lines. Both loops here take a
 * PaintSampleAt position each pass, hand it to PenDab or PaintLine, and count in the shared
 * dabCounter. StrokeScope brackets them and gives back display context and opacity; the undo level
 * has to be saved before the first dab changes the plane.
 */
#include "tools/stroke/paint_stroke.h"

#include <algorithm>
#include <cmath>

#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/tex_resize_state.h"
#include "frame/settings/settings_records.h"
#include "tools/input/input.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pressure_stroke.h"
#include "tools/stroke/rim_pen.h"
#include "tools/stroke/stroke.h"
#include "tools/tablet/tablet.h"
#include "tools/tip/tip_shapes.h"

namespace {

constexpr int kKeyShift = 0x10;

PaintState& Paint() { return g_AppState.paint; }

bool ButtonHeld(int rightButton) { return (rightButton ? g_Input.InputRButton() : g_Input.InputLButton()) != 0; }

bool RestoreSource() { return g_EnvData.patternSource != 0; }

bool PresetIsRimPen() {
  const int index = std::clamp<int32_t>(Paint().pen.curPreset, 0, kPenPresetCount - 1);
  return TipTypeOfShape(g_PenPresets[index].shape) == kTipEllipse;
}

int Rounded(double v) { return static_cast<int>(v + 0.5); }

// Everything a stroke hides while it runs, shown again at its end.
class StrokeScope {
 public:
  StrokeScope(CanvData* canvas, bool hideCursor) : m_canvas(canvas), m_host(PaintHostGet()), m_hideCursor(hideCursor) {
    g_Input.SetSmoothCount(g_EnvData.cursorAverage);
    Paint().dabCounter = 0;
    SelXorDraw(canvas, 1);
    // Shift is read once, at the press: with it held the stroke ends after a single pass, and
    // letting go later changes nothing.
    m_single = g_Input.InputKey(kKeyShift) != 0;
    m_opacity = Paint().opacity;
  }
  // The cursor hidden (for the line loop), the display window's device
  // context taken, the brush outline hidden when asked.
  void Begin(bool hideOutline) {
    if (m_hideCursor) m_host->showCursor(0);
    m_dc = m_host->getDc(m_canvas);
    if (hideOutline) m_host->outlineHide(m_canvas);
  }
  // Gives back what the constructor and Begin took, so Begin has to run before the scope closes:
  // it obtains the context released here. SelXorDraw is the same call at both ends and must stay
  // paired.
  ~StrokeScope() {
    m_host->releaseDc(m_canvas, m_dc);
    Paint().opacity = m_opacity;
    SelXorDraw(m_canvas, 1);
    CanvSetModified(m_canvas);
    if (m_hideCursor) m_host->showCursor(1);
  }
  bool Single() const { return m_single; }
  void* Dc() const { return m_dc; }
  const PaintHost* Host() const { return m_host; }

 private:
  CanvData* m_canvas;
  const PaintHost* m_host;
  bool m_hideCursor;
  bool m_single = false;
  int32_t m_opacity = 255;
  void* m_dc = nullptr;
};

}  // namespace

PaintSample PaintSampleAt(CanvData* canvas, int restart) {
  const PaintHost* host = PaintHostGet();
  PaintSample s{};
  if (canvas->grid[kGridSnap] && canvas->grid[kGridShown]) {
    const SelPoint at = SelCursorImage(canvas, 0, 0);
    s.ix = at.x;
    s.iy = at.y;
    s.x = s.ix;
    s.y = s.iy;
    return s;
  }
  double mx = 0, my = 0;
  g_Input.InputSmoothPos(&mx, &my, restart);
  int vx = static_cast<int>(mx), vy = static_cast<int>(my);
  // The conversions below take whole pixels, so the fraction is set aside and added back at the
  // end: a smoothed 300.4 that maps to image column 120 becomes ix 120 and x 120.4.
  const double fx = mx - vx, fy = my - vy;
  host->screenToClient(canvas, &vx, &vy);
  s.ix = CanvViewToImageX(canvas, vx);
  s.iy = CanvViewToImageY(canvas, vy);
  s.x = s.ix + fx;
  s.y = s.iy + fy;
  return s;
}

int32_t PaintStroke(CanvData* canvas, int x, int y, int rightButton) {
  if (!canvas) return 0;
  PaintState& paint = Paint();
  const double spacing = PaintSpacing();
  if (PresetIsRimPen()) {
    const int32_t opacity = paint.opacity;
    paint.opacity = 255;
    const int32_t result = PaintStrokeRim(canvas, rightButton);
    paint.opacity = opacity;
    return result;
  }
  int pressure = 0, altitude = 0;
  const bool reading = TabletIsOpen() && TabletPressure(&pressure, &altitude, nullptr, nullptr, 1);
  if (paint.patternImage) {
    int restore = rightButton;
    if (reading) {
      // The pen's eraser end restores as the right button does.
      restore = rightButton || altitude < 0 ? 1 : 0;
      if (!rightButton) g_TabletEraserEnd = altitude < 0 ? 1 : 0;
    }
    // The button and the restore flag travel separately: the eraser end with the left button gives
    // rightButton 0 and restore 1, so the loop polls the left button while its dabs restore.
    return PaintStrokeDabs(canvas, x, y, rightButton, restore, reading ? 1 : 0);
  }
  if (!rightButton && reading) {
    PaintPenEndSwitch(altitude);
    return PaintStrokeTablet(canvas);
  }
  if (rightButton && !RestoreSource()) return 0;

  PaintBegin(canvas, 0);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  {
    StrokeScope scope(canvas, true);
    scope.Begin(true);
    const PaintHost* host = scope.Host();
    int first = 1;
    double lineX = 0, lineY = 0;
    for (bool firstPass = true;; firstPass = false) {
      g_Input.RemoveMouseMessage();
      if (!ButtonHeld(rightButton)) break;
      const PaintSample s = PaintSampleAt(canvas, firstPass ? 1 : 0);
      if (firstPass || scope.Single()) {
        host->outlineHide(canvas);
        PenDab(canvas, scope.Dc(), s.x, s.y, rightButton, nullptr, nullptr, nullptr, nullptr, spacing, &first);
        // The line starts from the whole point though the dab lay at the fraction. With y
        // unchanged, after a press at 120.4 a sample of 120.45 still rounds to 120 and draws
        // nothing, while 120.6 rounds to 121 and draws from 120 to 120.6.
        lineX = s.ix;
        lineY = s.iy;
        host->outlineShow(canvas, s.ix, s.iy);
      } else if (Rounded(s.x) != Rounded(lineX) || Rounded(s.y) != Rounded(lineY)) {
        host->outlineHide(canvas);
        PaintLine(canvas, scope.Dc(), lineX, lineY, s.x, s.y, 0, rightButton, nullptr, nullptr, nullptr, nullptr, 1,
                  spacing, &first);
        lineX = s.x;
        lineY = s.y;
        host->outlineShow(canvas, s.ix, s.iy);
      }
      // Passes without movement count too, and PaintLine adds one for each of its dabs, so the
      // rainbow source, which takes its hue from this counter, keeps changing while the cursor
      // rests.
      ++paint.dabCounter;
      if (scope.Single()) break;
    }
    host->outlineHide(canvas);
  }
  PaintHostGet()->flushMouse(canvas);
  PaintEnd(canvas);
  return 1;
}

int32_t PaintStrokeDabs(CanvData* canvas, int, int, int rightButton, int restore, int tablet) {
  if (!canvas) return 0;
  PaintState& paint = Paint();
  const double spacing = PaintSpacing();
  if (rightButton && !RestoreSource()) return 0;
  const bool stamped = paint.patternAlpha && paint.patternMode == 1 && paint.patternImage;
  bool passed = false;
  PaintSample last{-1.0, -1.0, -1, -1};
  {
    StrokeScope scope(canvas, false);
    const PaintHost* host = scope.Host();
    host->outlineHide(canvas);
    PaintBegin(canvas, 0);
    g_CanvUndo.CanvUndoSave(canvas, -1, 1);
    scope.Begin(false);
    const int threshold =
        stamped ? TexStampDistance(paint.patternImage->width, paint.patternImage->height, g_TexResizeState.spacing)
                : 0;
    double travelled = 0;
    int first = 1;
    for (bool firstPass = true;; firstPass = false) {
      g_Input.RemoveMouseMessage();
      if (!ButtonHeld(rightButton)) break;
      const PaintSample s = PaintSampleAt(canvas, firstPass ? 1 : 0);
      // Each pass starts from the stroke's own opacity, put back after the dab: at 200, a pressure
      // of 128 gives about 100, and without the reset the next pass would fall to about 50.
      const int32_t opacity = paint.opacity;
      if (tablet) {
        // A reading tells which end of the pen is down; the right button
        // restores whichever it is. The pressure (the last one while no
        // packet comes) weighs the opacity when the tablet settings say so.
        int pressure = 0, altitude = 0;
        if (TabletReadPacket(&pressure, &altitude, nullptr, nullptr, firstPass ? 1 : 0))
          restore = rightButton || altitude < 0 ? 1 : 0;
        if (g_EnvData.pressureOpacity)
          paint.opacity = MulT(std::clamp<int32_t>(opacity, 0, 255), std::clamp(pressure, 0, 255));
      }
      const int dabRestore = restore;
      bool dab;
      if (stamped) {
        // Distance adds up along the path. With a threshold of 40, three moves of 15 reach 45 and
        // lay a dab, and the excess of 5 is dropped; one jump of 200 also lays a single dab. The
        // first pass measures from (-1, -1), which the reset clears.
        travelled += std::hypot(s.x - last.x, s.y - last.y);
        dab = firstPass || travelled > threshold;
        if (dab) travelled = 0;
      } else {
        dab = s.x != last.x || s.y != last.y;
      }
      if (dab) {
        host->outlineHide(canvas);
        PenDab(canvas, scope.Dc(), s.x, s.y, dabRestore, nullptr, nullptr, nullptr, nullptr, spacing, &first);
        host->outlineShow(canvas, s.ix, s.iy);
      }
      paint.opacity = opacity;
      last = s;
      passed = true;
      ++paint.dabCounter;
      if (scope.Single()) break;
    }
    PaintEnd(canvas);
  }
  // The passed flag covers a button released before the first sample, when last holds no real
  // position.
  const bool imageMode = paint.patternImage && paint.patternMode == 1 && paint.PenKind == 0;
  if (passed && !imageMode) PaintHostGet()->outlineShow(canvas, last.ix, last.iy);
  return 1;
}
