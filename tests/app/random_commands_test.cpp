// A restless user: the running program gets random commands of its own
// menus at a quick pace, a few new canvases among them, while every dialog
// that takes input is cancelled and Escape is pressed now and then. However the
// commands fall (one arriving while another's dialog, preview or loop still
// runs), the program lives on and answers. Each seed is an entry of its
// own, on a display and in a Wine prefix of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_watch.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kCommands = 1000;
constexpr DWORD kPaceMs = 60;
constexpr int kNewCanvasEvery = 50;
constexpr int kEscapeEvery = 10;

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

// Every command of the frame's two menus but exit, which would end the run,
// and the two help items, which start a browser.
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

// The top-level windows of the process.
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

// Presses the dialog's Cancel button, which may sit in a panel inside it;
// a dialog without one is closed through its title bar.
void PressCancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  for (HWND child = FindWindowExA(dialog, nullptr, "#32770", nullptr); child && !button;
       child = FindWindowExA(dialog, child, "#32770", nullptr))
    button = GetDlgItem(child, IDCANCEL);
  if (button)
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  else
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Cancels every owned dialog of the program that takes input (a disabled
// one has a dialog of its own above it, which is answered first, as a user
// would); how many there were.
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

// File > New, and Enter on its dialog when it comes (another command's
// dialog may keep it away).
void NewCanvas(HWND frame, DWORD pid) {
  PostMessageA(frame, WM_COMMAND, CMD_FILE_NEW, 0);
  if (HWND dialog = FindProcessWindow(pid, "#32770", "新規作成", 1000)) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// The program's windows and the end of its log, when a check fails.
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

 private:
  uint32_t m_state;
};

class RandomCommands : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomCommands, ThousandCommandsLeaveTheProgramAnswering) {
  const std::vector<int> commands = MenuCommands();
  ASSERT_GT(commands.size(), 50u) << "the menus were not found";
  TestFolder folder;
  ProgramRun run(folder.Path());
  run.AddShippedSettings();
  ASSERT_TRUE(run.StartFrame());
  const HWND frame = run.Frame();
  const DWORD pid = run.FramePid();
  auto alive = [&] { return WaitForSingleObject(run.Process(), 0) == WAIT_TIMEOUT; };

  Dice dice(GetParam());
  std::vector<int> posted;
  NewCanvas(frame, pid);
  for (int i = 1; i <= kCommands && alive(); ++i) {
    if (i % kNewCanvasEvery == 0) NewCanvas(frame, pid);
    const int id = commands[dice.Below(static_cast<uint32_t>(commands.size()))];
    posted.push_back(id);
    PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
    Sleep(kPaceMs);
    CancelDialogs(pid);
    if (i % kEscapeEvery == 0) PressEscape();
  }
  ASSERT_TRUE(alive()) << "the program ended after " << posted.size() << " commands; the last:" << LastIds(posted);

  // Once the last dialogs are cancelled the program answers, and a new
  // canvas still comes.
  for (int i = 0; i < 40 && CancelDialogs(pid); ++i) Sleep(250);
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result), 0)
      << "the program no longer answers; the last commands:" << LastIds(posted) << Described(run);
  // A dialog may be on its way up or down meanwhile: File > New is asked
  // again until its dialog comes.
  HWND dialog = nullptr;
  for (int i = 0; i < 10 && !dialog; ++i) {
    CancelDialogs(pid);
    PostMessageA(frame, WM_COMMAND, CMD_FILE_NEW, 0);
    dialog = FindProcessWindow(pid, "#32770", "新規作成", 2000);
  }
  EXPECT_NE(dialog, nullptr) << "File > New shows no dialog; the last commands:" << LastIds(posted) << Described(run);
  if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCommands, testing::Values(1u, 2u, 3u));

}  // namespace
