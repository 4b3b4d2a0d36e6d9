// The print dialog: the page preview beside the panel of the current mode,
// the two mode buttons above the panels, and the print job after Print.
#include "io/print/prt_dlg.h"

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "io/print/print.h"
#include "io/print/prt_panel.h"
#include "io/print/prt_preview.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"
#include "tools/input/input.h"

// The mode, rectangle and copies are globals so that they outlive the dialog: the job runs after
// it has closed, and the next opening starts from them.
int g_PrtMode = kPrtModeNormal;
// These numbers are only placeholders; g_PrtFirstOpening makes the normal panel replace them with
// the defaults for the page and picture when it is first created.
PrtRect g_PrtRect = {kPrtMm, 100.0f, 100.0f, 0.0f, 0.0f};
int g_PrtCopies = 1;
int g_PrtFirstOpening = 1;
PrtDlgState g_PrtDlg = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, -1, -1, kPrtMm};

namespace {

constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr RECT kViewRect = {8, 8, 8 + 304, 8 + 464};
constexpr RECT kPanelRect = {328, 32, 328 + 304, 32 + 440};
// The mode buttons share the strip above the panels.
constexpr int kModeButtonTop = 8, kModeButtonHeight = 22, kModeButtonWidth = 150;
const char* const kModeLabels[2] = {"通常プリント", "シールプリント"};

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

void OnInit(HWND dialog) {
  g_PrtDlg.dialog = dialog;
  g_PrtDlg.updating = 0;
  g_PrtDlg.normalTimer = g_PrtDlg.stickerTimer = -1;
  // Undone by EnablePanels(1) in OnDestroy, so the two calls have to stay paired.
  EnablePanels(0);
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  // The layout constants are client pixels, so the outer size is worked out from the window's own
  // styles. The call moves left and top below zero for the frame and title, which is why the size
  // is taken as a difference.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceWindow(dialog, 1);
  g_PrtDlg.view = CreateWindowExA(0, "PrtViewClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, kViewRect.left,
                                  kViewRect.top, kViewRect.right - kViewRect.left, kViewRect.bottom - kViewRect.top,
                                  dialog, reinterpret_cast<HMENU>(IDC_PRT_VIEW), Instance(), nullptr);
  // The button ids are IDC_PRT_MODE_NORMAL + mode, so the sticker id must follow the normal one
  // directly; DrawModeButton and PrtSetMode's caller get the mode back by subtracting. The second
  // button starts at 328 + 154 = 482.
  for (int mode = 0; mode < 2; ++mode)
    CreateWindowExA(0, "button", kModeLabels[mode], WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                    kPanelRect.left + mode * (kModeButtonWidth + 4), kModeButtonTop, kModeButtonWidth,
                    kModeButtonHeight, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PRT_MODE_NORMAL + mode)),
                    Instance(), nullptr);
  g_PrtDlg.normalPanel = CreateDialogParamA(Instance(), IDD_PRINT_NORMAL, dialog, PrtBaseDlgProc, 0);
  g_PrtDlg.stickerPanel = CreateDialogParamA(Instance(), IDD_PRINT_STICKER, dialog, PrtBase2DlgProc, 0);
  // Needs both panel handles, since it sizes the two together.
  PrtShowPanel();
  if (g_PrtDlg.doc && g_PrtDlg.doc->hDisplay) InvalidateRect(g_PrtDlg.doc->hDisplay, nullptr, FALSE);
  if (g_PrtDlg.view) InvalidateRect(g_PrtDlg.view, nullptr, FALSE);
}

void DrawModeButton(const DRAWITEMSTRUCT* item) {
  const int mode = static_cast<int>(item->CtlID) - IDC_PRT_MODE_NORMAL;
  const RECT& r = item->rcItem;
  // The current mode's button is drawn raised and the other one flat, so a change of g_PrtMode
  // shows only after both are repainted; PrtShowPanel sees to that.
  if (mode == g_PrtMode)
    GdiRaisedBoxN(item->hDC, r.left, r.top, r.right - 1, r.bottom - 1, kPrtPanelFace, 2);
  else
    GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kPrtPanelFace);
  const RECT box = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  DrawTextFit(item->hDC, box, kModeLabels[mode == 1 ? 1 : 0], RGB(0, 0, 0), nullptr, 0, 0, 1);
}

void OnDestroy() {
  EnablePanels(1);
  // Windows sends WM_DESTROY to a parent before its children, so the panels still have their own
  // clean-up ahead of them. Their timer ids are therefore left untouched here.
  g_PrtDlg.dialog = g_PrtDlg.view = g_PrtDlg.normalPanel = g_PrtDlg.stickerPanel = nullptr;
}

}  // namespace

int PrtShowDlg(HWND owner, CanvData* canvas) {
  if (!g_Printer.Ready()) {
    ShowMsgBox(g_hFrameWnd ? g_hFrameWnd : owner, LoadStr(IDS_NO_PRINTER), kAppTitle, kMsgOk);
    return 0;
  }
  // Set before the dialog starts, because the panels and the preview read the picture's size from
  // it while they are being created and painted.
  g_PrtDlg.doc = canvas;
  // A leftover preview would show an earlier canvas. Once it is gone, the first paint makes a new
  // one from the current canvas.
  g_Vms.VmsFree(&g_PrtDlg.preview);
  const INT_PTR result = ModalDialogBox(Instance(), IDD_PRINT, owner, PrtDlgProc, 0);
  g_Vms.VmsFree(&g_PrtDlg.preview);
  // Printing starts only after the dialog has closed, from the mode, rectangle and copies it left
  // in the globals. A result other than 1 prints nothing.
  if (result == 1 && canvas) {
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (g_PrtMode == kPrtModeSticker)
      g_Printer.PrintSticker(canvas);
    else
      g_Printer.PrintNormal(canvas);
    SetCursor(previous);
  }
  g_PrtDlg.doc = nullptr;
  return static_cast<int>(result);
}

INT_PTR CALLBACK PrtDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only the two mode buttons belong to this window; the panels answer for their own items.
      if (item->CtlID != IDC_PRT_MODE_NORMAL && item->CtlID != IDC_PRT_MODE_STICKER) return FALSE;
      DrawModeButton(item);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_PRT_PRINT:  // Enter on the panel's default button
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_PRT_MODE_NORMAL:
        case IDC_PRT_MODE_STICKER:
          PrtSetMode(dialog, LOWORD(wParam) - IDC_PRT_MODE_NORMAL);
          return TRUE;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command's wParam internally, so they are masked
      // off before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void PrtShowPanel() {
  const int w = kPanelRect.right - kPanelRect.left, h = kPanelRect.bottom - kPanelRect.top;
  HWND panels[2] = {g_PrtDlg.normalPanel, g_PrtDlg.stickerPanel};
  for (int mode = 0; mode < 2; ++mode) {
    if (!panels[mode]) continue;
    // Both panels stay visible windows at the same place; the one not in use is shrunk to 0 x 0
    // instead of being hidden. Changing the size also sends WM_SIZE, on which the panel places its
    // controls.
    const bool shown = mode == g_PrtMode;
    SetWindowPos(panels[mode], nullptr, kPanelRect.left, kPanelRect.top, shown ? w : 0, shown ? h : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  if (g_PrtDlg.dialog)
    for (int id : {IDC_PRT_MODE_NORMAL, IDC_PRT_MODE_STICKER})
      InvalidateRect(GetDlgItem(g_PrtDlg.dialog, id), nullptr, FALSE);
}

void PrtSetMode(HWND dialog, int mode) {
  // Any value other than the sticker mode counts as normal, so g_PrtMode holds one of the two
  // modes.
  g_PrtMode = mode == kPrtModeSticker ? kPrtModeSticker : kPrtModeNormal;
  PrtShowPanel();
  if (g_PrtMode == kPrtModeSticker) {
    g_PrtDlg.keptUnit = g_PrtRect.unit;
    // The sticker paper is 1000 x 1480 tenths of a millimetre, the same size the sticker panel's
    // set-up asks for.
    g_Printer.RecreateDc(dialog, "", 1000, 1480);
  } else {
    g_Printer.RenewDevMode();
    g_Printer.RecreateDc(dialog, "", -1, -1);
    if (g_PrtDlg.keptUnit == kPrtInch) PrtUnitConvert(kPrtInch);
  }
  PrtRepaintPreview();
}

void PrtRepaintPreview() {
  // Does nothing while there is no preview window, so the panels may call it without checking.
  if (g_PrtDlg.view) RefreshWindow(g_PrtDlg.view);
}

// --- The preview ---------------------------------------------------------------

void PrtViewPaint(HWND view) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(view, &ps);
  RECT client;
  GetClientRect(view, &client);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  // Made once per opening, at the view's client size, and reused by later paints and by both
  // modes; a change of mode or rectangle only lays it out again. If none can be made, the view
  // stays empty and the next paint tries again.
  if (!g_PrtDlg.preview && g_PrtDlg.doc) g_PrtDlg.preview = PrtMakePreview(g_PrtDlg.doc, client.right, client.bottom);
  if (g_PrtDlg.preview) {
    if (g_PrtMode == kPrtModeSticker)
      PrtLayoutSticker(dc, g_PrtDlg.doc, g_PrtDlg.preview, client.right, client.bottom, 0, 0, 1, 0, 0);
    else
      PrtLayoutNormal(dc, g_PrtDlg.doc, g_PrtDlg.preview, client.right, client.bottom, 0, 0, 1, 0, 0);
  }
  EndPaint(view, &ps);
}

void PrtViewDrag(HWND view, int x, int y, c_Input& input) {
  HDC dc = GetDC(view);
  if (!dc) return;
  POINT end = {x, y};
  // Drawing the same rectangle twice with XOR restores the pixels beneath it, so each draw must be
  // matched by one erase with identical corners.
  GdiXorRect(dc, x, y, end.x, end.y);
  // Holds control until the button is released, polling the cursor instead of waiting for mouse
  // messages.
  while (input.InputLButton()) {
    int cx = 0, cy = 0;
    input.InputCursor(&cx, &cy);
    POINT at = {cx, cy};
    // The cursor is read in screen coordinates, whereas the drag's start and the drawing use the
    // view's own.
    ScreenToClient(view, &at);
    if (at.x != end.x || at.y != end.y) {
      // Erase with the old corner, move, then draw with the new one. A drag from 10,10 to 50,40
      // first removes the empty frame at 10,10 and then draws 10,10..50,40; changing end before
      // the erase would leave the old frame behind.
      GdiXorRect(dc, x, y, end.x, end.y);
      end = at;
      GdiXorRect(dc, x, y, end.x, end.y);
    }
    input.Wait(1);
  }
  GdiXorRect(dc, x, y, end.x, end.y);
  ReleaseDC(view, dc);
  RECT client;
  GetClientRect(view, &client);
  const int w = g_PrtDlg.doc ? g_PrtDlg.doc->width : 1, h = g_PrtDlg.doc ? g_PrtDlg.doc->height : 1;
  // The view's size goes along because the drag is in preview pixels while the rectangle is in
  // page units; the picture's size gives the aspect.
  PrtRectFromDrag(&g_PrtRect, g_Printer.Caps(), client.right, client.bottom, x, y, end.x, end.y, w, h);
  // Shows the new numbers and arms the normal panel's timer, which repaints the preview.
  PrtBaseSync();
}

LRESULT CALLBACK PrtViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PrtViewPaint(window);
      return 0;
    case WM_LBUTTONDOWN:
      // LOWORD and HIWORD are unsigned, so the cast to short brings back negative coordinates:
      // 65531 becomes -5.
      PrtViewDrag(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), g_Input);
      return 0;
    case WM_SIZE:
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
