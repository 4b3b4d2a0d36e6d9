#include "random_drive.h"

#include <algorithm>
#include <cstdio>

#include "program_run.h"
#include "program_watch.h"
#include "res/ids.h"

namespace {

void Button(DWORD flag) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flag;
  SendInput(1, &in, sizeof(in));
}

// A click of the button at the screen point, with a hand's short hold,
// given only where it lands on the window (and, with a hit code, on that
// part of it): a user clicks what shows, never what lies under another
// window. False when it is not given, with what lay there in covered.
bool ClickOn(HWND window, POINT p, bool right, std::string* covered, LRESULT hit = 0) {
  SetCursorPos(p.x, p.y);
  Sleep(30);
  if (!PointOn(window, p)) {
    if (covered) *covered = WindowAt(p);
    return false;
  }
  DWORD_PTR part = 0;
  if (hit && (!SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), SMTO_ABORTIFHUNG, 2000, &part) ||
              static_cast<LRESULT>(part) != hit)) {
    if (covered) *covered = "part " + std::to_string(static_cast<long>(part)) + " of " + WindowAt(p);
    return false;
  }
  Button(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  Sleep(60);
  Button(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  return true;
}

HWND ActiveCanvas(HWND frame, BOOL* maximized) {
  HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
  if (!client) return nullptr;
  DWORD_PTR active = 0;
  if (!SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized), SMTO_ABORTIFHUNG, 2000,
                           &active))
    return nullptr;
  return reinterpret_cast<HWND>(active);
}

// The ids of a menu and its submenus, each once.
void MenuIds(HMENU menu, std::vector<int>* ids) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      MenuIds(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // a separator
    if (std::find(ids->begin(), ids->end(), static_cast<int>(id)) == ids->end()) ids->push_back(static_cast<int>(id));
  }
}

struct Windows {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
  auto* windows = reinterpret_cast<Windows*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == windows->pid) windows->found.push_back(window);
  return TRUE;
}

}  // namespace

void Key(WORD key, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = key;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof(in));
}

std::vector<int> MenuCommands() {
  std::vector<int> ids;
  for (const char* name : {"mqMenuInit", "mqMenuChild"}) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), name);
    if (!menu) continue;
    MenuIds(menu, &ids);
    DestroyMenu(menu);
  }
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [](int id) { return id == CMD_FILE_EXIT || id == CMD_HELP || id == CMD_HELP_SUPPORT; }),
            ids.end());
  return ids;
}

std::vector<HWND> ProcessWindows(DWORD pid) {
  Windows windows = {pid, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows.found;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  for (HWND child = FindWindowExA(dialog, nullptr, "#32770", nullptr); child && !button;
       child = FindWindowExA(dialog, child, "#32770", nullptr))
    button = GetDlgItem(child, id);
  if (!button) return false;
  PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

void PressCancel(HWND dialog) {
  if (!PressButton(dialog, IDCANCEL)) PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int CancelDialogs(DWORD pid) {
  // A dialog's button posted while a menu is up would end the dialog from
  // inside the menu's loop. (Under Wine no call waits for another
  // process's input to be taken: WaitForInputIdle returns at once once the
  // program has been idle a first time. The clicks land only on the window
  // they mean, so that none opens a menu over a dialog's list.)
  if (MenuOpen(pid)) return 0;
  int cancelled = 0;
  for (HWND window : ProcessWindows(pid)) {
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) || !GetWindow(window, GW_OWNER)) continue;
    if (ClassOf(window) != "#32770") continue;
    PressCancel(window);
    ++cancelled;
  }
  return cancelled;
}

void PressEscape() {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

void NewCanvas(HWND frame, DWORD pid) {
  PostMessageA(frame, WM_COMMAND, CMD_FILE_NEW, 0);
  if (HWND dialog = FindProcessWindow(pid, "#32770", "新規作成", 1000)) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

std::string Described(const ProgramRun& run) {
  std::string out = "\nwindows:";
  for (HWND window : ProcessWindows(run.FramePid()))
    out += "\n  " + ClassOf(window) + " \"" + TextOf(window) + "\"" + (GetWindow(window, GW_OWNER) ? " owned" : "") +
           (IsWindowEnabled(window) ? "" : " disabled") + (IsWindowVisible(window) ? "" : " hidden");
  // The last lines, and the commands that ran last without the ones
  // refused meanwhile.
  const std::vector<std::string> log = run.Log();
  std::vector<std::string> ran;
  for (const std::string& line : log)
    if (line.find("refused") == std::string::npos) ran.push_back(line);
  auto tail = [&](const char* title, const std::vector<std::string>& lines) {
    out += title;
    for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) out += "\n  " + lines[i];
  };
  tail("\nlast lines:", log);
  tail("\ncommands that ran last:", ran);
  if (run.Process()) out += "\nstacks:\n" + ProgramStacks(run.Process());
  return out;
}

std::string LastIds(const std::vector<int>& posted) {
  std::string out;
  for (size_t i = posted.size() > 12 ? posted.size() - 12 : 0; i < posted.size(); ++i)
    out += " " + std::to_string(posted[i]);
  return out;
}

bool PointOn(HWND window, POINT p) { return window && WindowFromPoint(p) == window; }

namespace {

// The part of a child window that shows on the screen: its rectangle cut to
// the client area of each window it lies in, and to the screen. A large
// picture's display reaches far past what its canvas shows.
RECT ShownPart(HWND window) {
  RECT shown = {};
  if (!GetWindowRect(window, &shown)) return RECT{};
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&shown, &shown, &screen);
  const HWND desktop = GetDesktopWindow();
  for (HWND outer = GetAncestor(window, GA_PARENT); outer && outer != desktop; outer = GetAncestor(outer, GA_PARENT)) {
    RECT client;
    if (!GetClientRect(outer, &client)) return RECT{};
    MapWindowPoints(outer, nullptr, reinterpret_cast<POINT*>(&client), 2);
    IntersectRect(&shown, &shown, &client);
  }
  return shown;
}

}  // namespace

std::string WindowAt(POINT p) {
  HWND window = WindowFromPoint(p);
  if (!window) return "no window";
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root || root == window) return ClassOf(window) + " \"" + TextOf(window) + "\"";
  return ClassOf(window) + " of " + ClassOf(root) + " \"" + TextOf(root) + "\"";
}

Click ClickCloseBox(HWND frame, std::string* covered) {
  BOOL maximized = FALSE;
  HWND canvas = ActiveCanvas(frame, &maximized);
  if (!canvas) return Click::kNoCanvas;
  if (maximized) {
    HWND client = GetParent(canvas);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(canvas), 0, SMTO_ABORTIFHUNG, 2000, &result);
  }
  RECT r;
  if (!GetWindowRect(canvas, &r)) return Click::kNoCanvas;
  const POINT box = {r.right - GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXSIZE) / 2 - 1,
                     r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  return ClickOn(canvas, box, false, covered, HTCLOSE) ? Click::kGiven : Click::kCovered;
}

void PressCtrlF4() {
  Key(VK_CONTROL, false);
  Key(VK_F4, false);
  Key(VK_F4, true);
  Key(VK_CONTROL, true);
}

Click RightClickWithTool(HWND frame, Dice& dice, std::string* covered) {
  // The selection tools with a menu for their area or their draft, and the
  // layer tool with the layer's menu.
  const int tools[] = {CMD_TOOL_RECT, CMD_TOOL_POLYGON, CMD_TOOL_POLYLINE, CMD_TOOL_LAYER};
  const int tool = tools[dice.Below(4)];
  BOOL maximized = FALSE;
  HWND canvas = ActiveCanvas(frame, &maximized);
  HWND scroll = canvas ? FindWindowExA(canvas, nullptr, "CanvWndClass", nullptr) : nullptr;
  HWND display = scroll ? FindWindowExA(scroll, nullptr, "CanvWndDispClass", nullptr) : nullptr;
  const RECT r = display ? ShownPart(display) : RECT{};
  if (r.right - r.left < 8 || r.bottom - r.top < 8) return Click::kNoCanvas;
  PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(tool), 0);
  Sleep(60);
  // Each point inside the part of the display that shows then: the
  // canvas's view may move as the tool changes and the scroll bars come or
  // go, and most of a large picture's display lies outside the canvas or
  // the screen. A panel may still cover part of it, so a few points are
  // drawn until one falls on the display itself: a draft once begun must
  // get its closing click, or the tool's loop waits for it and the program
  // answers nothing else.
  auto point = [&] {
    POINT p = {};
    for (int tries = 0; tries < 20; ++tries) {
      const RECT shown = ShownPart(display);
      p = POINT{dice.Between(shown.left + 2, std::max(shown.left + 2, shown.right - 3)),
                dice.Between(shown.top + 2, std::max(shown.top + 2, shown.bottom - 3))};
      if (PointOn(display, p)) break;
    }
    return p;
  };
  if (tool == CMD_TOOL_RECT) {  // the area, dragged; the display holds the mouse once pressed
    const POINT from = point();
    SetCursorPos(from.x, from.y);
    Sleep(30);
    if (!PointOn(display, from)) {
      if (covered) *covered = WindowAt(from);
      return Click::kCovered;
    }
    Button(MOUSEEVENTF_LEFTDOWN);
    Sleep(80);
    const POINT to = point();
    SetCursorPos(to.x, to.y);
    Sleep(80);
    Button(MOUSEEVENTF_LEFTUP);
  } else {  // a few points of the draft, or the layer framed
    for (int i = dice.Between(1, 3); i > 0; --i) {
      if (!ClickOn(display, point(), false, covered)) return Click::kCovered;
      Sleep(60);
    }
  }
  Sleep(60);
  return ClickOn(display, point(), true, covered) ? Click::kGiven : Click::kCovered;
}

void ClickPanel(DWORD pid, Dice& dice) {
  std::vector<HWND> panels;
  for (HWND window : ProcessWindows(pid))
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) && ClassOf(window) == "#32770" &&
        (GetDlgItem(window, IDC_PANEL_TAB_PICKER) || TextOf(window) == "ペン"))
      panels.push_back(window);
  if (panels.empty()) return;
  HWND panel = panels[dice.Below(static_cast<uint32_t>(panels.size()))];
  if (dice.Below(3) == 0 || !GetDlgItem(panel, IDC_PANEL_TAB_PICKER)) {
    PostMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);  // the panel's command of the frame
    return;
  }
  // A texture cell of the colour panel's texture page.
  PostMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_TEXTURE, 0);
  Sleep(30);
  for (HWND page = GetWindow(panel, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
    if (HWND base = GetDlgItem(page, 100))
      if (HWND cell = GetDlgItem(base, static_cast<int>(dice.Below(4)))) {
        PostMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        PostMessageA(cell, WM_LBUTTONUP, 0, 0);
        return;
      }
}

bool MenuOpen(DWORD pid) {
  for (HWND window : ProcessWindows(pid))
    if (IsWindowVisible(window) && ClassOf(window) == "#32768") return true;
  return false;
}

bool CloseMenus(DWORD pid) {
  if (!MenuOpen(pid)) return false;
  PressEscape();
  return true;
}

int CommandsRan(const std::vector<std::string>& log, const std::vector<int>& ids) {
  int ran = 0;
  for (const std::string& line : log) {
    int id = 0, result = 0;
    if (std::sscanf(line.c_str(), "command %d frame %d", &id, &result) != 2) continue;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) ++ran;
  }
  return ran;
}
