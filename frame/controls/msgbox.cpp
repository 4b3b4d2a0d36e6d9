/*
 * Shows a modal box from one of four dialog templates and returns the button that ended it.
 * ShowMsgBox leaves text, caption and kind in module variables, which MsgBoxProc reads when the
 * dialog starts; the pointers are not copied, so the strings must stay valid until then.
 */
#include "frame/controls/msgbox.h"

#include "core/plat/modal_loop.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox_lines.h"
#include "res/ids.h"

namespace {

// The box being shown; the modal loop keeps it to one at a time.
const char* g_msgText = "";
const char* g_msgCaption = "";
int g_msgKind = kMsgOk;

// Indexed by the box kind, so the order must follow MsgBoxKind.
const char* const kTemplates[] = {IDD_MSGBOX, IDD_MSGBOX_YES_NO, IDD_MSGBOX_OK_CANCEL, IDD_MSGBOX_YES_NO_CANCEL};

void AddLine(void* list, const char* line) {
  SendMessageA(static_cast<HWND>(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

INT_PTR CALLBACK MsgBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND list = GetDlgItem(dialog, IDC_MSGBOX_LIST);
      SendMessageA(list, LB_RESETCONTENT, 0, 0);
      MsgBoxSplitLines(g_msgText, AddLine, list);
      SetWindowTextA(dialog, g_msgCaption);
      CenterWindow(dialog);
      bool yes = g_msgKind == kMsgYesNo || g_msgKind == kMsgYesNoCancel;
      SetFocus(GetDlgItem(dialog, yes ? IDYES : IDOK));
      return FALSE;  // the focus is set
    }
    case WM_PAINT:
      PaintDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) EndDialog(dialog, id);
      return TRUE;
    }
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int ShowMsgBox(HWND owner, const char* text, const char* caption, int kind) {
  // Checked first, since kind indexes kTemplates.
  if (kind < kMsgOk || kind > kMsgYesNoCancel) return IDCANCEL;
  g_msgText = text ? text : "";
  g_msgCaption = caption ? caption : "";
  g_msgKind = kind;
  EnablePanels(0);
  INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), kTemplates[kind], owner, MsgBoxProc, 0);
  // Must balance the disabling call above on every path, or the nesting count never returns to
  // zero and the panels stay disabled.
  EnablePanels(1);
  // Any result that is not a button id, such as a failure to create the dialog, becomes IDCANCEL.
  if (result != IDOK && result != IDCANCEL && result != IDYES && result != IDNO) return IDCANCEL;
  return static_cast<int>(result);
}
