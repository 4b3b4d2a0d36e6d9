// The gradation pattern selector: a vertically scrolling grid of 96 by 96
// cells, one per pattern, and the cell windows that paint a pattern and
// choose it on a click.
#include <windows.h>

#include "core/win/gdi_draw.h"
#include "tools/input/input.h"
#include "tools/preset/cell_grid_wnd.h"
#include "tools/tone/tone.h"
#include "tools/tone/tone_sel_grid.h"

namespace {

constexpr COLORREF kCellPaper = RGB(255, 255, 255), kInsetGrey = RGB(128, 128, 128);
constexpr COLORREF kFlat = RGB(192, 192, 192);
constexpr int kPressFrame = 4;  // width of the frame shown while the button is held

struct ToneSelState {
  HWND cells[kToneSelPatterns] = {};
  CellGridWnd grid = {cells, kToneSelPatterns, kToneSelCellSide, "ToneSelClass", {1, kToneSelPatterns, 0, 0}};
  int selected = 0;
};
ToneSelState g_sel;

void RepaintCell(int cell) {
  if (cell >= 0 && cell < kToneSelPatterns && g_sel.cells[cell]) InvalidateRect(g_sel.cells[cell], nullptr, FALSE);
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
  return CellGridWndProc(&g_sel.grid, window, message, wParam, lParam);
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
