// The notice on virtual memory and the save warning: texts shown line by
// line in a list.
#include "core/model/app_state.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox_lines.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"

namespace {

constexpr char kMemNotice[] =
    "このプログラムはハードディスクを仮想メモリとして使用します。\r\n"
    "ディスクの断片化が進むと、処理が遅くなります。\r\n"
    "定期的にデフラグを行ってください。";

// Callback for MsgBoxSplitLines. Its first parameter is the list box handle that FillLines passes
// through as an untyped pointer.
void AddLine(void* list, const char* line) {
  SendMessageA(static_cast<HWND>(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

void FillLines(HWND dialog, const char* text) { MsgBoxSplitLines(text, AddLine, GetDlgItem(dialog, IDC_LIST)); }

INT_PTR CALLBACK MemNoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      FillLines(dialog, kMemNotice);
      return TRUE;
    case WM_PAINT:
      // Returning TRUE keeps the default painting from running, so PaintDialog has to do the whole
      // job.
      PaintDialog(dialog);
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // the comparison. Other commands, such as moving the window, return FALSE to get their
      // default handling.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: case IDCANCEL: case IDYES: case IDNO:
          // The check box counts for all four buttons. The close box ends the dialog above without
          // reading it, so the flag then stays clear.
          if (DlgIsChecked(dialog, IDC_NOTICE_CHECK)) g_EnvData.noticeFlag = 1;
          EndDialog(dialog, LOWORD(wParam));
          break;
        default:
          break;
      }
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK SaveWarningProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      FillLines(dialog, LoadStr(IDS_SAVE_WARNING));
      return TRUE;
    case WM_PAINT:
      PaintDialog(dialog);
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDYES: case IDNO: EndDialog(dialog, LOWORD(wParam)); break;
        // The new flag value is stored at once and stays, whichever way the dialog ends later.
        // Escape sends the same id.
        case IDCANCEL: g_EnvData.questionCheck = g_EnvData.questionCheck ? 0 : 1; break;
        default: break;
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int ShowMemNoticeDlg(HWND owner) {
  // A negative key state means the key is down. The flag has to be cleared before the test below
  // for Shift to bring the notice back.
  if (GetKeyState(VK_SHIFT) < 0) g_EnvData.noticeFlag = 0;
  // Leaves before the panels are disabled, so each EnablePanels(0) is matched by the
  // EnablePanels(1) after the dialog.
  if (g_EnvData.noticeFlag) return 1;
  EnablePanels(0);
  const INT_PTR result = DlgRun(IDD_MEM_NOTICE, owner, MemNoticeProc);
  EnablePanels(1);
  return static_cast<int>(result);
}

int ShowSaveWarningDlg(HWND owner) {
  const INT_PTR result = DlgRun(IDD_SAVE_WARNING, owner, SaveWarningProc);
  // Results other than the two answers, negative ones included, become 0.
  return result == IDYES || result == IDNO ? static_cast<int>(result) : 0;
}
