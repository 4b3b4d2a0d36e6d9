// The text dialog "文字": the preview of the decorated text on the left and
// the modeless panel that holds every control on the right.
#include <windows.h>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tools/stroke/pen_src.h"
#include "tools/text/text.h"

namespace {

constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr RECT kPreview = {8, 80, 8 + 304, 80 + 256};
constexpr RECT kPanel = {328, 8, 328 + 304, 8 + 464};

// Set by TextDlg only while the modal dialog runs, so OnInit tests it for null before it refreshes
// the canvas's window.
CanvData* g_canvas = nullptr;
// Made at the first WM_CTLCOLORDLG and then reused: Windows paints with the returned brush but
// leaves it to the program, so it must outlive the message.
HBRUSH g_face = nullptr;

void OnInit(HWND dialog) {
  EnablePanels(0);
  // The window around a client area of 640 by 480.
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  // The frame grows outer to the left and above zero, so the window's size is right - left and
  // bottom - top, not right and bottom.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  PlaceWindow(dialog, 1);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
  HWND preview = CreateWindowExA(0, "TextViewClass", "", WS_CHILD | WS_VISIBLE, kPreview.left, kPreview.top,
                                 kPreview.right - kPreview.left, kPreview.bottom - kPreview.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TEXT_VIEW)), instance, nullptr);
  // The panel is a modeless child of this dialog: its OK and Cancel call EndDialog on the parent,
  // and its timer finds the preview through the parent by IDC_TEXT_VIEW.
  HWND panel = CreateDialogParamA(instance, IDD_TEXT_PANEL, dialog, TextPanelProc, 0);
  if (panel) {
    MoveWindow(panel, kPanel.left, kPanel.top, kPanel.right - kPanel.left, kPanel.bottom - kPanel.top, TRUE);
    ShowWindow(panel, SW_SHOW);
  }
  if (g_canvas && g_canvas->hDisplay) RefreshWindow(g_canvas->hDisplay);
  if (preview) InvalidateRect(preview, nullptr, FALSE);
}

INT_PTR CALLBACK TextDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    // Windows uses the low four bits of wParam for itself, so they are masked off before the
    // comparison.
    case WM_SYSCOMMAND:
      // The close box pastes the text as OK does.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORDLG:
      if (!g_face) g_face = CreateSolidBrush(kDlgFaceColor);
      return reinterpret_cast<INT_PTR>(g_face);
    case WM_COMMAND: return TRUE;
    // Undoes the EnablePanels(0) of OnInit, whichever way the dialog ends.
    case WM_DESTROY: EnablePanels(1); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int32_t TextDlg(HWND owner, CanvData* canvas) {
  g_AppState.paint.PenKind = kPenColour;
  g_canvas = canvas;
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_TEXT, owner, TextDlgProc, 0);
  g_canvas = nullptr;
  // Every result but 0 becomes -1, so callers have just two cases to handle.
  return result == 0 ? 0 : -1;
}
