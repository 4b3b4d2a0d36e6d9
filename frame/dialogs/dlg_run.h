// What the frame's small dialogs share: running a template modally,
// radio groups, check boxes, enabling groups of controls, and number fields
// read with clamping at every change and stepped by their spin arrows.
#pragma once

#include <windows.h>

#include <initializer_list>

// Runs the template of the program's resources modally on the owner; the
// dialog's result, -1 when it could not be made.
INT_PTR DlgRun(const char* name, HWND owner, DLGPROC proc, LPARAM param = 0);

// Checks radio button first + chosen of the group first..last (none when
// chosen lies outside it).
void DlgCheckRadio(HWND dialog, int first, int last, int chosen);
bool DlgIsChecked(HWND dialog, int id);
void DlgSetCheck(HWND dialog, int id, bool checked);
void DlgEnable(HWND dialog, std::initializer_list<int> ids, bool enabled);
// The control's text from a printf format with one int.
void DlgSetTextf(HWND dialog, int id, const char* format, int value);
// 1 while the dialog's close box or Cancel ends it: WM_COMMAND IDCANCEL and
// WM_SYSCOMMAND SC_CLOSE.
bool DlgIsClose(UINT message, WPARAM wParam);

// Ends the dialog with `cancelled` on Cancel or the close box; true when it
// did.
bool DlgEndOnClose(HWND dialog, UINT message, WPARAM wParam, INT_PTR cancelled);

// The record that the opener passed to the dialog, kept in the dialog's
// user data from WM_INITDIALOG on; null before it.
template <typename T>
T* DlgRunData(HWND dialog, UINT message, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}
// What most of the dialogs answer alike: Cancel and the close box end the
// dialog with `cancelled`, WM_PAINT paints the program's dialog frame. True
// when the message was one of them.
bool DlgCommonMessage(HWND dialog, UINT message, WPARAM wParam, INT_PTR cancelled);

// A number field: its edit, the spin beside it (0 for none), the value it
// edits and its bounds.
struct DlgIntField {
  int edit;
  int spin;
  int* value;
  int min, max;
};
// Writes each field's value as "%d".
void DlgIntFieldsShow(HWND dialog, const DlgIntField* fields, int count);
// An edit's change notice: the field read with clamping. True when the
// control is one of the fields.
bool DlgIntFieldsChange(HWND dialog, const DlgIntField* fields, int count, int id, int code);
// A spin's scroll message: the field stepped by one within its bounds. True
// when the bar is one of the spins.
bool DlgIntFieldsSpin(HWND dialog, const DlgIntField* fields, int count, HWND bar, WPARAM code);

// A modal dialog whose radio buttons first..last stand for the choices
// 0..last - first: the current choice is checked at opening, a click makes
// its button's choice the working one, OK gives it and Cancel or the close
// box give cancelled. *choice is updated only on OK.
struct DlgChoice {
  int first, last;
  int* choice;
  int cancelled;
};
INT_PTR CALLBACK DlgChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int DlgRunChoice(const char* name, HWND owner, int first, int last, int* choice, int cancelled);
