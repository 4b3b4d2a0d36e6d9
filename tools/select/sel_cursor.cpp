/*
 * Turns the raw cursor into the points that selection drags work with, and holds those drags
 * within limits. A reading starts as the input cursor, becomes client pixels through the paint
 * host, then canvas pixels through the view mapping, and last a snapped point, each stage built on
 * the one before. Edge scrolling and the trimming messages need windows to talk to, so in a build
 * for another platform they do nothing.
 */
#include "tools/select/sel_cursor.h"

#include <algorithm>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "tools/input/input.h"
#include "tools/stroke/paint_host.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"
#endif

namespace {
constexpr int kScrollEdge = 8;
}  // namespace

SelPoint SelCursorView(CanvData* canvas) {
  SelPoint p{0, 0};
  g_Input.InputCursor(&p.x, &p.y);
  PaintHostGet()->screenToClient(canvas, &p.x, &p.y);
  return p;
}

void SelShowCursorPos(CanvData* canvas, int x, int y) { PaintHostGet()->showCursorPos(canvas, x, y); }

SelPoint SelCursorPixel(CanvData* canvas) {
  const SelPoint v = SelCursorView(canvas);
  return {CanvViewToImageX(canvas, v.x), CanvViewToImageY(canvas, v.y)};
}

SelPoint SelCursorImage(CanvData* canvas, int offsetX, int offsetY) {
  SelPoint p = SelCursorPixel(canvas);
  CanvSnapPoint(canvas, &p.x, &p.y, offsetX, offsetY);
  return p;
}

// The inner max keeps the upper bound at 0 for a canvas of no width, since std::clamp needs a
// range that is not reversed. With width 100, x = 120 gives 99 and x = -5 gives 0.
int SelClampX(const CanvData* canvas, int x) { return std::clamp(x, 0, std::max(canvas->width - 1, 0)); }
int SelClampY(const CanvData* canvas, int y) { return std::clamp(y, 0, std::max(canvas->height - 1, 0)); }

// With width 100, keep 4 and a box from 10 to 30, dx is held to -26..86: at 86 the left side lands
// on column 96, at -26 the right side on column 4.
void SelKeepOnCanvas(const CanvData* canvas, int keep, int left, int top, int right, int bottom, int* dx, int* dy) {
  *dx = std::max(std::min(*dx, canvas->width - keep - left), keep - right);
  *dy = std::max(std::min(*dy, canvas->height - keep - top), keep - bottom);
}

#ifdef _WIN32

void SelAutoScroll(CanvData* canvas) {
  HWND container = canvas->hScroll;
  if (!container) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(container, &p);
  RECT client;
  GetClientRect(container, &client);
  // Each scroll that moved the view repaints the container at once; near a
  // corner both ways fire.
  auto scroll = [&](UINT message, WPARAM code, const int32_t& position) {
    // SendMessage returns after the container has handled the scroll, and position refers to the
    // canvas's own field, so the comparison below sees whether the view really moved.
    const int32_t before = position;
    SendMessageA(container, message, code, 0);
    if (position != before) {
      InvalidateRect(container, nullptr, FALSE);
      UpdateWindow(container);
    }
  };
  if (p.x < kScrollEdge) scroll(WM_HSCROLL, SB_LINEUP, canvas->hScrollPos);
  if (p.y < kScrollEdge) scroll(WM_VSCROLL, SB_LINEUP, canvas->vScrollPos);
  if (p.x > client.right - kScrollEdge) scroll(WM_HSCROLL, SB_LINEDOWN, canvas->hScrollPos);
  if (p.y > client.bottom - kScrollEdge) scroll(WM_VSCROLL, SB_LINEDOWN, canvas->vScrollPos);
}

void SelTrimNotify(int left, int top, int right, int bottom) {
  if (!g_hTrimPanel) return;
  // Packs x into the low 16 bits and y into the high ones; the mask keeps the sign bits of a
  // negative x out of y.
  auto packed = [](int x, int y) {
    return static_cast<LPARAM>(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
  };
  SendMessageA(g_hTrimPanel, WM_USER + 5, 0, packed(left, top));
  SendMessageA(g_hTrimPanel, WM_USER + 6, 0, packed(right, bottom));
}

#else

void SelAutoScroll(CanvData*) {}
void SelTrimNotify(int, int, int, int) {}

#endif
