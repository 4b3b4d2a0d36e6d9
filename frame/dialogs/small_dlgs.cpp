// The rulers, make-blank, channel-lock, display-options, selection-amount
// and name-input dialogs.
#include "frame/dialogs/small_dlgs.h"

#include <algorithm>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/model/app_state.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/name_check.h"
#include "res/ids.h"

int ShowRulerDlg(HWND owner, int rulerMode) {
  // An out-of-range mode is brought to the nearest radio index. The local copy keeps the caller's
  // value out of the dialog's reach.
  int mode = std::clamp(rulerMode, 0, IDC_CHOICE_LAST - IDC_CHOICE_FIRST);
  return DlgRunChoice(IDD_RULER, owner, IDC_CHOICE_FIRST, IDC_CHOICE_LAST, &mode, -1);
}

namespace {

int g_clearChoice = 0;  // persists for the run

}  // namespace

int ShowClearDlg(HWND owner) {
  // The choice is passed by address, so it lives outside the dialog and can serve as the next
  // opening's start value.
  return DlgRunChoice(IDD_CLEAR, owner, IDC_CHOICE_FIRST, IDC_CHOICE_LAST, &g_clearChoice, -1);
}

// ---- Channel lock -----------------------------------------------------------

namespace {

// A copy of the channel-lock settings from before the dialog, needed because ChanLockProc writes
// straight into g_AppState.
struct LockState {
  int32_t mode;
  int32_t flags[3];
};
LockState g_lockAtOpening;

// The same three boxes serve both modes. Flags belong to box positions, not to named channels:
// after a switch from RGB to HSV the flag that stood for R is shown for H, its value unchanged. A
// mode other than 1 is shown as RGB.
void LabelLockBoxes(HWND dialog) {
  static const char* const kLabels[2][3] = {{"&R", "&G", "&B"}, {"&H", "&S", "&V"}};
  const int mode = g_AppState.channelLockMode == 1 ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    SetDlgItemTextA(dialog, IDC_LOCK_FIRST + i, kLabels[mode][i]);
    DlgSetCheck(dialog, IDC_LOCK_FIRST + i, g_AppState.channelMayChange[i] == 1);
  }
}

INT_PTR CALLBACK ChanLockProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      CenterWindow(dialog);
      HWND list = GetDlgItem(dialog, IDC_LOCK_MODE);
      for (const char* name : {"RGB", "HSV"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      SendMessageA(list, LB_SETCURSEL, g_AppState.channelLockMode == 1 ? 1 : 0, 0);
      LabelLockBoxes(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDC_LOCK_MODE && HIWORD(wParam) == LBN_SELCHANGE) {
        const LRESULT mode = SendMessageA(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected; the mode then stays as
        // it was.
        if (mode == 0 || mode == 1) g_AppState.channelLockMode = static_cast<int32_t>(mode);
        LabelLockBoxes(dialog);
      } else if (id >= IDC_LOCK_FIRST && id <= IDC_LOCK_LAST) {
        int32_t& flag = g_AppState.channelMayChange[id - IDC_LOCK_FIRST];
        // A flag counts as set only when it is exactly 1, as in LabelLockBoxes, so a click turns
        // any other value into 1.
        flag = flag == 1 ? 0 : 1;
        DlgSetCheck(dialog, id, flag == 1);
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowChanLockDlg(HWND owner) {
  // Mode and flags must be copied before DlgRun, since the first click can already change them.
  // Any result other than 1 puts both back.
  g_lockAtOpening.mode = g_AppState.channelLockMode;
  std::copy(g_AppState.channelMayChange, g_AppState.channelMayChange + 3, g_lockAtOpening.flags);
  if (DlgRun(IDD_CHANNEL_LOCK, owner, ChanLockProc) == 1) return 1;
  g_AppState.channelLockMode = g_lockAtOpening.mode;
  std::copy(g_lockAtOpening.flags, g_lockAtOpening.flags + 3, g_AppState.channelMayChange);
  return 0;
}

// ---- Display options --------------------------------------------------------

namespace {

// Ids other than the tool bar and status bar fall to the control panel option, so callers check
// the range first. The loop and the range test in DispOptProc need the ids from IDC_DISP_TOOLBAR
// to IDC_DISP_PANEL to be consecutive.
int32_t* DispFlag(int id) {
  switch (id) {
    case IDC_DISP_TOOLBAR: return &g_EnvData.toolBarShown;
    case IDC_DISP_STATUSBAR: return &g_EnvData.statusBarShown;
    default: return &g_EnvData.ctrlPanelOption;
  }
}

INT_PTR CALLBACK DispOptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      for (int id = IDC_DISP_TOOLBAR; id <= IDC_DISP_PANEL; ++id) DlgSetCheck(dialog, id, *DispFlag(id) != 0);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= IDC_DISP_TOOLBAR && id <= IDC_DISP_PANEL) {
        int32_t* flag = DispFlag(id);
        *flag = *flag ? 0 : 1;
        DlgSetCheck(dialog, id, *flag != 0);
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowDispOptDlg(HWND owner) {
  // DispOptProc toggles the settings in place, so the old values are held here until the result is
  // known.
  const int32_t saved[3] = {g_EnvData.toolBarShown, g_EnvData.statusBarShown, g_EnvData.ctrlPanelOption};
  if (DlgRun(IDD_DISP_OPT, owner, DispOptProc) == 1) return 1;
  g_EnvData.toolBarShown = saved[0];
  g_EnvData.statusBarShown = saved[1];
  g_EnvData.ctrlPanelOption = saved[2];
  return 0;
}

// ---- Selection amount -------------------------------------------------------

namespace {

constexpr int kSelAmountMax = 50;
int g_selAmount = 1;  // both persist for the run, over all three templates
int g_selMethod = 0;

// The lower bound of 1 also matters for the result: SelAmountProc ends the dialog with the amount
// itself, and 0 has to remain free to mean Cancel.
const DlgIntField kSelAmountField[] = {{IDC_SELAMT_AMOUNT, IDC_SELAMT_SPIN, &g_selAmount, 1, kSelAmountMax}};

INT_PTR CALLBACK SelAmountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      DlgIntFieldsShow(dialog, kSelAmountField, 1);
      DlgCheckRadio(dialog, IDC_SELAMT_DENSITY, IDC_SELAMT_DITHER, g_selMethod);
      return TRUE;
    case WM_VSCROLL:
      DlgIntFieldsSpin(dialog, kSelAmountField, 1, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (DlgIntFieldsChange(dialog, kSelAmountField, 1, id, HIWORD(wParam))) return TRUE;
      // The method is the distance from the first radio id, so density gives 0 and dither gives 1
      // only while the two ids are adjacent.
      if (id == IDC_SELAMT_DENSITY || id == IDC_SELAMT_DITHER) g_selMethod = id - IDC_SELAMT_DENSITY;
      else if (id == IDOK) EndDialog(dialog, g_selAmount);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowSelAmountDlg(HWND owner, int type, int* method) {
  static const char* const kTemplates[] = {IDD_SEL_SOFTEN, IDD_SEL_SHRINK, IDD_SEL_GROW};
  // The type indexes the template table directly, so it is checked before the lookup; on this path
  // the method is not written.
  if (type < 0 || type > 2) return 0;
  const INT_PTR result = DlgRun(kTemplates[type], owner, SelAmountProc);
  if (method) *method = g_selMethod;
  return result > 0 ? static_cast<int>(result) : 0;
}

// ---- Name input -------------------------------------------------------------

namespace {

constexpr int kNameBytes = 80;  // 79 characters and the terminator

// Borrows the caller's buffer for the length of the modal run; capacity is in bytes and includes
// the terminator.
struct NameRun {
  char* buffer;
  int capacity;
};

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  NameRun* run = DlgRunData<NameRun>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    // The limit leaves out the terminator, so 79 bytes of typed text just fill the 80-byte array
    // used for reading it back.
    SendDlgItemMessageA(dialog, IDC_INPUT_EDIT, EM_LIMITTEXT, kNameBytes - 1, 0);
    SetDlgItemTextA(dialog, IDC_INPUT_EDIT, run->buffer);
    return TRUE;
  }
  if (!run) return FALSE;
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  // Notifications from the edit box copy its text into the caller's buffer, so the name is already
  // there when OK arrives and remains there after Cancel.
  if (id == IDC_INPUT_EDIT) {
    char text[kNameBytes] = "";
    GetDlgItemTextA(dialog, IDC_INPUT_EDIT, text, sizeof(text));
    // A cut at a byte count can fall between the halves of a double-byte character, so the end is
    // trimmed before the copy.
    DbcsTrimDangling(text);
    DbcsCopy(run->buffer, static_cast<size_t>(run->capacity), text);
  } else if (id == IDOK) {
    // The check reads the caller's buffer, not the edit box, so it judges the name as shortened to
    // fit: with a capacity of 16, at most 15 bytes are tested and returned.
    if (NameIsSafe(run->buffer)) EndDialog(dialog, 1);
    else ShowMsgBox(dialog, LoadStr(IDS_NAME_REFUSED), kAppTitle, kMsgOk);
  }
  return TRUE;
}

}  // namespace

int ShowNameDlg(HWND owner, char* name, int capacity) {
  if (!name || capacity <= 0) return 0;
  // The smaller limit wins: a 260-byte buffer is used up to 80 bytes, a 32-byte one up to 32.
  NameRun run = {name, std::min(capacity, kNameBytes)};
  // Emptied before the dialog opens, so the edit box starts blank and a Cancel without typing
  // leaves an empty name.
  name[0] = 0;
  return DlgRun(IDD_NAME_INPUT, owner, NameProc, reinterpret_cast<LPARAM>(&run)) == 1 ? 1 : 0;
}
