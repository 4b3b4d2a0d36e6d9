#include "random_drive.h"

#include <algorithm>

#include "program_run.h"
#include "program_watch.h"
#include "res/ids.h"

namespace {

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
