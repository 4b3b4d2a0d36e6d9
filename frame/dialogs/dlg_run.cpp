/*
 * Holds the common parts of modal dialogs: running a template, setting controls, answering close
 * and paint messages, and tying edits and spins to ints through DlgIntField arrays. The message
 * helpers return true when they handled the message, so a dialog procedure can try them in turn.
 * DlgRunChoice builds a complete radio-button dialog on them, with a ChoiceRun that travels to
 * DlgChoiceProc as the creation parameter.
 */
#include "frame/dialogs/dlg_run.h"

#include <cstdio>

#include "core/plat/modal_loop.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/num_edit.h"

INT_PTR DlgRun(const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return ModalDialogBox(GetModuleHandleA(nullptr), name, owner, proc, param);
}

void DlgCheckRadio(HWND dialog, int first, int last, int chosen) {
  // Sets every button, because CheckDlgButton does not clear the others of a group.
  for (int id = first; id <= last; ++id) DlgSetCheck(dialog, id, id - first == chosen);
}

bool DlgIsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void DlgSetCheck(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void DlgEnable(HWND dialog, std::initializer_list<int> ids, bool enabled) {
  for (int id : ids)
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enabled);
}

void DlgSetTextf(HWND dialog, int id, const char* format, int value) {
  char text[64];
  // The format must take exactly one int; text beyond 63 characters is cut.
  std::snprintf(text, sizeof(text), format, value);
  SetDlgItemTextA(dialog, id, text);
}

bool DlgIsClose(UINT message, WPARAM wParam) {
  return (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ||
         (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
}

bool DlgEndOnClose(HWND dialog, UINT message, WPARAM wParam, INT_PTR cancelled) {
  if (!DlgIsClose(message, wParam)) return false;
  EndDialog(dialog, cancelled);
  return true;
}

bool DlgCommonMessage(HWND dialog, UINT message, WPARAM wParam, INT_PTR cancelled) {
  if (DlgEndOnClose(dialog, message, wParam, cancelled)) return true;
  if (message != WM_PAINT) return false;
  PaintDialog(dialog);
  return true;
}

void DlgIntFieldsShow(HWND dialog, const DlgIntField* fields, int count) {
  for (int i = 0; i < count; ++i) SetWindowInt(GetDlgItem(dialog, fields[i].edit), *fields[i].value);
}

bool DlgIntFieldsChange(HWND dialog, const DlgIntField* fields, int count, int id, int code) {
  for (int i = 0; i < count; ++i) {
    const DlgIntField& f = fields[i];
    if (f.edit != id) continue;
    // Other notices of the edit count as handled but leave the value alone.
    if (code == EN_CHANGE) EditGetInt(dialog, id, f.value, f.max, f.min);
    return true;
  }
  return false;
}

bool DlgIntFieldsSpin(HWND dialog, const DlgIntField* fields, int count, HWND bar, WPARAM code) {
  if (!bar) return false;
  const int id = GetDlgCtrlID(bar);
  for (int i = 0; i < count; ++i) {
    const DlgIntField& f = fields[i];
    // GetDlgCtrlID returns 0 on failure, so without the first test such a bar would match a field
    // that has no spin.
    if (f.spin == 0 || f.spin != id) continue;
    EditSpinInt(dialog, f.edit, f.value, f.max, f.min, LOWORD(code));
    return true;
  }
  return false;
}

namespace {

// The working choice is kept apart from the caller's int, so Cancel has nothing to undo.
struct ChoiceRun {
  DlgChoice choice;
  int working;
};

}  // namespace

INT_PTR CALLBACK DlgChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ChoiceRun* run = DlgRunData<ChoiceRun>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    DlgCheckRadio(dialog, run->choice.first, run->choice.last, run->working);
    return TRUE;
  }
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, while there is no record yet.
  if (!run) return FALSE;
  if (DlgCommonMessage(dialog, message, wParam, run->choice.cancelled)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id >= run->choice.first && id <= run->choice.last) {
    // With first at 100, a click on button 102 makes the working choice 2.
    run->working = id - run->choice.first;
  } else if (id == IDOK) {
    *run->choice.choice = run->working;
    EndDialog(dialog, run->working);
  }
  return TRUE;
}

int DlgRunChoice(const char* name, HWND owner, int first, int last, int* choice, int cancelled) {
  // May live on the stack because DlgRun returns only after the dialog has ended.
  ChoiceRun run = {{first, last, choice, cancelled}, *choice};
  const INT_PTR result = DlgRun(name, owner, DlgChoiceProc, reinterpret_cast<LPARAM>(&run));
  // A dialog that could not be made counts as cancelled.
  return result == -1 ? cancelled : static_cast<int>(result);
}
