// The gradation pattern selector: a vertically scrolling grid of 96 by 96
// cells, one per pattern, and the cell windows that paint a pattern and
// choose it on a click.
#include <windows.h>

#include <algorithm>

#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "tools/input/input.h"
#include "tools/tone/tone.h"
#include "tools/tone/tone_sel_grid.h"

namespace {

constexpr COLORREF kCellPaper = RGB(255, 255, 255), kInsetGrey = RGB(128, 128, 128);
constexpr COLORREF kFlat = RGB(192, 192, 192);
constexpr int kPressFrame = 4;  // width of the frame shown while the button is held

struct ToneSelState {
  HWND cells[kToneSelPatterns] = {};
  PenGridLayout layout = {1, kToneSelPatterns, 0, 0};
  int selected = 0;
};
ToneSelState g_sel;

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

void RepaintCell(int cell) {
  if (cell >= 0 && cell < kToneSelPatterns && g_sel.cells[cell]) InvalidateRect(g_sel.cells[cell], nullptr, FALSE);
}

void ShowScrollBar(HWND grid) { SetScrollBar(grid, SB_VERT, 0, g_sel.layout.rows, g_sel.layout.visible, g_sel.layout.first); }

void Layout(HWND grid, int width, int height) {
  g_sel.layout = ToneSelLayoutFor(width, height, g_sel.layout.first);
  for (int i = 0; i < kToneSelPatterns; ++i) {
    if (!g_sel.cells[i]) continue;
    int x = 0, y = 0;
    ToneSelCellPlace(g_sel.layout, i, &x, &y);
    MoveWindow(g_sel.cells[i], x, y, kToneSelCellSide, kToneSelCellSide, TRUE);
  }
  ShowScrollBar(grid);
}

void Scroll(HWND grid, int code, int thumb) {
  const int step = PenGridScrollStep(g_sel.layout, code, thumb);
  if (!step) return;
  g_sel.layout.first += step;
  ScrollWindow(grid, 0, -kToneSelCellSide * step, nullptr, nullptr);
  ShowScrollBar(grid);
}

void PaintCell(HWND cell) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(cell, &ps);
  RECT r;
  GetClientRect(cell, &r);
  const int w = r.right, h = r.bottom, index = GetDlgCtrlID(cell);
  const int in = kToneSelPreviewInset;
  switch (ToneSelLookOf(index)) {
    case kToneSelInsetBox:
      GdiFillRect(dc, 0, 0, w, h, kCellPaper);
      GdiSunkenBoxN(dc, in, in, w - in, h - in, kInsetGrey, 2);
      break;
    case kToneSelShapePreview:
      GdiFillRect(dc, 0, 0, w, h, kCellPaper);
      ToneDrawShapePreview(dc, index, in, in, w - 2 * in, h - 2 * in);
      break;
    case kToneSelFlat:
      GdiFillRect(dc, 0, 0, w, h, kFlat);
      break;
  }
  if (index == g_sel.selected) ToneDrawChosenFrame(dc, r);
  EndPaint(cell, &ps);
}

// A thick XOR frame while the button is held, then the cell is the chosen
// one and both it and the one chosen before are repainted.
void Click(HWND cell) {
  RECT r;
  GetClientRect(cell, &r);
  auto invert = [&] {
    if (HDC dc = GetDC(cell)) {
      GdiXorRectThick(dc, 0, 0, r.right - 1, r.bottom - 1, kPressFrame);
      ReleaseDC(cell, dc);
    }
  };
  invert();
  while (g_Input.InputLButton()) {
  }
  invert();
  const int previous = g_sel.selected;
  g_sel.selected = GetDlgCtrlID(cell);
  RepaintCell(previous);
  RepaintCell(g_sel.selected);
}

}  // namespace

int ToneSelSelected() { return g_sel.selected; }

LRESULT CALLBACK ToneSelBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_sel.layout.first = 0;
      for (int i = 0; i < kToneSelPatterns; ++i)
        g_sel.cells[i] = CreateWindowExA(0, "ToneSelClass", "", WS_CHILD | WS_VISIBLE, 0, 0, kToneSelCellSide,
                                         kToneSelCellSide, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)),
                                         Instance(window), nullptr);
      return 0;
    case WM_SIZE:
      Layout(window, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
      Scroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_DESTROY:
      std::fill(std::begin(g_sel.cells), std::end(g_sel.cells), nullptr);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK ToneSelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintCell(window);
      return 0;
    case WM_LBUTTONDOWN:
      Click(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
