/*
 * Runs the brush panel and its pen-size page. Opening the panel creates both pages without a size;
 * WM_SIZE and kBrushPageMsg then go through LayoutPages, which gives the area below the caption to
 * the page chosen in g_page and shrinks the other to nothing. The size page has no copy of its
 * settings: its controls write shapeSize and shapeTip in g_AppState directly, and PenSizePageSync
 * brings the field back in line with them. Closing stores the panel's place and clears the window
 * handles.
 */
#include "frame/panels/brush_panel.h"

#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/pal_dock.h"
#include "frame/controls/text_draw.h"
#include "frame/panels/panel_frame.h"
#include "res/ids.h"
#include "tools/preset/preset.h"

namespace {

constexpr int kCaptionHeight = 12;
// The limits for typed and spun sizes alike, named in the order max, min that the EditGet and
// EditSpin functions take.
constexpr int kShapeSizeMax = 100, kShapeSizeMin = 1;

// The page shown survives closing the panel within a run.
int g_page = 0;
// Set in OnInit and null again after OnDestroy, so code that can run while the panel is closed
// must test them.
HWND g_grid = nullptr, g_sizePage = nullptr;

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// Pages are switched by size, not by visibility: both keep WS_VISIBLE or their own style, and the
// one not wanted becomes 0 by 0. In a client area of 200 by 100 the shown page gets 200 by 88 at y
// = 12.
void LayoutPages(int width, int height) {
  HWND shown = g_page == 0 ? g_grid : g_page == 1 ? g_sizePage : nullptr;
  if (!shown) return;  // another page number moves nothing
  HWND hidden = g_page == 0 ? g_sizePage : g_grid;
  if (shown) MoveWindow(shown, 0, kCaptionHeight, width, height - kCaptionHeight, TRUE);
  if (hidden) MoveWindow(hidden, 0, 0, 0, 0, TRUE);
}

void OnInit(HWND panel) {
  g_hBrushPanel = panel;
  SetWindowTextA(panel, "ペン");
  // The menu argument of a child window carries its control id. The size is zero here because
  // LayoutPages sets it later.
  g_grid = CreateWindowExA(0, SelPenBaseClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PEN_GRID)), Instance(panel), nullptr);
  g_sizePage = CreateDialogParamA(Instance(panel), IDD_PEN_SIZE_PAGE, panel, PenSizePageProc, 0);
  // A panel without a saved place opens under the colour panel.
  PanelRect fallback = PanelDefaultBrush(g_AppState.screenWidth, g_AppState.screenHeight);
  RECT colour;
  // GetWindowRect gives edges while PanelRect wants a position and a size: edges 10, 20, 210, 320
  // become left 10, top 20, width 200, height 300. The brush panel's own default width and height
  // are kept.
  if (g_hColorPanel && GetWindowRect(g_hColorPanel, &colour))
    fallback = PanelUnder(PanelRect{colour.left, colour.top, colour.right - colour.left, colour.bottom - colour.top},
                          fallback.width, fallback.height);
  // Both pages exist by now, so a WM_SIZE caused by the placing finds them.
  PanelPlace(panel, g_EnvData.brushPanelPos, g_EnvData.brushPanelSize, fallback);
  PanelInitCaption(panel, IDS_BRUSH_PANEL_TITLE);
  PalDockAdd(panel);
}

void OnDestroy(HWND panel) {
  // WM_DESTROY arrives while the window still has its rectangle, so the place can still be read
  // here.
  PanelStorePlace(panel, &g_EnvData.brushPanelPos, &g_EnvData.brushPanelSize);
  if (g_hBrushPanel == panel) g_hBrushPanel = nullptr;
  g_grid = g_sizePage = nullptr;
  PalDockRemove(panel);
}

void DrawLabel(const DRAWITEMSTRUCT* item, const char* text) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kDlgFaceColor);
  DrawTextAt(item->hDC, 2, 2, 12, text, RGB(128, 128, 128), nullptr, nullptr);
}

void DrawPageItem(const DRAWITEMSTRUCT* item) {
  const RECT& r = item->rcItem;
  // The labels paint over this black with the dialog face colour; for the tip buttons it remains
  // as the ground behind the bitmap.
  GdiFillRect(item->hDC, 0, 0, r.right - r.left - 1, r.bottom - r.top - 1, RGB(0, 0, 0));
  switch (item->CtlID) {
    case IDC_PEN_SIZE_LABEL:
      DrawLabel(item, "線の太さ");
      break;
    case IDC_PEN_TIP_LABEL:
      DrawLabel(item, "形状");
      break;
    case IDC_PEN_TIP_ROUND:
    case IDC_PEN_TIP_SQUARE: {
      const int tip = item->CtlID == IDC_PEN_TIP_ROUND ? 0 : 1;
      // A pressed button or the chosen tip has its bitmap shifted by one pixel right and down,
      // which uncovers black at the top and left and makes it look sunk.
      const int in = (item->itemState & ODS_SELECTED) || g_AppState.shapeTip == tip ? 1 : 0;
      DrawResBitmapFull(tip == 0 ? "p_c" : "p_b", item->hDC, in, in, SRCCOPY);
      break;
    }
    default:
      break;
  }
}

void Place(HWND page, int id, int x, int y, int w, int h) {
  if (HWND control = GetDlgItem(page, id)) MoveWindow(control, x, y, w, h, TRUE);
}

}  // namespace

INT_PTR CALLBACK BrushPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  // The shared panel handling goes first; what it takes never reaches the switch below.
  if (PanelCommonMessage(panel, message, wParam, lParam, CMD_VIEW_BRUSH_PANEL, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      OnInit(panel);
      return TRUE;
    case WM_SIZE:
      PanelLayoutCaption(panel, LOWORD(lParam));
      LayoutPages(LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case kBrushPageMsg:
      if (static_cast<int>(wParam) != g_page) {
        g_page = static_cast<int>(wParam);
        RECT r;
        // Changing the page sends no WM_SIZE, so the layout is redone from the present client
        // area.
        GetClientRect(panel, &r);
        LayoutPages(r.right, r.bottom);
      }
      return TRUE;
    case WM_PAINT:
      PanelPaintCaption(panel);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(panel);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK PenSizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  if (PanelBackground(page, message, kDlgFaceColor, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowInt(GetDlgItem(page, IDC_PEN_SIZE), g_AppState.shapeSize);
      return TRUE;
    case WM_SIZE:
      // The places are fixed pixels and ignore the new size; the row ends at x = 198 + 16 = 214.
      Place(page, IDC_PEN_SIZE_LABEL, 2, 4, 72, 16);
      Place(page, IDC_PEN_SIZE, 74, 4, 32, 16);
      Place(page, IDC_PEN_SIZE_SPIN, 106, 4, 8, 16);
      Place(page, IDC_PEN_TIP_LABEL, 134, 4, 24, 16);
      Place(page, IDC_PEN_TIP_ROUND, 178, 4, 16, 16);
      Place(page, IDC_PEN_TIP_SQUARE, 198, 4, 16, 16);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // This pair only marks the page as painted. The edge lines are drawn afterwards through
      // GetDC, whose output is not clipped to the update region, so both lines come out whole.
      BeginPaint(page, &paint);
      EndPaint(page, &paint);
      RECT r;
      GetClientRect(page, &r);
      HDC dc = GetDC(page);
      GdiLine(dc, 0, 0, r.right, 0, RGB(255, 255, 255));
      GdiLine(dc, 0, r.bottom - 1, r.right, r.bottom - 1, RGB(255, 255, 255));
      ReleaseDC(page, dc);
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawPageItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // The notification code is not looked at, so any notice from the field reads it again.
        case IDC_PEN_SIZE:
          EditGetInt(page, IDC_PEN_SIZE, &g_AppState.shapeSize, kShapeSizeMax, kShapeSizeMin);
          break;
        case IDC_PEN_TIP_ROUND:
        case IDC_PEN_TIP_SQUARE:
          g_AppState.shapeTip = LOWORD(wParam) == IDC_PEN_TIP_ROUND ? 0 : 1;
          // Both buttons are redrawn, since one sinks as the other rises.
          RefreshWindow(GetDlgItem(page, IDC_PEN_TIP_ROUND));
          RefreshWindow(GetDlgItem(page, IDC_PEN_TIP_SQUARE));
          break;
        default:
          break;
      }
      return TRUE;
    case WM_VSCROLL:
      // Scroll messages name their control by handle in lParam; those of other controls are
      // ignored.
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(page, IDC_PEN_SIZE_SPIN))
        EditSpinInt(page, IDC_PEN_SIZE, &g_AppState.shapeSize, kShapeSizeMax, kShapeSizeMin, wParam);
      return TRUE;
    default:
      return FALSE;
  }
}

void PenSizePageSync() {
  // The call may come at any time, so a closed panel or a page that was not created makes it do
  // nothing.
  if (!g_hBrushPanel || !g_sizePage) return;
  NumFieldRefreshInt(g_sizePage, IDC_PEN_SIZE, g_AppState.shapeSize);
}
