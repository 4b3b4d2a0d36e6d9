// The program's own modal message box: the text as a scrolling list of lines
// (split at CR LF), four button sets, the floating panels disabled while it is
// up.
#pragma once

#include <windows.h>

#include "res/ids.h"

enum MsgBoxKind {
  kMsgOk = 0,           // OK
  kMsgYesNo = 1,        // Yes, No
  kMsgOkCancel = 2,     // OK, Cancel
  kMsgYesNoCancel = 3,  // Yes, No, Cancel
};

// The list box that shows the lines is IDC_MSGBOX_LIST.

// Shows text (code-page-932 bytes, lines separated by CR LF) under caption,
// owned by owner. Returns the id of the button that ended the box: IDOK 1,
// IDCANCEL 2, IDYES 6, IDNO 7; Esc and the close box give 2 for every kind.
// When the box cannot be shown at all the answer is IDCANCEL, so that a failed
// question never counts as Yes nor, for a save prompt, as No.
int ShowMsgBox(HWND owner, const char* text, const char* caption, int kind);
