// The resized-duplicate dialog: the new size of a duplicate, in proportion
// to the source while the keep-aspect box is checked.
#include "core/model/app_state.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/resize_dup_calc.h"
#include "frame/dialogs/small_dlgs.h"
#include "res/ids.h"

namespace {

// The keep-aspect flag and the ratio persist for the run.
int g_keepAspect = 1;
int g_ratio = 100;
ResizeDupValues g_values;
bool g_updating = false;
int g_timerId = -1;

void WriteSizes(HWND dialog) {
  g_updating = true;
  SetWindowInt(GetDlgItem(dialog, IDC_RDUP_WIDTH), g_values.width);
  SetWindowInt(GetDlgItem(dialog, IDC_RDUP_HEIGHT), g_values.height);
  SetWindowInt(GetDlgItem(dialog, IDC_RDUP_RATIO), g_values.ratio);
  g_updating = false;
}

void EnableRatio(HWND dialog) {
  DlgEnable(dialog, {IDC_RDUP_RATIO_LABEL, IDC_RDUP_RATIO, IDC_RDUP_RATIO_SPIN, IDC_RDUP_PERCENT},
            g_values.keepAspect != 0);
}

void Reformat(HWND dialog) {
  NumFieldDisarm(dialog, &g_timerId);
  g_updating = true;
  NumFieldRefreshInt(dialog, IDC_RDUP_WIDTH, g_values.width);
  NumFieldRefreshInt(dialog, IDC_RDUP_HEIGHT, g_values.height);
  NumFieldRefreshInt(dialog, IDC_RDUP_RATIO, g_values.ratio);
  g_updating = false;
}

// A typed field: the value read with clamping, the others that follow
// written back. Each other field is written only when it follows, so the
// typed one keeps its text while the user types.
void OnEdit(HWND dialog, int id) {
  ResizeDupValues& v = g_values;
  int value = id == IDC_RDUP_WIDTH ? v.width : id == IDC_RDUP_HEIGHT ? v.height : v.ratio;
  if (id == IDC_RDUP_RATIO) {
    if (!v.keepAspect) return;
    EditGetInt(dialog, id, &value, kResizeRatioMax, 1);
    ResizeDupSetRatio(&v, value);
  } else {
    EditGetInt(dialog, id, &value, kResizeSideMax, 1);
    if (id == IDC_RDUP_WIDTH) ResizeDupSetWidth(&v, value);
    else ResizeDupSetHeight(&v, value);
  }
  g_updating = true;
  if (id != IDC_RDUP_WIDTH && v.keepAspect) SetWindowInt(GetDlgItem(dialog, IDC_RDUP_WIDTH), v.width);
  if (id != IDC_RDUP_HEIGHT && v.keepAspect) SetWindowInt(GetDlgItem(dialog, IDC_RDUP_HEIGHT), v.height);
  if (id != IDC_RDUP_RATIO && v.keepAspect) SetWindowInt(GetDlgItem(dialog, IDC_RDUP_RATIO), v.ratio);
  g_updating = false;
  NumFieldArm(dialog, &g_timerId);
}

// The spins step their field as typing does (the ratio spin too, while the
// ratio is in use); the text they write raises the field's own notice.
void OnSpin(HWND dialog, HWND bar, WPARAM code) {
  const int barId = bar ? GetDlgCtrlID(bar) : 0;
  const ResizeDupValues& v = g_values;
  int value;
  switch (barId) {
    case IDC_RDUP_WIDTH_SPIN:
      value = v.width;
      EditSpinInt(dialog, IDC_RDUP_WIDTH, &value, kResizeSideMax, 1, LOWORD(code));
      break;
    case IDC_RDUP_HEIGHT_SPIN:
      value = v.height;
      EditSpinInt(dialog, IDC_RDUP_HEIGHT, &value, kResizeSideMax, 1, LOWORD(code));
      break;
    case IDC_RDUP_RATIO_SPIN:
      if (!v.keepAspect) return;
      value = v.ratio;
      EditSpinInt(dialog, IDC_RDUP_RATIO, &value, kResizeRatioMax, 1, LOWORD(code));
      break;
    default:
      return;
  }
  NumFieldArm(dialog, &g_timerId);
}

INT_PTR CALLBACK ResizeDupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      g_timerId = -1;
      CenterWindow(dialog);
      WriteSizes(dialog);
      DlgSetCheck(dialog, IDC_RDUP_KEEP, g_values.keepAspect != 0);
      EnableRatio(dialog);
      char text[128];
      wsprintfA(text, LoadStr(IDS_SOURCE_SIZE), g_values.sourceWidth, g_values.sourceHeight);
      SetDlgItemTextA(dialog, IDC_RDUP_SOURCE, text);
      return TRUE;
    }
    case WM_TIMER:
      Reformat(dialog);
      return TRUE;
    case WM_DESTROY:
      Reformat(dialog);
      return FALSE;
    case WM_VSCROLL:
      OnSpin(dialog, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (g_updating) return TRUE;
      if (id == IDC_RDUP_WIDTH || id == IDC_RDUP_HEIGHT || id == IDC_RDUP_RATIO) {
        if (HIWORD(wParam) == EN_CHANGE) OnEdit(dialog, id);
      } else if (id == IDC_RDUP_KEEP) {
        ResizeDupSetKeep(&g_values, !g_values.keepAspect);
        DlgSetCheck(dialog, id, g_values.keepAspect != 0);
        if (g_values.keepAspect) WriteSizes(dialog);
        EnableRatio(dialog);
        NumFieldArm(dialog, &g_timerId);
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowResizeDupDlg(HWND owner, int* width, int* height) {
  g_values = ResizeDupOpen(*width, *height, g_keepAspect, g_ratio);
  const bool ok = DlgRun(IDD_RESIZE_DUP, owner, ResizeDupProc) == 1;
  g_keepAspect = g_values.keepAspect;
  g_ratio = g_values.ratio;
  if (!ok) return 0;
  *width = g_values.width;
  *height = g_values.height;
  return 1;
}
