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
// The windows inside the window, at every depth.
std::vector<HWND> ChildWindows(HWND window);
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

// The control's text, set as typing would (the dialog hears of the change
// before this returns).
void Type(HWND dialog, int id, const char* text);
// A click on the button through the button itself (its check state changes
// as for a real click); posted, so that a dialog the click opens does not
// hold the caller.
void Click(HWND dialog, int id);
// The same, waiting until the dialog has served it.
void ClickNow(HWND dialog, int id);
// One step of a spin: the scroll message with the code from the bar.
void Spin(HWND dialog, int barId, WPARAM code);
bool Checked(HWND dialog, int id);
// The screen point of a client point of the window.
POINT ScreenPoint(HWND window, int x, int y);
// A real press and release at the point with no hold between them, as a tap
// on a touchpad: the release is often in the queue before the press is served.
void QuickClick(DWORD downFlag, POINT p);
// A real press of the mouse button (the MOUSEEVENTF_ down flag; up is twice
// it) at the first point, the cursor then walked through the others, and the
// release: for press-and-hold loops running on another thread.
void PressAndWalk(DWORD downFlag, const std::vector<POINT>& points);
bool Enabled(HWND dialog, int id);

// Runs show on this thread while steps drive the dialog with the caption
// from a second thread; found tells whether the dialog appeared. Whatever
// steps leaves open is cancelled.
int RunDialog(const char* caption, const std::function<void(HWND)>& steps, const std::function<int()>& show,
              bool* found = nullptr);

// Runs show on this thread while a driver waits for the dialog box with the
// caption, reads the lines of its list box listId and presses button; the
// lines, empty when no such box appeared.
std::vector<std::string> ListBoxLinesOfBox(const char* caption, int listId, int button,
                                           const std::function<void()>& show);

}  // namespace dlgdrv
