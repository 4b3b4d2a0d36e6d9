// The XOR outline of the brush footprint that follows the cursor over the
// active canvas's display window.
#include "frame/canvas/brush_outline.h"

#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/controls/canv_windows.h"
#include "res/ids.h"
#include "tools/stroke/stroke.h"

namespace {

constexpr int kCloneKind = 11;
// In display pixels, so the cross keeps its size at every zoom.
constexpr int kCrossArm = 12;
constexpr int kOutlineTools[] = {CMD_TOOL_DAB_BRUSH, CMD_TOOL_BRUSH,   CMD_TOOL_SMUDGE, CMD_TOOL_BLUR,
                                 CMD_TOOL_CLONE,     CMD_TOOL_RAINBOW, CMD_TOOL_ERASER};

// What the XOR drawing needs to undo itself: the same shape drawn twice at one point vanishes, so
// the last point and canvas must match what is on the screen.
struct OutlineState {
  int shown = 0;
  int lastX = kOutlineForget, lastY = kOutlineForget;
  CanvData* lastCanvas = nullptr;
  // Compared by address only, to notice that another plane has become current.
  c_Vms* lastPlaneImage = nullptr;
  int strokeRunning = 0;
};
OutlineState s_outline;

bool ShowsOutline(int tool) {
  for (int t : kOutlineTools)
    if (t == tool) return true;
  return false;
}

c_Vms* CurrentPlaneImage(CanvData* canvas) {
  if (!PlaneIndexValid(canvas->curPlane)) return nullptr;
  return CanvPlane(canvas, canvas->curPlane)->image;
}

// Takes the half size from the pattern image when one is in use, otherwise from the pen radii with
// the fraction cut off, so 7.9 counts as 7. The corners are computed in image pixels and converted
// afterwards, which makes the ellipse follow the zoom.
void DrawFootprint(CanvData* canvas, int x, int y) {
  const PaintState& paint = g_AppState.paint;
  int rx, ry;
  if (paint.patternImage && paint.patternAlpha && paint.patternMode == 1) {
    rx = paint.patternImage->width / 2;
    ry = paint.patternImage->height / 2;
  } else {
    rx = static_cast<int>(paint.pen.radiusX);
    ry = static_cast<int>(paint.pen.radiusY);
  }
  HDC dc = GetDC(canvas->hDisplay);
  if (!dc) return;
  GdiXorEllipse(dc, CanvImageToViewX(canvas, x - rx), CanvImageToViewY(canvas, y - ry),
                CanvImageToViewX(canvas, x + rx), CanvImageToViewY(canvas, y + ry));
  if (paint.PenKind == kCloneKind) {
    // The clone source is an offset from the brush centre, so the cross moves along with the
    // brush.
    const int cx = CanvImageToViewX(canvas, x + PenCloneSrcX);
    const int cy = CanvImageToViewY(canvas, y + PenCloneSrcY);
    GdiXorDotLine(dc, cx - kCrossArm, cy, cx + kCrossArm, cy);
    GdiXorDotLine(dc, cx, cy - kCrossArm, cx, cy + kCrossArm);
  }
  ReleaseDC(canvas->hDisplay, dc);
}

}  // namespace

// Draws and records one point but does not erase the previous one; a caller that moves the outline
// must first draw again at the old point. When it returns early, the record stays as it was.
void CanvDrawBrushOutline(CanvData* canvas, int x, int y) {
  if (!canvas || !s_outline.shown || !ShowsOutline(g_AppState.paint.ToolId) || g_CanvBusy) return;
  // The forgetting point stands far outside every picture; nothing is drawn
  // for it (its footprint corners would overflow).
  if (x != kOutlineForget && y != kOutlineForget && canvas->hDisplay) DrawFootprint(canvas, x, y);
  s_outline.lastX = x;
  s_outline.lastY = y;
  s_outline.lastCanvas = canvas;
  s_outline.lastPlaneImage = CurrentPlaneImage(canvas);
}

// Drops the record without drawing, and only if this canvas holds it, so the outline of another
// canvas is left alone.
void CanvForgetBrushOutline(const CanvData* canvas) {
  if (!canvas || s_outline.lastCanvas != canvas) return;
  s_outline.shown = 0;
  s_outline.lastX = s_outline.lastY = kOutlineForget;
  s_outline.lastCanvas = nullptr;
  s_outline.lastPlaneImage = nullptr;
}

int OutlineDrawnOn(const CanvData* canvas) { return canvas && s_outline.lastCanvas == canvas; }

void OutlineAtLast(CanvData* canvas) { CanvDrawBrushOutline(canvas, s_outline.lastX, s_outline.lastY); }

void OutlineSetStroke(int running) { s_outline.strokeRunning = running; }

// Returns 0 when a stroke runs or no canvas is active, otherwise 1, whether or not anything was
// drawn. It draws the outline when the cursor enters the display window and erases it when the
// cursor leaves; while shown is set, it draws nothing inside the window.
int CanvTrackBrushOutline() {
  if (s_outline.strokeRunning) return 0;
  CanvData* canvas = CanvGetActive();
  if (!canvas) return 0;
  POINT at;
  if (!GetCursorPos(&at)) return 1;
  HWND under = WindowFromPoint(at);
  if (under && under == canvas->hDisplay) {
    const bool drawnHere = s_outline.lastCanvas == canvas && s_outline.lastPlaneImage == CurrentPlaneImage(canvas);
    if (drawnHere || s_outline.shown) return 1;
    // Must be set before the drawing call, which does nothing while shown is 0.
    s_outline.shown = 1;
    ScreenToClient(canvas->hDisplay, &at);
    const int x = CanvViewToImageX(canvas, at.x), y = CanvViewToImageY(canvas, at.y);
    CanvShowCursorPos(canvas, x, y);
    CanvDrawBrushOutline(canvas, x, y);
  } else if (s_outline.shown) {
    // Only the canvas that holds the outline is drawn on; on any other the
    // erasing draw would leave an outline behind.
    if (s_outline.lastCanvas == canvas) OutlineAtLast(canvas);
    // Cleared only after the erasing draw, which needs shown to be set and records the canvas
    // again.
    s_outline.shown = 0;
    s_outline.lastCanvas = nullptr;
    s_outline.lastPlaneImage = nullptr;
  }
  return 1;
}
