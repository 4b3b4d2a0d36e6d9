// The scroll container: it keeps no state of its own and works on the view
// fields of its canvas's record.
#include "frame/canvas/canv_scroll.h"

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "frame/canvas/canv_view_calc.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"

namespace {

constexpr int kDisplayId = 9;
constexpr int kMarginWithRulers = 16, kMarginPlain = 8;
constexpr int kScrollMargin = 8;

// The view fields of one axis.
struct Axis {
  // Position and range point into the record, so writing through them changes the canvas; client
  // and ruler are copies from the moment AxisOf ran.
  int32_t* position;
  int32_t* range;
  int client;
  HWND ruler;
};

Axis AxisOf(CanvData* canvas, int bar) {
  if (bar == SB_HORZ) return {&canvas->hScrollPos, &canvas->hScrollRange, canvas->clientWidth, canvas->hRulerH};
  return {&canvas->vScrollPos, &canvas->vScrollRange, canvas->clientHeight, canvas->hRulerV};
}

// Moves the position by d and the display window with it.
void ApplyScroll(CanvData* canvas, int bar, int d) {
  // Without a container nothing moves, and the stored position stays as it was too.
  if (d == 0 || !canvas->hScroll) return;
  const Axis axis = AxisOf(canvas, bar);
  *axis.position += d;
  // The content moves against the position: going from 100 to 130 shifts it 30 pixels left. With
  // no rectangle given, ScrollWindow moves the child display window along.
  if (bar == SB_HORZ) ScrollWindow(canvas->hScroll, -d, 0, nullptr, nullptr);
  else ScrollWindow(canvas->hScroll, 0, -d, nullptr, nullptr);
  SetScrollBar(canvas->hScroll, bar, 0, *axis.range, axis.client, *axis.position);
  // The rulers are not moved by ScrollWindow, so they are repainted for the new position.
  if (canvas->rulerMode != 0 && axis.ruler) InvalidateRect(axis.ruler, nullptr, TRUE);
}

CanvScrollRequest RequestOf(int code) {
  // The vertical codes have the same values as the horizontal ones (SB_PAGEUP is SB_PAGELEFT,
  // SB_BOTTOM is SB_RIGHT), so one table serves both bars.
  switch (code) {
    case SB_LINELEFT: return kScrollLineBack;  // SB_LINEUP too
    case SB_LINERIGHT: return kScrollLineOn;
    case SB_PAGELEFT: return kScrollPageBack;
    case SB_PAGERIGHT: return kScrollPageOn;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return kScrollThumb;
    case SB_LEFT: return kScrollToStart;
    case SB_RIGHT: return kScrollToEnd;
    default: return kScrollNone;
  }
}

void OnScroll(HWND window, int bar, WPARAM wParam) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return;
  const Axis axis = AxisOf(canvas, bar);
  const int code = LOWORD(wParam);
  // As a signed 16-bit value this reaches 32767 at most; a thumb at 40000 would arrive as -25536,
  // which is why longer ranges are queried below.
  int thumb = static_cast<short>(HIWORD(wParam));
  // The message carries 16 bits of thumb position; a bar longer than that
  // is read for its full tracking position.
  if ((code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && *axis.range > 0x7FFF) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    // If the query fails, the position from the message is used.
    if (GetScrollInfo(window, bar, &info)) thumb = info.nTrackPos;
  }
  ApplyScroll(canvas, bar, CanvScrollDelta(RequestOf(code), *axis.position, *axis.range, axis.client, thumb));
}

// One axis of the layout: the range of the zoomed size, the position kept
// in it (the display window follows), the bar; the margin offset.
int LayoutAxis(CanvData* canvas, HWND window, int bar, int zoomed, int client) {
  // The order matters: the position is clamped against the new range, and the bar is set from
  // both. Clamping first would use the range of the old zoom.
  Axis axis = AxisOf(canvas, bar);
  *axis.range = CanvScrollRange(zoomed);
  *axis.position = CanvClampScrollPos(*axis.position, *axis.range, client);
  SetScrollBar(window, bar, 0, *axis.range, client, *axis.position);
  return CanvCentreOffset(*axis.range, client);
}

void OnSize(HWND window, int cw, int ch) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return;
  // The margin is chosen anew at each layout, so a change of rulerMode takes effect here with the
  // next WM_SIZE.
  const int margin = canvas->rulerMode != 0 ? kMarginWithRulers : kMarginPlain;
  canvas->marginLeft = margin;
  canvas->marginTop = margin;
  canvas->clientHeight = ch;
  canvas->clientWidth = cw;
  const int zw = CanvGetZoomedWidth(canvas), zh = CanvGetZoomedHeight(canvas);
  const int ox = LayoutAxis(canvas, window, SB_HORZ, zw, cw);
  const int oy = LayoutAxis(canvas, window, SB_VERT, zh, ch);
  // Ranges, positions and bars are already up to date at this point; only the placing of windows
  // needs the display window.
  if (!canvas->hDisplay) return;
  // The scroll position is taken off the offset: with an offset of 8 and a position of 100 the
  // window starts at -92.
  MoveWindow(canvas->hDisplay, ox - canvas->hScrollPos, oy - canvas->vScrollPos, zw, zh, TRUE);
  // The rulers keep their place while the view scrolls, so no scroll position is subtracted. With
  // a margin of 16 and an offset of 8 this one starts at 16 + 8 - 8 = 16 and is 15 high.
  if (canvas->hRulerH)
    MoveWindow(canvas->hRulerH, canvas->marginLeft + ox - kScrollMargin, 0, zw + canvas->marginLeft,
               canvas->marginTop - 1, TRUE);
  if (canvas->hRulerV)
    MoveWindow(canvas->hRulerV, 0, canvas->marginTop + oy - kScrollMargin, canvas->marginLeft - 1,
               zh + canvas->marginTop, TRUE);
}

void OnCreate(HWND window) {
  // The record is taken from the parent, so it must be attached there before the container is
  // created. It is then stored in this window's own extra bytes.
  CanvData* canvas = CanvasOf(GetParent(window));
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(canvas));
  if (!canvas) return;
  canvas->hScroll = window;
  HWND display = CreateWindowExA(0, "CanvWndDispClass", "", WS_CHILD | WS_VISIBLE, canvas->marginLeft,
                                 canvas->marginTop, CanvGetZoomedWidth(canvas), CanvGetZoomedHeight(canvas), window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDisplayId)),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), nullptr);
  // The display window gets its record only after CreateWindowExA returns, so its procedure has to
  // cope with messages that come earlier without one.
  if (display) SetWindowLongPtrA(display, 0, reinterpret_cast<LONG_PTR>(canvas));
  // Null after a failed creation, which OnSize and PassPress test for.
  canvas->hDisplay = display;
  if (display) InvalidateRect(display, nullptr, FALSE);
}

// A press on the margin reaches the display window in its own coordinates
// (outside the picture), so the tools can start there.
void PassPress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas || !canvas->hDisplay) return;
  POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  // With the display window at (8, 8), a press at (3, 5) becomes (-5, -3). MAKELPARAM keeps the
  // low 16 bits of each, and the receiver's casts to short bring the sign back.
  MapWindowPoints(window, canvas->hDisplay, &at, 1);
  SendMessageA(canvas->hDisplay, message, wParam, MAKELPARAM(at.x, at.y));
}

}  // namespace

void CanvScrollTo(CanvData* canvas, int bar, int position) {
  if (!canvas) return;
  const Axis axis = AxisOf(canvas, bar);
  // Sent as a thumb request, but with the whole int, so positions above 32767 arrive intact.
  ApplyScroll(canvas, bar, CanvScrollDelta(kScrollThumb, *axis.position, *axis.range, axis.client, position));
}

LRESULT CALLBACK CanvWndClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_SIZE:
      // CanvSetZoom sends this message itself with an unchanged size to get a new layout, so equal
      // sizes must not be skipped.
      OnSize(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_HSCROLL:
      OnScroll(window, SB_HORZ, wParam);
      return 0;
    case WM_VSCROLL:
      OnScroll(window, SB_VERT, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      PassPress(window, message, wParam, lParam);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
