/*
 * Builds a page of child windows in three layers: the page creates one scrolling base, the base
 * creates the cells, and each cell's control id plus 1 is its slot number. Layout and scrolling
 * share g_grid, which must be reset before the base is created because creation reads its count.
 * Painting fetches a cell's picture from the slot code. A left press loads the slot into
 * g_AppState.paint through the resize dialog, while a right press goes through the file dialog and
 * the picture loader and rewrites the slot's files.
 */
#include "frame/panels/texture_page.h"

#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/cur_color.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/panels/panel_frame.h"
#include "frame/panels/tex_grid.h"
#include "frame/panels/tex_resize_dlg.h"
#include "frame/panels/tex_slot.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

TexPictureLoader g_TexPictureLoader = PlugLoadImage;

namespace {

constexpr int kBaseId = 100;
// Capacity of the handle array, above the 64 slots in use; a larger count must raise this too,
// since LayoutCells is bounded by count alone.
constexpr int kCellRoom = 69;

// The grid's state for the run, reset with every new colour panel.
struct TexGridState {
  int count;
  HWND cells[kCellRoom];
  TexGridMetrics grid;
  HWND base;
};
TexGridState g_grid = {kTexSlotCount, {}, {1, kTexSlotCount, 0, 0}, nullptr};

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// The tools that paint with the pattern as they are: choosing a texture
// while another tool is current selects the brush.
bool PaintsThePattern(int tool) {
  switch (tool) {
    case CMD_TOOL_BRUSH:
    case CMD_TOOL_PAINT_LINE:
    case CMD_TOOL_PAINT_RECT:
    case CMD_TOOL_PAINT_ELLIPSE:
    case CMD_TOOL_PAINT_RECT_OUTLINE:
    case CMD_TOOL_PAINT_ELLIPSE_OUTLINE:
    case CMD_TOOL_PAINT_POLYGON_OUTLINE:
    case CMD_IMAGE_TEXT:
      return true;
    default:
      return false;
  }
}

void RefreshSwatch() {
  if (HWND swatch = g_hOptionsBar ? GetDlgItem(g_hOptionsBar, kOptBarSwatchId) : nullptr) RefreshWindow(swatch);
}

// The inverted frame on a cell while its button is held.
void PressFeedback(HWND cell, int right) {
  RECT r;
  GetClientRect(cell, &r);
  HDC dc = GetDC(cell);
  // XOR drawing undoes itself, so the same rectangle drawn a second time restores the picture
  // without a repaint. The coordinates of both calls must stay identical.
  GdiXorRect(dc, 2, 2, r.right - 2, r.bottom - 2);
  PressHold(cell, right).Wait();
  // The cell may have been destroyed during the wait, and then there is nothing left to restore.
  if (IsWindow(cell)) GdiXorRect(dc, 2, 2, r.right - 2, r.bottom - 2);
  ReleaseDC(cell, dc);
}

// Adapts the dialog to TexDialogFn, with the panels disabled so that no other cell can be pressed
// while the pattern is half made.
int RunDialog(c_Vms* preview, int transparent, int* size, float* angle, int* rotation, void*) {
  EnablePanels(0);
  const int ok = TexResizeDlg(g_hFrameWnd, preview, size, angle, rotation, transparent);
  EnablePanels(1);
  return ok;
}

void PaintCell(HWND cell) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(cell, &paint);
  RECT r;
  GetClientRect(cell, &r);
  // Painting can also write to disk: a missing or stale cache is rebuilt here. With no readable
  // texture only the frame is drawn.
  if (DibRec* picture = TexCellPicture(g_AppState.programFolder, GetDlgCtrlID(cell) + 1)) {
    g_DibRec.DrawFit(dc, picture, 0, 0, r.right, r.bottom);
    g_DibRec.Free(&picture);
  }
  GdiRectFrame(dc, 0, 0, r.right - 1, r.bottom - 1, kDlgFaceColor);
  EndPaint(cell, &paint);
}

void LayoutCells(HWND base, int width, int height) {
  g_grid.grid = TexGridLayout(width, height, g_grid.count, g_grid.grid.top);
  const TexGridMetrics& g = g_grid.grid;
  // Rows above the top get negative positions. With 5 columns and top 2, cell 13 goes to column 3
  // at y 0, and cell 4 to column 4 two cell heights above the base.
  for (int i = 0; i < g_grid.count; ++i)
    if (g_grid.cells[i])
      MoveWindow(g_grid.cells[i], (i % g.columns) * kTexCellSide, (i / g.columns - g.top) * kTexCellSide,
                 kTexCellSide, kTexCellSide, TRUE);
  SetScrollBar(base, SB_VERT, 0, g.rows, g.visible, g.top);
}

void Scroll(HWND base, WPARAM code) {
  // The high word is a signed 16-bit thumb position. The step counts rows, positive towards the
  // end of the grid.
  const int step = TexGridScrollStep(LOWORD(code), static_cast<int16_t>(HIWORD(code)), g_grid.grid);
  if (step == 0) return;
  // The top must change together with the windows, because the next layout computes cell positions
  // from it.
  g_grid.grid.top += step;
  // SW_SCROLLCHILDREN moves the cell windows themselves, so no layout is needed; a step of 2
  // shifts them up by two cell sides.
  ScrollWindowEx(base, 0, -kTexCellSide * step, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollBar(base, SB_VERT, 0, g_grid.grid.rows, g_grid.grid.visible, g_grid.grid.top);
}

}  // namespace

void TexGridReset() {
  g_grid = TexGridState{};
  // The value-initialised state has a count of 0, with which the base would create no cells.
  g_grid.count = kTexSlotCount;
  g_grid.grid = TexGridMetrics{1, kTexSlotCount, 0, 0};
}

INT_PTR CALLBACK TexturePageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  INT_PTR result = 0;
  if (PanelBackground(page, message, GetSysColor(COLOR_BTNFACE), &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      // Created with no size; the page's WM_SIZE stretches it over the page, and that in turn lays
      // out the cells.
      CreateWindowExA(0, "TexSelBaseClass", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0, 0, 0, page,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBaseId)), Instance(page), nullptr);
      return TRUE;
    case WM_SIZE:
      if (HWND base = GetDlgItem(page, kBaseId)) MoveWindow(base, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK TexSelBaseProc(HWND base, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_grid.base = base;
      for (int i = 0; i < g_grid.count && i < kCellRoom; ++i)
        g_grid.cells[i] = CreateWindowExA(0, "TexPalPokClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, base,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), Instance(base), nullptr);
      return 0;
    case WM_SIZE:
      LayoutCells(base, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
      Scroll(base, wParam);
      return 0;
    case WM_DESTROY:
      // Clears the handles only if they still belong to this base, so the late end of an old one
      // cannot wipe those of its successor.
      if (g_grid.base == base) {
        g_grid.base = nullptr;
        for (HWND& cell : g_grid.cells) cell = nullptr;
      }
      return 0;
    default:
      return DefWindowProcA(base, message, wParam, lParam);
  }
}

LRESULT CALLBACK TexPalPokProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintCell(cell);
      return 0;
    case WM_LBUTTONDOWN:
      // The pick may ask its dialog and sends the brush command: while a
      // command runs or a modal loop is up it waits for their end.
      if (CommandGateBusy()) {
        CommandGateHold(cell, message, wParam, lParam);
        return 0;
      }
      TexCellSelect(cell);
      return 0;
    case WM_RBUTTONDOWN:
      TexCellImport(cell);
      return 0;
    default:
      return DefWindowProcA(cell, message, wParam, lParam);
  }
}

void TexCellSelect(HWND cell) {
  PressFeedback(cell, 0);
  PaintState& paint = g_AppState.paint;
  g_EnvData.patternSource = 0;
  const int result = TexSlotLoadPattern(g_AppState.programFolder, GetDlgCtrlID(cell) + 1, paint, RunDialog, nullptr);
  // Comes before the early return because the old pattern is already freed even when the slot has
  // no texture or the dialog is cancelled.
  RefreshSwatch();
  if (result != kTexPatternSet) return;  // no texture, or the dialog was cancelled: the tool stays
  g_Vms.VmsFree(&paint.snapshotImage);
  g_Vms.VmsFree(&paint.snapshotAlpha);
  if (!PaintsThePattern(paint.ToolId) && g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_TOOL_BRUSH, 0);
}

void TexCellImport(HWND cell) {
  PressFeedback(cell, 1);
  MSG pending;
  // Drops mouse messages queued for the cell during the hold, so they cannot start another press
  // once the file dialog closes.
  while (PeekMessageA(&pending, cell, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  char path[MAX_PATH] = "", name[MAX_PATH] = "";
  EnablePanels(0);
  const int chosen = FileDlgOpen(cell, path, name, g_AppState.startFolder);
  EnablePanels(1);
  if (chosen) TexImportPath(cell, path);
}

int TexImportPath(HWND cell, const char* path) {
  c_Vms *colour = nullptr, *alpha = nullptr;
  // A loader that reports success without a colour image counts as failed. The alpha may stay
  // null, and the store then deletes the slot's mask.
  const int loaded = g_TexPictureLoader && g_TexPictureLoader(path, &colour, &alpha) && colour;
  const int stored = loaded && TexSlotStore(g_AppState.programFolder, GetDlgCtrlID(cell) + 1, colour, alpha);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
  if (!stored) {
    ShowMsgBox(g_hFrameWnd, loaded ? "ファイルの書き込みに失敗しました" : "ファイルの読み込みに失敗しました", kAppTitle,
               kMsgOk);
    return 0;
  }
  // The store deleted the cache, so this repaint builds the new picture. A brush pattern already
  // loaded from the slot stays as it is until the cell is picked again.
  if (IsWindow(cell)) RefreshWindow(cell);
  return 1;
}
