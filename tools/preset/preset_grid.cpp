// The pen-preset grid: a vertically scrolling window of 48 by 48 cells, one
// per preset, each drawn with its own tip.
#include <windows.h>

#include <algorithm>

#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/text_draw.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/preset/cell_grid_wnd.h"
#include "tools/preset/preset.h"
#include "tools/preset/preset_edit.h"
#include "tools/preset/preset_port.h"
#include "tools/tip/tip.h"

const char SelPenBaseClass[] = "SelPenBaseClass";
const char SelPenPenClass[] = "SelPenPenClass";

namespace {

constexpr int kLabelHeight = 10;
constexpr int kDotStyle = PS_DOT;
HWND g_cells[kPenGridCells] = {};
// The layout starts as one column of 15 rows with no row visible and row 0 first.
CellGridWnd g_grid = {g_cells, kPenGridCells, kPenCellSide, SelPenPenClass, {1, kPenGridCells, 0, 0}};

PaintState& Paint() { return g_AppState.paint; }
int CurrentPreset() { return Paint().pen.curPreset; }

// A cell's control id is its preset's index. The clamp keeps an id outside the table from indexing
// past g_PenPresets.
int PresetOf(HWND cell) { return std::clamp(GetDlgCtrlID(cell), 0, kPenPresetCount - 1); }

// The current preset may have no cell here, as the grid shows just the first 15, so an index
// outside them or a cell not yet created is passed over.
void RefreshCell(int index) {
  if (index >= 0 && index < kPenGridCells && g_cells[index]) RefreshWindow(g_cells[index]);
}

void DrawPicture(HDC dc, const PenPicture& picture, int w, int h) {
  DibRec* rec = g_DibRec.Create(picture.w, picture.h, 32);
  if (!rec) return;
  for (int y = 0; y < picture.h; ++y) g_DibRec.PutRun32(rec, y, 0, picture.w - 1, &picture.px[static_cast<size_t>(y) * picture.w]);
  g_DibRec.DrawFit(dc, rec, 0, 0, w - 1, h - 1);
  g_DibRec.Free(&rec);
}

// The editor on the cell's preset, after the press that opened it ends.
void OpenEditor(HWND cell) {
  const int index = PresetOf(cell);
  RECT r;
  GetClientRect(cell, &r);
  auto invert = [&] {
    if (HDC dc = GetDC(cell)) {
      GdiXorRect(dc, 2, 2, r.right - 3, r.bottom - 3);
      ReleaseDC(cell, dc);
    }
  };
  // XOR drawing is its own inverse: the second call, with the same rectangle, takes the mark off
  // again once the right button is up.
  invert();
  while (g_Input.InputRButton()) {
  }
  invert();
  // The frame is disabled while the editor runs, and enabled again before the test of the result,
  // so a cancelled edit can't leave it locked.
  if (g_hFrameWnd) EnableWindow(g_hFrameWnd, FALSE);
  const int32_t edited = PenEditDlg(cell, index);
  if (g_hFrameWnd) EnableWindow(g_hFrameWnd, TRUE);
  if (!edited) return;
  // The built tip belongs to the current preset, so editing another one needs only its cell
  // redrawn.
  if (index == CurrentPreset()) PenTipBuild(1);
  RefreshWindow(cell);
}

}  // namespace

void SelPenPaint(HWND cell) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(cell, &ps);
  RECT r;
  GetClientRect(cell, &r);
  const int w = r.right, h = r.bottom;
  GdiFillRect(dc, 0, 0, w, h, RGB(255, 255, 255));
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, RGB(0, 0, 0));
  const int index = PresetOf(cell);
  const PenPreset& preset = g_PenPresets[index];
  PenPicture picture;
  if (PenPresetPicture(preset, &picture)) DrawPicture(dc, picture, w, h);
  // The mark goes on after the picture, which would otherwise cover it.
  if (index == CurrentPreset()) GdiXorStyleRectThick(dc, 1, 1, w - 2, h - 2, 2, kDotStyle);
  char label[32];
  if (PenPresetLabel(preset, w, label, sizeof(label))) {
    // White text one pixel right and up of the black text keeps the label readable over a dark
    // tip: in a cell 48 high, white at (2, 36), then black at (1, 37).
    DrawTextAt(dc, 2, h - 12, kLabelHeight, label, RGB(255, 255, 255), nullptr, nullptr);
    DrawTextAt(dc, 1, h - 11, kLabelHeight, label, RGB(0, 0, 0), nullptr, nullptr);
  }
  EndPaint(cell, &ps);
}

void SelPenClick(HWND cell) {
  // The outline is erased while the old tip still gives its size, and drawn again after
  // PenTipBuild. Leaving between the two calls would upset the pairing.
  PresetToggleBrushOutline();
  const int previous = CurrentPreset();
  const int index = PresetOf(cell);
  Paint().pen.curPreset = index;
  RefreshWindow(cell);
  if (previous != index) RefreshCell(previous);
  PenTipBuild(1);
  PresetToggleBrushOutline();
  if (PenPresetSelectsBrush(Paint().ToolId)) PresetPressTool(CMD_TOOL_BRUSH);
}

LRESULT CALLBACK SelPenBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CellGridWndProc(&g_grid, window, message, wParam, lParam);
}

LRESULT CALLBACK SelPenPenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_PAINT:
      SelPenPaint(window);
      return 0;
    case WM_LBUTTONDOWN:
      SelPenClick(window);
      return 0;
    case WM_RBUTTONDOWN:
    // Windows sends WM_LBUTTONDOWN before the double click, so SelPenClick has already made this
    // preset current when the editor opens.
    case WM_LBUTTONDBLCLK:
      OpenEditor(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
