/*
 * Runs the colour panel, its tabs, the palette page and the swatches on it. A tab click changes
 * g_tab and has the panel laid out again; OnSize then gives the page area to that one page. A
 * press on a swatch goes from PalPokProc either into the current colour in g_AppState.paint or
 * from there into g_PaletteData. When the current colour is taken from a swatch, notices go to the
 * panel, which forwards them to the picker page. Panel and pages share g_pages, which is filled on
 * opening and emptied on closing.
 */
#include "frame/panels/color_panel.h"

#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/cur_color.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/pal_dock.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "frame/panels/palette_swatch.h"
#include "frame/panels/panel_frame.h"
#include "frame/panels/picker_page.h"
#include "frame/panels/texture_page.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

namespace {

// These values index g_pages and are also added to IDC_PANEL_TAB_PICKER and IDS_PANEL_TAB_PICKER,
// so the control ids and the strings must be consecutive and in this order.
enum PanelTab { kTabPicker = 0, kTabPalette = 1, kTabTexture = 2, kTabCount = 3 };
// The tabs reach from y = 14 to 14 + 19 = 33 and the page begins at 32, so the two overlap by one
// pixel row.
constexpr int kTabWidth = 95, kTabHeight = 19, kTabTop = 14, kPageTop = 32;

// The chosen tab survives closing the panel within a run.
int g_tab = kTabPicker;
HWND g_pages[kTabCount];

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

void OnInit(HWND panel) {
  g_hColorPanel = panel;
  TexGridReset();
  for (int i = 0; i < kTabCount; ++i)
    CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, 0, 0, 0, 0, panel,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PANEL_TAB_PICKER + i)), Instance(panel),
                    nullptr);
  g_pages[kTabPicker] = CreateDialogParamA(Instance(panel), IDD_PICKER_PAGE, panel, PickerPageProc, 0);
  // The palette and texture pages are built from the same dialog template; the procedure makes the
  // difference.
  g_pages[kTabPalette] = CreateDialogParamA(Instance(panel), IDD_PALETTE_PAGE, panel, PalettePageProc, 0);
  g_pages[kTabTexture] = CreateDialogParamA(Instance(panel), IDD_PALETTE_PAGE, panel, TexturePageProc, 0);
  PanelPlace(panel, g_EnvData.colorPanelPos, g_EnvData.colorPanelSize,
             PanelDefaultColor(g_AppState.screenWidth, g_AppState.screenHeight));
  PanelInitCaption(panel, IDS_COLOR_PANEL_TITLE);
  PalDockAdd(panel);
}

void OnSize(HWND panel, int width, int height) {
  PanelLayoutCaption(panel, width);
  MoveWindow(GetDlgItem(panel, IDC_PANEL_TAB_PICKER), 0, kTabTop, kTabWidth, kTabHeight, TRUE);
  // The palette's own tab stays without a size: the palette is reached on
  // the picker page.
  MoveWindow(GetDlgItem(panel, IDC_PANEL_TAB_TEXTURE), kTabWidth, kTabTop, kTabWidth, kTabHeight, TRUE);
  // Hiding is done by a zero size. With a client area of 200 by 300 the chosen page gets 200 by
  // 267 at y = 32, which leaves one row free at the bottom. A page that could not be created is
  // skipped.
  for (int i = 0; i < kTabCount; ++i) {
    if (!g_pages[i]) continue;
    if (i == g_tab) MoveWindow(g_pages[i], 0, kPageTop, width, height - kPageTop - 1, TRUE);
    else MoveWindow(g_pages[i], 0, 0, 0, 0, TRUE);
  }
}

void DrawTab(const DRAWITEMSTRUCT* item) {
  // The tab number comes back out of the control id and picks the caption string as well; the
  // chosen tab gets its own bitmap and white text.
  const int tab = static_cast<int>(item->CtlID) - IDC_PANEL_TAB_PICKER;
  const RECT& r = item->rcItem;
  const bool current = tab == g_tab;
  GdiFillRect(item->hDC, 0, 0, r.right - r.left - 1, r.bottom - r.top - 1, RGB(0, 0, 0));
  DrawResBitmapFull(current ? "pal_tab1" : "pal_tab2", item->hDC, 0, 0, SRCCOPY);
  RECT box = {r.left + 4, r.top + 2, r.right, r.bottom - 4};
  DrawTextFit(item->hDC, box, LoadStr(IDS_PANEL_TAB_PICKER + tab), current ? RGB(255, 255, 255) : RGB(128, 128, 128),
              nullptr, 0, 0, 1);
}

void OnDestroy(HWND panel) {
  PanelStorePlace(panel, &g_EnvData.colorPanelPos, &g_EnvData.colorPanelSize);
  if (g_hColorPanel == panel) g_hColorPanel = nullptr;
  // The system destroys the child pages with the panel, so only the handles are dropped. Cleared
  // here, they keep a late colour notice from going to a dead window.
  for (HWND& page : g_pages) page = nullptr;
  PalDockRemove(panel);
}

// The left press on a swatch takes its colour; the right press stores the
// current colour into it. Both show an inverted frame while held.
void PressFeedback(HWND swatch, int right) {
  RECT r;
  GetClientRect(swatch, &r);
  HDC dc = GetDC(swatch);
  // XOR drawing undoes itself when repeated, so the second call must use the same rectangle to
  // restore the swatch.
  GdiXorRect(dc, 2, 2, r.right - 2, r.bottom - 2);
  PressHold(swatch, right).Wait();
  // The swatch may have been destroyed during the wait, so it is tested before it is drawn on
  // again.
  if (IsWindow(swatch)) GdiXorRect(dc, 2, 2, r.right - 2, r.bottom - 2);
  ReleaseDC(swatch, dc);
}

void TakeColour(HWND swatch) {
  PressFeedback(swatch, 0);
  const SwatchColor colour = PalSwatchColor(g_PaletteData, GetDlgCtrlID(swatch));
  // One notice goes out before the current colour is touched and one after it is complete. The
  // panel handle is tested each time.
  if (g_hColorPanel) SendMessageA(g_hColorPanel, kColorChangedMsg, 1, 2);
  CurColorRec& current = g_AppState.paint.CurColor;
  current.r = colour.r;
  current.g = colour.g;
  current.b = colour.b;
  // Must follow the three assignments, since it is told to work from the RGB values, and must
  // precede the second notice, so that the picker page hears of a finished colour.
  SetCurColor(kColorFromRgb);
  if (g_hColorPanel) SendMessageA(g_hColorPanel, kColorChangedMsg, 1, 2);
}

void StoreColour(HWND swatch) {
  // The wait comes before the current colour is read, so what gets stored is the colour at the end
  // of the press.
  PressFeedback(swatch, 1);
  const CurColorRec& current = g_AppState.paint.CurColor;
  PalSwatchStore(g_PaletteData, GetDlgCtrlID(swatch), SwatchColor{current.r, current.g, current.b});
  if (IsWindow(swatch)) RefreshWindow(swatch);
}

void PaintSwatch(HWND swatch) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(swatch, &paint);
  RECT r;
  GetClientRect(swatch, &r);
  // The colour is looked up in the palette at each paint, with the control id as the index; after
  // a store, a repaint is therefore enough.
  const SwatchColor c = PalSwatchColor(g_PaletteData, GetDlgCtrlID(swatch));
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(c.r, c.g, c.b));
  EndPaint(swatch, &paint);
}

}  // namespace

INT_PTR CALLBACK ColorPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  if (PanelCommonMessage(panel, message, wParam, lParam, CMD_VIEW_COLOR_PANEL, &result) ||
      PanelBackground(panel, message, kDlgFaceColor, &result))
    return result;
  switch (message) {
    case WM_INITDIALOG:
      OnInit(panel);
      return TRUE;
    case WM_SIZE:
      OnSize(panel, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Commands outside the run of tab ids are left unhandled.
      if (id < IDC_PANEL_TAB_PICKER || id >= IDC_PANEL_TAB_PICKER + kTabCount) return FALSE;
      g_tab = id - IDC_PANEL_TAB_PICKER;
      // The panel's real size is unchanged, so the size handling is asked for explicitly to swap
      // the pages. The tabs are redrawn after it because their look depends on g_tab.
      ResendSize(panel, 1);
      for (int i = 0; i < kTabCount; ++i) RefreshWindow(GetDlgItem(panel, IDC_PANEL_TAB_PICKER + i));
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawTab(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_PAINT:
      PanelPaintCaption(panel);
      return TRUE;
    case kColorChangedMsg:
      // Only the picker page is told; the palette and texture pages get no colour notices.
      if (g_pages[kTabPicker]) SendMessageA(g_pages[kTabPicker], message, wParam, lParam);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(panel);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK PalettePageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  INT_PTR result = 0;
  if (PanelBackground(page, message, GetSysColor(COLOR_BTNFACE), &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      // The loop number becomes the control id, from 0 to kSwatchCount - 1, and later serves as
      // the swatch's place in the palette. Sizes follow in WM_SIZE, where the cells are worked out
      // from the page's client area.
      for (int k = 0; k < kSwatchCount; ++k)
        CreateWindowExA(0, "PalPokClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, page,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(k)), Instance(page), nullptr);
      return TRUE;
    case WM_SIZE:
      for (int k = 0; k < kSwatchCount; ++k) {
        const SwatchCell cell = PalSwatchCell(k, LOWORD(lParam), HIWORD(lParam));
        MoveWindow(GetDlgItem(page, k), cell.x, cell.y, cell.width, cell.height, TRUE);
      }
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn here: the pair marks the page as painted, and the swatches are windows
      // that paint themselves.
      BeginPaint(page, &paint);
      EndPaint(page, &paint);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LRESULT CALLBACK PalPokProc(HWND swatch, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintSwatch(swatch);
      return 0;
    case WM_LBUTTONDOWN:
      // This returns only after the wait for the press has ended, as does the right press below.
      TakeColour(swatch);
      return 0;
    case WM_RBUTTONDOWN:
      StoreColour(swatch);
      return 0;
    default:
      return DefWindowProcA(swatch, message, wParam, lParam);
  }
}
