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

// The loops that the system runs inside DefWindowProc count in the same
// depth while the thread watches its windows (the frame's command gate
// does, from the frame's creation to its end): the menu bar's and the
// system menu's, from WM_ENTERMENULOOP to WM_EXITMENULOOP, and the move and
// size loop, from WM_ENTERSIZEMOVE to WM_EXITSIZEMOVE, of any window of the
// thread. A window destroyed inside its loop never gets the end: its loop
// stays counted (the system's loop may still run, as the move loop does
// until the button is let go) until the main loop waits again.
void ModalLoopWatchWindows(int on);
// The main loop waits for its next message: no loop can be up now, and
// whatever a window's loop still counted (its end was never sent) ends.
void ModalLoopMainIdle();
// Dispatches a message of the main loop. A press on a scroll bar (a
// window's own or a scroll-bar control) counts as a modal loop for the time
// of its dispatch: the scroll bar's tracking loop runs inside it.
LRESULT ModalLoopDispatch(const MSG* msg);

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
