/*
 * Paints the rulers beside a canvas and the mark that follows the cursor. Both window classes
 * share one procedure and differ only in the vertical flag, which also picks the slot in
 * g_MarkPos. The canvas record is looked up through the parent window for each paint or mark
 * message, so the rulers hold no pointer to it. The scale is drawn on WM_PAINT, while the mark is
 * drawn at once when its message arrives.
 */
#include "frame/canvas/ruler_wnd.h"

#include <cstdio>

#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/canvas/ruler_scale.h"
#include "frame/controls/text_draw.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kMinorTick = RGB(128, 128, 255);
constexpr COLORREF kMajorTick = RGB(0, 0, 255);
constexpr COLORREF kMinorLabel = RGB(128, 128, 128);
constexpr COLORREF kMajorLabel = RGB(0, 0, 0);
constexpr COLORREF kMarkStrip = RGB(0, 0, 0);
constexpr COLORREF kMarkBox = RGB(240, 240, 240);
constexpr int kMarkStripSize = 4;
constexpr int kLabelHeight = 10;
// Ticks this far before the ruler's start may still show part of a label.
constexpr int kLabelReach = 64;

// The last mark of each ruler kind, in ruler pixels.
int g_MarkPos[2];

// The canvas window keeps its record's pointer in its extra bytes at offset 0. The result is null
// without a parent or while that slot is still empty.
const CanvData* CanvasOfRuler(HWND ruler) {
  HWND canvasWindow = GetParent(ruler);
  return canvasWindow ? reinterpret_cast<const CanvData*>(GetWindowLongPtrA(canvasWindow, 0)) : nullptr;
}

void DrawTick(HDC dc, const RulerTick& tick, int vertical, int depth) {
  // Ticks end at the inner edge, depth, and start further out when major. With a depth of 16 a
  // major tick starts at 6 and a minor one at 12.
  const int start = tick.major ? depth / 2 - 2 : 3 * depth / 4;
  const COLORREF labelColour = tick.major ? kMajorLabel : kMinorLabel;
  if (tick.label) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", tick.value);
    if (vertical)
      DrawTextRotated(dc, 0, tick.pos - 1, kLabelHeight, text, labelColour, 90, nullptr);
    else
      DrawTextRotated(dc, tick.pos + 2, 0, kLabelHeight, text, labelColour, 0, nullptr);
  }
  const COLORREF lineColour = tick.major ? kMajorTick : kMinorTick;
  if (vertical)
    GdiLine(dc, start, tick.pos, depth, tick.pos, lineColour);
  else
    GdiLine(dc, tick.pos, start, tick.pos, depth, lineColour);
}

void PaintRuler(HWND window, int vertical) {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  RulerPaint(dc, CanvasOfRuler(window), vertical, client.right, client.bottom);
  EndPaint(window, &paint);
}

void ShowMark(HWND window, int vertical, LPARAM lParam) {
  const CanvData* canvas = CanvasOfRuler(window);
  // Mark messages can still arrive while the canvas closes, and they are dropped.
  if (!canvas || canvas->closing) return;
  // The mark gets the same offset of 8 as the ticks, so a cursor at 200 is marked at 208, in line
  // with the scale.
  g_MarkPos[vertical] = static_cast<int>(lParam) + kRulerOrigin;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  RulerDrawMark(dc, vertical, client.right, client.bottom, g_MarkPos[vertical]);
  ReleaseDC(window, dc);
}

LRESULT RulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int vertical) {
  switch (message) {
    case WM_PAINT:
      PaintRuler(window, vertical);
      return 0;
    case kRulerMarkMsg:
      ShowMark(window, vertical, lParam);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

void RulerPaint(HDC dc, const CanvData* canvas, int vertical, int width, int height) {
  // depth runs across the ruler, length along it.
  const int depth = (vertical ? width : height) - kMarkStripSize;
  const int length = vertical ? height : width;
  if (vertical)
    GdiFillRect(dc, 0, 0, depth, height, kFace);
  else
    GdiFillRect(dc, 0, 0, width, depth, kFace);
  // The face is already filled, so a ruler without a canvas or a mode stays plain.
  if (!canvas || canvas->rulerMode == kRulerOff) return;
  for (const RulerTick& tick : RulerLayout(canvas, vertical)) {
    // The layout covers the whole picture, so ticks outside the window are skipped here. Those up
    // to 64 pixels before the start are still drawn for the sake of their labels.
    if (tick.pos < -kLabelReach || tick.pos > length) continue;
    DrawTick(dc, tick, vertical, depth);
  }
  if (vertical)
    GdiRaisedEdge(dc, 0, 0, depth, height - 1);
  else
    GdiRaisedEdge(dc, 0, 0, width - 1, depth);
}

void RulerDrawMark(HDC dc, int vertical, int width, int height, int mark) {
  if (vertical) {
    const int strip = 3 * width / 4;
    // Filling the whole strip wipes out the previous mark, so it must come before the box and the
    // line. At a width of 16 the strip starts at 12, just where the face painted by RulerPaint
    // ends.
    GdiFillRect(dc, strip, 0, width, height, kMarkStrip);
    GdiFillRect(dc, strip + 1, mark - 8, width, mark + 8, kMarkBox);
    GdiLine(dc, strip, mark, width, mark, kMarkStrip);
  } else {
    const int strip = 3 * height / 4;
    GdiFillRect(dc, 0, strip, width, height, kMarkStrip);
    // The box begins one pixel inside the strip, which leaves a dark line between it and the
    // scale. A mark at 208 gives a box from 200 to 216 with the line at its centre.
    GdiFillRect(dc, mark - 8, strip + 1, mark + 8, height, kMarkBox);
    GdiLine(dc, mark, strip, mark, height, kMarkStrip);
  }
}

// The flag must be exactly 0 or 1, since it indexes g_MarkPos.
LRESULT CALLBACK hGageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RulerProc(window, message, wParam, lParam, 0);
}

LRESULT CALLBACK vGageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RulerProc(window, message, wParam, lParam, 1);
}
