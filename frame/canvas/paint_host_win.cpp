/*
 * Gives the painting engine its access to the canvas's display window through a table of plain
 * functions, so the engine itself needs no window handles. Image coordinates are turned into view
 * pixels here before anything is drawn. Drawing on a canvas that has no display window is skipped.
 */
#include "frame/canvas/paint_host_win.h"

#include <windows.h>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "core/win/view_draw.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/canvas/brush_outline.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/controls/dlg_util.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kHandleHalf = 4;  // handle squares reach 4 view pixels around their point

// May return null, and a context obtained here must go back through ReleaseDisplayDc, which
// accepts that null.
void* GetDisplayDc(CanvData* canvas) { return canvas->hDisplay ? GetDC(canvas->hDisplay) : nullptr; }

void ReleaseDisplayDc(CanvData* canvas, void* dc) {
  if (dc) ReleaseDC(canvas->hDisplay, static_cast<HDC>(dc));
}

// The image rectangle's view pixels, right and bottom exclusive in the
// image and inclusive in the view.
void Redraw(CanvData* canvas, void* dc, int left, int top, int right, int bottom) {
  if (!canvas->hDisplay) return;
  const int vl = CanvImageToViewX(canvas, left), vt = CanvImageToViewY(canvas, top);
  // The exclusive edge is converted first and then reduced by 1. If the view doubles the picture,
  // image columns 3 to 5 become view pixels 6 to 9; reducing first would stop at 8 and lose part
  // of the last column.
  const int vr = CanvImageToViewX(canvas, right) - 1, vb = CanvImageToViewY(canvas, bottom) - 1;
  // In a reduced view both edges can land on the same pixel, which leaves nothing to redraw.
  if (vr < vl || vb < vt) return;
  CanvRedrawRect(canvas, static_cast<HDC>(dc), vl, vt, vr, vb);
}

void Repaint(CanvData* canvas) {
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
}

// ShowCursor keeps a counter, so every hide needs one matching show.
void ShowMouseCursor(int show) { ShowCursor(show ? TRUE : FALSE); }

void ToClient(CanvData* canvas, int* x, int* y) {
  POINT p = {*x, *y};
  if (canvas->hDisplay) ScreenToClient(canvas->hDisplay, &p);
  *x = p.x;
  *y = p.y;
}

void OutlineHide(CanvData* canvas) { OutlineAtLast(canvas); }
void OutlineShow(CanvData* canvas, int x, int y) { CanvDrawBrushOutline(canvas, x, y); }

void FlushMouse(CanvData* canvas) {
  if (!canvas->hDisplay) return;
  MSG msg;
  // The empty loop discards the mouse messages waiting for this window, and other messages stay
  // queued.
  while (PeekMessageA(&msg, canvas->hDisplay, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

// Inverting twice restores the pixels, so a box is removed by a second call with the same
// arguments while zoom and scroll are unchanged.
void XorBox(CanvData* canvas, int left, int top, int right, int bottom, int handles) {
  if (!canvas->hDisplay) return;
  HDC dc = GetDC(canvas->hDisplay);
  if (!dc) return;
  const int l = CanvImageToViewX(canvas, left), t = CanvImageToViewY(canvas, top);
  const int r = CanvImageToViewX(canvas, right), b = CanvImageToViewY(canvas, bottom);
  GdiXorRect(dc, l, t, r, b);
  if (handles) {
    const int mx = (l + r) / 2, my = (t + b) / 2;
    // Corners come first, then the middles of the sides. With l = 10 and r = 31, mx is 20 and its
    // handle reaches from 16 to 24.
    const POINT points[] = {{l, t}, {r, t}, {r, b}, {l, b}, {mx, t}, {mx, b}, {l, my}, {r, my}};
    for (const POINT& p : points) GdiXorRect(dc, p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf);
  }
  ReleaseDC(canvas->hDisplay, dc);
}

// The result is the cursor that was set before, for RestoreCursor. A name that fails to load
// leaves the cursor alone and gives null, which RestoreCursor ignores.
void* SetNamedCursor(const char* name) {
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), name);
  return cursor ? SetCursor(cursor) : nullptr;
}

void RestoreCursor(void* previous) {
  if (previous) SetCursor(static_cast<HCURSOR>(previous));
}

void ShowPos(CanvData* canvas, int x, int y) { CanvShowCursorPos(canvas, x, y); }

void RefreshToolButton(int command) {
  if (HWND button = ToolBarButtonOf(command)) RefreshWindow(button);
}

void XorScreenLine(int x0, int y0, int x1, int y1) {
  // This context covers the whole screen, so the points are screen coordinates.
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  GdiXorDotLine(dc, x0, y0, x1, y1);
  ReleaseDC(nullptr, dc);
}

// The entries are matched by position, so their order must follow the fields of PaintHost.
const PaintHost kDisplayHost = {GetDisplayDc, ReleaseDisplayDc, Redraw,        Repaint,      ShowMouseCursor,
                                ToClient,     OutlineHide,      OutlineShow,   FlushMouse,   XorBox,
                                SetNamedCursor, RestoreCursor,  ShowPos,       RefreshToolButton, XorScreenLine};

}  // namespace

const PaintHost* CanvPaintHost() { return &kDisplayHost; }
