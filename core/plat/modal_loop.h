// Every modal loop of the program: its dialogs, message boxes, file and
// print dialogs and popup menus are run through these calls and no other
// (scripts/check-modal-loops keeps the raw calls out of the rest of the
// code). While one runs, the loop dispatches whatever reaches the thread:
// a posted command, a click on a floating panel, a dropped file. The depth
// of the loops up now lets the frame's command gate keep those waiting
// until every loop has ended, however the loop was entered.
#pragma once

#include <windows.h>
#include <commdlg.h>

// The modal loops up now on the calling thread (the user-interface thread).
int ModalLoopDepth();

// Called on the thread each time its last modal loop has ended.
void ModalLoopOnEnd(void (*handler)());

// One modal loop for the time it lives: a loop that a call below does not
// cover (another system dialog) is held by one of these around it.
class ModalLoop {
 public:
  ModalLoop();
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;
};

INT_PTR ModalDialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
int ModalMessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL ModalOpenFileName(OPENFILENAMEA* ofn);
BOOL ModalSaveFileName(OPENFILENAMEA* ofn);
BOOL ModalPrintDlg(PRINTDLGA* record);
// TrackPopupMenu, with its reserved argument left out.
int ModalPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* keep = nullptr);
