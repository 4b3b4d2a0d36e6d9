// The display window: paints the picture with the selection outline, the
// floating paste and the brush outline over it, and hands every button press
// to the current tool.
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/view_draw.h"
#include "frame/canvas/brush_outline.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_view.h"
#include "frame/canvas/canv_view_calc.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/layer_resize_dlg.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/test_hook.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/paste/paste.h"
#include "tools/select/select.h"
#include "tools/stroke/stroke.h"

namespace {

constexpr int kCloneKind = 11;
// A source x of -1000 or more counts as set, so a source a little left of the picture, such as -5,
// still works, while -1001 means none.
constexpr int kNoCloneSource = -1000;
constexpr char kCloneNeedsSource[] =
    "クローンブラシを使用するには、あらかじめ\r\n[Shift]キーを押しながらドラッグしてください。";

// The high bit tells whether the key is down at this moment; the low bit, which tells of an
// earlier press, is masked off.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

PaintState& Paint() { return g_AppState.paint; }

// The BeginPaint pair only validates the window and yields the rectangle; the picture is drawn
// after it. The overlays are toggled off before the redraw and on again after it, so their parts
// outside the rectangle, drawn twice, end up unchanged.
void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  CanvData* canvas = CanvasOf(window);
  if (!canvas || canvas->width <= 0 || canvas->height <= 0) return;
  const RECT r = paint.rcPaint;
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Read once, so that the two OutlineAtLast calls stay a pair even if the answer would change
  // during the redraw.
  const bool outline = OutlineDrawnOn(canvas) != 0;
  if (outline) OutlineAtLast(canvas);
  SelXorDraw(canvas, 1);
  PasteDraw(canvas, 0);
  LayResizeXorDraw(canvas);
  // rcPaint excludes its right and bottom edges and this call includes them: a rectangle from 0 to
  // 100 is passed as 0 to 99.
  CanvRedrawRect(canvas, nullptr, r.left, r.top, r.right - 1, r.bottom - 1);
  LayResizeXorDraw(canvas);
  SelXorDraw(canvas, 1);
  PasteDraw(canvas, 1);
  if (outline) OutlineAtLast(canvas);
  // For the benchmark of the running program: when the picture reached the
  // screen.
  TestHookLog("display painted %ld,%ld-%ld,%ld", r.left, r.top, r.right, r.bottom);
}

// A stroke with the frame timer kept from drawing outlines meanwhile.
template <typename F>
int32_t Stroke(F stroke) {
  // The flag is plainly set and cleared, not counted, so a Stroke inside another would let the
  // timer draw again before the outer one ends.
  OutlineSetStroke(1);
  const int32_t result = stroke();
  OutlineSetStroke(0);
  return result;
}

// 1 when the clone brush has no source yet; the user is told so.
bool CloneLacksSource() {
  if (Paint().PenKind != kCloneKind || PenCloneSrcX >= kNoCloneSource) return false;
  // The message box runs its own message loop, so the busy count stays raised until the user has
  // answered.
  ++g_CanvBusy;
  ShowMsgBox(g_hFrameWnd, kCloneNeedsSource, kAppTitle, kMsgOk);
  --g_CanvBusy;
  return true;
}

// A snapshot that was taken from other planes than the current one and,
// on a colour plane, the layer alpha after it (a snapshot of another plane
// keeps no alpha).
bool SnapshotFromElsewhere(CanvData* canvas) {
  const PaintState& paint = Paint();
  // Without a snapshot the answer is false and the right press goes on to PaintStroke.
  if (!paint.snapshotImage) return false;
  const bool colour = PlaneNumberOf(canvas->curPlane) == kPlaneColor;
  c_Vms* current = CanvPlane(canvas, canvas->curPlane)->image;
  // A layer's alpha plane directly follows its colour plane, hence the + 1; on another plane the
  // snapshot must hold no alpha to match.
  c_Vms* after = colour ? CanvPlane(canvas, canvas->curPlane + 1)->image : nullptr;
  return paint.snapshotColorPlane != current || paint.snapshotAlphaPlane != after;
}

// The left button by tool; false when the outline stays hidden.
bool LeftByTool(CanvData* canvas, int x, int y) {
  // OnLeftDown has already taken the outline off, and the result tells it whether to put it back.
  // A refused clone stroke therefore returns true as well.
  const int tool = Paint().ToolId;
  switch (CanvRouteOf(tool)) {
    case kRouteBrush:
      if (CloneLacksSource()) return true;
      if (CanvKindStrokes(Paint().PenKind)) {
        // Pen kind 0 with a pattern in mode 1 is drawn by dabs, although its kind would otherwise
        // take the PaintStroke path.
        if (Paint().patternImage && Paint().patternMode == 1 && Paint().PenKind == 0) {
          SkipNearDabs = 0;
          Stroke([&] { return PaintStrokeDabs(canvas, x, y, 0, 0, 0); });
          return false;
        }
        SkipNearDabs = 1;
        Stroke([&] { return PaintStroke(canvas, x, y, 0); });
        return true;
      }
      SkipNearDabs = 0;
      Stroke([&] { return PaintStrokeDabs(canvas, x, y, 0, 0, 0); });
      return true;
    case kRouteDabBrush:
      if (!CloneLacksSource()) Stroke([&] { return PaintStrokeDabs(canvas, x, y, 0, 0, 0); });
      return true;
    case kRouteEyedropper:
      PaintSpoit(canvas, 1);
      return true;
    case kRouteHand:
      CanvPan(canvas, 0, 0);
      return true;
    case kRoutePaste:
      PasteMouseDown(canvas);
      return true;
    default:
      SelMouseDown(canvas);
      return true;
  }
}

// The right button's colour pick: the outline comes back first.
void Eyedropper(CanvData* canvas) {
  // PaintSpoit leaves the outline alone here, so callers reach this with the outline off and must
  // not toggle it again.
  OutlineAtLast(canvas);
  PaintSpoit(canvas, 0);
}

void AreaRightClick(CanvData* canvas) {
  // The popup is offered only when SelRClick returned 0; the colour is picked only when both did.
  if (SelRClick(canvas) || SelAreaPopup(canvas)) OutlineAtLast(canvas);
  else Eyedropper(canvas);
}

// Redraws the outline when the tool took the click, else picks the colour.
void OutlineOrEyedropper(CanvData* canvas, int32_t taken) {
  if (taken) OutlineAtLast(canvas);
  else Eyedropper(canvas);
}

void RightByTool(CanvData* canvas, int x, int y) {
  // The outline is off on entry. A break leads to the selection's handling at the end, while the
  // cases that return have dealt with the click themselves.
  const int tool = Paint().ToolId;
  switch (CanvRouteOf(tool)) {
    case kRouteBrush:
      if (!CanvRightPaintsSnapshot(tool)) break;
      if (SnapshotFromElsewhere(canvas)) {
        // The snapshot does not belong to the current planes, so the press switches to the layer
        // tool instead of painting from it.
        CanvPressPaletteButton(CMD_TOOL_LAYER);
        OutlineAtLast(canvas);
        return;
      }
      SkipNearDabs = 1;
      // The stroke runs first, and a result of 0 turns the same press into a colour pick.
      OutlineOrEyedropper(canvas, Stroke([&] { return PaintStroke(canvas, x, y, 1); }));
      return;
    case kRouteDabBrush:
      SkipNearDabs = 0;
      OutlineOrEyedropper(canvas, Stroke([&] { return PaintStrokeDabs(canvas, x, y, 1, 1, 0); }));
      return;
    case kRoutePaste:
      OutlineOrEyedropper(canvas, PastePopup(canvas));
      return;
    case kRoutePolySel:
      // A right click that finishes the draft polygon picks no colour.
      if (!SelPolyRClick(canvas, tool, kSelPaintPoly)) Eyedropper(canvas);
      return;
    default:
      break;
  }
  AreaRightClick(canvas);
}

void PasteMenu(CanvData* canvas) {
  // Toggled off before the menu and on after it, so the outline must be showing when this is
  // called.
  OutlineAtLast(canvas);
  PastePopup(canvas);
  OutlineAtLast(canvas);
}

void OnDoubleClick(CanvData* canvas) {
  const int tool = Paint().ToolId;
  switch (CanvRouteOf(tool)) {
    case kRoutePolySel:
      // The result is ignored: the paste menu follows whether or not a polygon was finished.
      SelPolyRClick(canvas, tool, kSelPaintPoly);
      PasteMenu(canvas);
      return;
    case kRouteFreeSel:
      // Here the menu opens only when SelRClick had nothing to finish.
      if (!SelRClick(canvas)) PasteMenu(canvas);
      return;
    default:
      PasteMenu(canvas);
  }
}

void OnLeftDown(HWND window, CanvData* canvas, int x, int y) {
  // The button is asked for again because it may be up by the time the message is served; then
  // nothing starts.
  if (!g_Input.InputLButton()) return;
  OutlineAtLast(canvas);
  bool redraw = true;
  // The order sets the priority: an open resize dialog takes the press before any key, and Shift
  // with the clone brush comes before Ctrl and Space. The tool gets what is left.
  if (LayResizeOpenOn(canvas)) {
    LayResizeLeftDown(canvas, x, y);
  } else if (Paint().PenKind == kCloneKind && KeyHeld(VK_SHIFT)) {
    PenCloneSetSource(canvas);
  } else if (KeyHeld(VK_CONTROL) && Paint().ToolId != CMD_TOOL_LAYER) {
    CanvPickLayer(canvas, 0);
    // CanvPickLayer can switch planes through CanvSelectPlane, which makes the tracker forget the
    // outline, so none is put back here.
    redraw = false;
  } else if (KeyHeld(VK_SPACE)) {
    CanvPan(canvas, 0, 0);
  } else {
    redraw = LeftByTool(canvas, x, y);
  }
  if (redraw) OutlineAtLast(canvas);
  TestHookLog("left press served");
}

void OnRightDown(CanvData* canvas, int x, int y) {
  if (!g_Input.InputRButton()) return;
  if (KeyHeld(VK_CONTROL)) {
    CanvPickLayer(canvas, 1);
  } else if (KeyHeld(VK_SPACE)) {
    CanvDragZoom(canvas, 0);
  } else {
    OutlineAtLast(canvas);
    RightByTool(canvas, x, y);
  }
  TestHookLog("right press served");
}

void OnMouseMove(CanvData* canvas, int x, int y) {
  HWND active = g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  // Only the active canvas follows the mouse, so passing over another one moves neither its
  // coordinates nor its outline.
  if (!active || active != canvas->hCanvas) return;
  const int ix = CanvViewToImageX(canvas, x), iy = CanvViewToImageY(canvas, y);
  CanvShowCursorPos(canvas, ix, iy);
  SelHover(canvas);
  LayResizeMouseMove(canvas, x, y);
  // Toggling at the last point erases the old outline; the next call draws it at the new one.
  // Swapping the two would leave the old one on the screen.
  OutlineAtLast(canvas);
  CanvDrawBrushOutline(canvas, ix, iy);
}

}  // namespace

LRESULT CALLBACK CanvWndDispClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CanvData* canvas = CanvasOf(window);
  // The casts keep the sign: a press passed on from the margin can lie left of or above the
  // picture, and 0xFFFB must read as -5, not 65531.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT:
      // Called even without a record, since OnPaint must validate the window first; otherwise
      // Windows would keep sending WM_PAINT.
      OnPaint(window);
      return 0;
    case WM_SETCURSOR:
      // TRUE stops the default handling, which would put the class cursor back over the one in
      // use.
      if (g_AppState.savedCursor) return TRUE;
      break;
    case WM_MOUSEMOVE:
      if (canvas) OnMouseMove(canvas, x, y);
      return 0;
    case WM_LBUTTONDOWN:
      if (canvas) OnLeftDown(window, canvas, x, y);
      return 0;
    case WM_RBUTTONDOWN:
      if (canvas) OnRightDown(canvas, x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (canvas) OnDoubleClick(canvas);
      return 0;
    case WM_MBUTTONDOWN:
      // Mode 1 makes the pan last as long as the middle button is down.
      if (canvas) CanvPan(canvas, 0, 1);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
