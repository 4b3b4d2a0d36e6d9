// Drives the modal dialogs of the program from a test: a modal dialog runs
// its own message loop on the test's thread, so a second thread finds the
// dialog's window, reads its controls and presses its buttons. Every wait has
// a timeout; a driver that gives up closes the dialogs of the process so that
// the test thread is never left in a modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dlgdrv {

constexpr int kDefaultTimeoutMs = 10000;

// A visible top-level window of this process with the class (null = any)
// and the caption (null = any); null when none appears within the timeout.
HWND FindWindowOfProcess(const char* className, const char* caption, int timeoutMs = kDefaultTimeoutMs);
// Waits until the window is gone; false on timeout.
bool WaitGone(HWND window, int timeoutMs = kDefaultTimeoutMs);

// Texts of the items of list box id (ANSI bytes, code page 932).
std::vector<std::string> ListBoxItems(HWND dialog, int id);
// Texts of the items of combo box id.
std::vector<std::string> ComboBoxItems(HWND dialog, int id);
// The window text of the dialog or of a control.
std::string WindowText(HWND window);
// Id of the control that has the keyboard focus in the dialog's thread, -1
// when none.
int FocusedControlId(HWND dialog);

// Presses button id as a click would (a WM_COMMAND posted to the dialog).
bool PressButton(HWND dialog, int id);
// Esc through the dialog manager (a key press posted to the focused control).
bool PressEscape(HWND dialog);
// The close command of the system menu.
bool PressClose(HWND dialog);
// Ends every dialog of the process with IDCANCEL (the timeout path).
void CloseAllDialogs();

// Runs work on a second thread while the test thread runs a modal dialog;
// joined when the object ends.
class Driver {
 public:
  explicit Driver(std::function<void()> work);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

 private:
  std::thread m_thread;
};

// Runs show on this thread while a driver waits for the dialog box with the
// caption, reads the lines of its list box listId and presses button; the
// lines, empty when no such box appeared.
std::vector<std::string> ListBoxLinesOfBox(const char* caption, int listId, int button,
                                           const std::function<void()>& show);

}  // namespace dlgdrv
