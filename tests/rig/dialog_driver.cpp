/*
 * Works on the process's windows by polling, messages and simulated mouse input, while another
 * thread sits in the modal call. A Driver runs the caller's work on its own thread, then cancels
 * the dialogs still open, which lets the modal call return; its destructor joins the thread.
 * RunDialog and ListBoxLinesOfBox are built on this. Posted messages return at once, sent ones
 * wait until the window's thread has handled them, so a sent click that opens a modal dialog would
 * hold the driver thread.
 */
#include "tests/rig/dialog_driver.h"

#include <algorithm>
#include <cstring>

namespace dlgdrv {

namespace {

// What Visit is given and gives back: either the first match goes to found, or, with dialogsOnly,
// the dialogs go to all and className and caption are ignored.
struct Search {
  const char* className;
  const char* caption;
  HWND found;
  bool dialogsOnly;
  std::vector<HWND> all;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  Search* s = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Windows of other processes and hidden ones are passed over; TRUE goes on with the enumeration,
  // FALSE ends it.
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char name[256];
  GetClassNameA(window, name, sizeof(name));
  if (s->dialogsOnly) {
    if (std::strcmp(name, "#32770") == 0) s->all.push_back(window);
    return TRUE;
  }
  if (s->className && std::strcmp(name, s->className) != 0) return TRUE;
  if (s->caption && WindowText(window) != s->caption) return TRUE;
  s->found = window;
  return FALSE;
}

}  // namespace

HWND FindWindowOfProcess(const char* className, const char* caption, int timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Search s = {className, caption, nullptr, false, {}};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    // The unsigned difference stays right when the tick count wraps. The search comes before this
    // test, so even a timeout of 0 looks once.
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return nullptr;
    Sleep(20);
  }
}

bool WaitGone(HWND window, int timeoutMs) {
  DWORD start = GetTickCount();
  // A window that is merely hidden counts as gone too.
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
    Sleep(20);
  }
  return true;
}

namespace {
// The items of a list box or combo box through its count, length and text
// messages.
std::vector<std::string> Items(HWND dialog, int id, UINT getCount, UINT getLength, UINT getText) {
  std::vector<std::string> items;
  HWND list = GetDlgItem(dialog, id);
  if (!list) return items;
  LRESULT count = SendMessageA(list, getCount, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageA(list, getLength, i, 0);
    if (length < 0) break;
    // One byte more than the length, for the terminating null. The length reported may exceed the
    // text, so the string is cut at the null afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, getText, i, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    items.push_back(text);
  }
  return items;
}
}  // namespace

std::vector<std::string> ListBoxItems(HWND dialog, int id) {
  return Items(dialog, id, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> ComboBoxItems(HWND dialog, int id) {
  return Items(dialog, id, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window, &text[0], length + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

namespace {
BOOL CALLBACK AddChildWindow(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}
}  // namespace

std::vector<HWND> ChildWindows(HWND window) {
  std::vector<HWND> all;
  EnumChildWindows(window, AddChildWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

int FocusedControlId(HWND dialog) {
  GUITHREADINFO info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) || !info.hwndFocus) return -1;
  return GetDlgCtrlID(info.hwndFocus);
}

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != 0;
}

bool PressEscape(HWND dialog) {
  GUITHREADINFO info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  // The structure was zeroed, so a failed query leaves no focus window and the key goes to the
  // dialog itself.
  HWND target = info.hwndFocus ? info.hwndFocus : dialog;
  return PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 1) != 0;
}

bool PressClose(HWND dialog) { return PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0) != 0; }

void CloseAllDialogs() {
  Search s = {nullptr, nullptr, nullptr, true, {}};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
  for (HWND dialog : s.all) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

Driver::Driver(std::function<void()> work)
    : m_thread([work] {
        work();
        // Whatever the work did not end is ended now, so the test goes on.
        Sleep(50);
        CloseAllDialogs();
      }) {}

// Blocks until work and the closing of dialogs are done, so locals of the caller that work refers
// to are no longer in use afterwards.
Driver::~Driver() {
  if (m_thread.joinable()) m_thread.join();
}

void Type(HWND dialog, int id, const char* text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void ClickNow(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Spin(HWND dialog, int barId, WPARAM code) {
  SendMessageA(dialog, WM_VSCROLL, code, reinterpret_cast<LPARAM>(GetDlgItem(dialog, barId)));
}

bool Checked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

POINT ScreenPoint(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  return p;
}

namespace {

// Moves the cursor and waits until the system reports it there, so that the
// button event that follows happens at that point.
void CursorTo(POINT p) {
  SetCursorPos(p.x, p.y);
  // Gives up after 100 looks 10 ms apart, about a second, and returns without telling the caller.
  for (int i = 0; i < 100; ++i) {
    POINT at;
    if (GetCursorPos(&at) && at.x == p.x && at.y == p.y) return;
    Sleep(10);
  }
}

// A button event at the point itself (an absolute move with it).
void ButtonAt(DWORD flags, POINT p) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute moves run from 0 to 65535 over the primary screen: at 1920 pixels, x = 960 gives 960
  // * 65535 / 1919 = 32784. The product is taken in 64 bits so that it cannot overflow, and the
  // lower bound of 1 keeps the divisor from being zero.
  input.mi.dx = static_cast<LONG>(p.x * 65535LL / std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 1));
  input.mi.dy = static_cast<LONG>(p.y * 65535LL / std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 1));
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
}

}  // namespace

void QuickClick(DWORD downFlag, POINT p) {
  CursorTo(p);
  Sleep(50);
  ButtonAt(downFlag, p);
  ButtonAt(downFlag * 2, p);
  Sleep(200);
}

void PressAndWalk(DWORD downFlag, const std::vector<POINT>& points) {
  if (points.empty()) return;
  CursorTo(points[0]);
  Sleep(50);
  ButtonAt(downFlag, points[0]);
  Sleep(250);
  for (size_t i = 1; i < points.size(); ++i) {
    CursorTo(points[i]);
    Sleep(150);
  }
  // Held a while at the last point, so that a loop that began late still
  // sees the button down there.
  Sleep(300);
  ButtonAt(downFlag * 2, points.back());
  Sleep(200);
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

int RunDialog(const char* caption, const std::function<void(HWND)>& steps, const std::function<int()>& show,
              bool* found) {
  bool seen = false;
  int answer = 0;
  {
    // The thread starts before show, which blocks in the modal loop. The inner block ends with the
    // join, so seen is settled before it is read. If show returns without opening the box, that
    // join still waits out the search.
    Driver driver([&] {
      HWND dialog = FindWindowOfProcess("#32770", caption);
      if (!dialog) return;
      seen = true;
      steps(dialog);
    });
    answer = show();
  }
  if (found) *found = seen;
  return answer;
}

std::vector<std::string> ListBoxLinesOfBox(const char* caption, int listId, int button,
                                           const std::function<void()>& show) {
  std::vector<std::string> lines;
  {
    Driver driver([&] {
      HWND box = FindWindowOfProcess("#32770", caption);
      if (!box) return;
      // Read before the button is pressed, as the list goes away with the box.
      lines = ListBoxItems(box, listId);
      PressButton(box, button);
      // Without this wait, the closing of dialogs at the end of the Driver could cancel a box that
      // is still acting on the button.
      WaitGone(box);
    });
    show();
  }
  return lines;
}

}  // namespace dlgdrv
