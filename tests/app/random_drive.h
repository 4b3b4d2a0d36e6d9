// Driving the running program as a restless user does: its menu commands,
// its dialogs answered, keys pressed, and what it shows when a check fails.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class ProgramRun;

// Every command of the frame's two menus but exit, which would end the run,
// and the two help items, which start a browser.
std::vector<int> MenuCommands();
// The top-level windows of the process.
std::vector<HWND> ProcessWindows(DWORD pid);
std::string ClassOf(HWND window);
// Presses the dialog's button of that id, which may sit in a panel inside
// it; false when it has none.
bool PressButton(HWND dialog, int id);
// Presses the dialog's Cancel button, which may sit in a panel inside it;
// a dialog without one is closed through its title bar.
void PressCancel(HWND dialog);
// Cancels every owned dialog of the program that takes input (a disabled
// one has a dialog of its own above it, which is answered first, as a user
// would); how many there were. While a popup menu of the process is up,
// none: a user closes the menu before pressing a dialog's button.
int CancelDialogs(DWORD pid);
void PressEscape();
// A real key event, down or up.
void Key(WORD key, bool up);
// File > New, and Enter on its dialog when it comes (another command's
// dialog may keep it away).
void NewCanvas(HWND frame, DWORD pid);
// The program's windows and the end of its log, when a check fails.
std::string Described(const ProgramRun& run);
// The last ids posted, for a failure's message.
std::string LastIds(const std::vector<int>& posted);

// A small random sequence of its own, the same on every system.
class Dice {
 public:
  explicit Dice(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
  uint32_t Below(uint32_t n) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state % n;
  }
  // A whole number from low to high, both included.
  int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<uint32_t>(high - low + 1))); }

 private:
  uint32_t m_state;
};

// Whether a click at the screen point lands on the window: the system
// finds that very window there, no other window covering it.
bool PointOn(HWND window, POINT p);
// What lies at the screen point: its window's class, and the top-level
// window's class and caption.
std::string WindowAt(POINT p);
// The user's hands on the running program, each a way into a modal loop
// that no menu command opens: a click on the active canvas's close box (a
// maximized canvas is restored first), Ctrl+F4, a right click on the canvas
// with a tool whose right click has a menu (after the clicks or the drag
// that give it something to show it for), a click on a floating panel that
// sends the frame a command (its close, a texture cell). A click is given
// only where it lands on the window it means (the close box on the canvas's
// caption); a step whose click would land elsewhere is left there, with
// what lay there in covered.
enum class Click { kGiven, kNoCanvas, kCovered };
Click ClickCloseBox(HWND frame, std::string* covered = nullptr);
void PressCtrlF4();
Click RightClickWithTool(HWND frame, Dice& dice, std::string* covered = nullptr);
void ClickPanel(DWORD pid, Dice& dice);
// Whether a popup menu of the process is up.
bool MenuOpen(DWORD pid);
// Presses Escape when a popup menu of the process is up; whether one was.
bool CloseMenus(DWORD pid);
// The lines of the log that say that one of the commands ran.
int CommandsRan(const std::vector<std::string>& log, const std::vector<int>& ids);
