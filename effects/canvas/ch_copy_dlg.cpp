// The channel-copy dialog: the source and the target among the current
// layer's channels, inverting and keeping to the selection.
#include <windows.h>

#include <cstring>

#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "effects/canvas/canvas.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"

namespace {

// Lets the user pick a source and a target channel and copies one onto the other. ChCopyRun fills
// g_dialog with the active canvas's entries before the modal loop starts, the dialog procedure
// records the chosen texts there, and after OK ChCopyRun turns those texts back into channel codes
// and applies the copy. The two option flags live in globals outside this state, so they carry
// over from one opening to the next.
struct ChCopyDialog {
  ChEntry entries[kChEntryMax];
  int count;
  char choice[2][64];  // the texts chosen in the source and target lists
};
ChCopyDialog g_dialog;

void FillList(HWND dialog, int id, int list) {
  HWND box = GetDlgItem(dialog, id);
  for (int i = 0; i < g_dialog.count; ++i)
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_dialog.entries[i].text));
  SendMessageA(box, LB_SETCURSEL, 0, 0);
  // Row 0 is preselected without a click, so its text is stored here too; otherwise OK could look
  // up a choice left from an earlier run.
  std::memcpy(g_dialog.choice[list], g_dialog.entries[0].text, sizeof(g_dialog.choice[list]));
}

void TakeChoice(HWND dialog, int id, int list) {
  HWND box = GetDlgItem(dialog, id);
  const LRESULT at = SendMessageA(box, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives -1 when no row is selected. The length excludes the terminator, so 63
  // characters fit the 64-byte slot and 64 are refused; either way the earlier choice stays.
  if (at < 0 || SendMessageA(box, LB_GETTEXTLEN, at, 0) >= static_cast<LRESULT>(sizeof(g_dialog.choice[list])))
    return;
  SendMessageA(box, LB_GETTEXT, at, reinterpret_cast<LPARAM>(g_dialog.choice[list]));
}

}  // namespace

INT_PTR CALLBACK ChCopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      FillList(dialog, IDC_CHCOPY_SOURCE, 0);
      FillList(dialog, IDC_CHCOPY_TARGET, 1);
      CheckDlgButton(dialog, IDC_CHCOPY_INVERT, g_ChCopyInvert ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_CHCOPY_INSIDE, g_ChCopyInside ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CHCOPY_SOURCE: TakeChoice(dialog, IDC_CHCOPY_SOURCE, 0); break;
        case IDC_CHCOPY_TARGET: TakeChoice(dialog, IDC_CHCOPY_TARGET, 1); break;
        // The flag changes at once, so Cancel does not bring back its former value.
        case IDC_CHCOPY_INVERT: g_ChCopyInvert = !g_ChCopyInvert; break;
        case IDC_CHCOPY_INSIDE: g_ChCopyInside = !g_ChCopyInside; break;
        case IDOK: EndDialog(dialog, 1); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: break;
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

int ChCopyRun(HWND) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return 0;
  g_dialog.count = ChCopyEntries(canvas, g_dialog.entries);
  EnablePanels(0);
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_CHANNEL_COPY, g_hFrameWnd, ChCopyDlgProc, 0);
  EnablePanels(1);
  if (result != 1) return 0;
  const int source = ChCopyCode(g_dialog.entries, g_dialog.count, g_dialog.choice[0]);
  const int target = ChCopyCode(g_dialog.entries, g_dialog.count, g_dialog.choice[1]);
  if (source < 0 || target < 0) return 0;
  if (!ChCopyApply(canvas, source, target, g_ChCopyInvert, g_ChCopyInside)) return 0;
  return static_cast<int>(result);
}
