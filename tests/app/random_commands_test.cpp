// A restless user: the running program gets random commands of its own
// menus at a quick pace, a few new canvases among them, clicks on a
// canvas's close box, Ctrl+F4, right clicks on the canvas with the tools
// whose right click has a menu, and clicks on the floating panels that send
// the frame a command, 60 to 400 ms apart, while every dialog that takes
// input is cancelled, open menus are closed and Escape is pressed now and
// then. However they fall (one arriving while another's dialog, preview,
// save prompt, menu or loop still runs), the program lives on and answers,
// and the commands that waited inside a loop run after it: at least half
// of those posted have run. A click is given only where it lands on the
// window it means; a step whose click would fall on another window is
// skipped. The program runs under an exception watch: a fault in its code
// that Wine swallows (inside a window procedure that Wine called back) ends
// the run with the fault's stack. Each seed is an entry of its own, on a
// display and in a Wine prefix of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_watch.h"
#include "random_drive.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kSteps = 1000;
constexpr int kPaceMinMs = 60, kPaceMaxMs = 400;
constexpr int kNewCanvasEvery = 50;
constexpr int kEscapeEvery = 10;

class RandomCommands : public testing::TestWithParam<uint32_t> {};

// A step whose click would have landed on another window than it means.
void Skipped(int step, const char* what, const std::string& covered, int* count) {
  ++*count;
  std::printf("step %d: %s is not given: %s lies there\n", step, what, covered.c_str());
}

TEST_P(RandomCommands, ThousandStepsLeaveTheProgramAnswering) {
  const std::vector<int> commands = MenuCommands();
  ASSERT_GT(commands.size(), 50u) << "the menus were not found";
  SetProgramHangLimit(15 * 60 * 1000);
  TestFolder folder;
  ProgramRun run(folder.Path());
  run.AddShippedSettings();
  run.WatchExceptions();
  ASSERT_TRUE(run.StartFrame());
  const HWND frame = run.Frame();
  const DWORD pid = run.FramePid();
  SetWindowPos(frame, HWND_TOP, 0, 0, 900, 700, SWP_SHOWWINDOW);
  SetForegroundWindow(frame);
  auto alive = [&] { return WaitForSingleObject(run.Process(), 0) == WAIT_TIMEOUT; };

  Dice dice(GetParam());
  std::vector<int> posted;
  int closeBoxes = 0, ctrlF4s = 0, rightClicks = 0, panelClicks = 0, skipped = 0;
  auto faulted = [&] { return !run.Faults().empty(); };
  NewCanvas(frame, pid);
  for (int i = 1; i <= kSteps && alive() && !faulted(); ++i) {
    if (i % kNewCanvasEvery == 0) NewCanvas(frame, pid);
    const uint32_t kind = dice.Below(100);
    std::string covered;
    if (kind < 8) {
      if (ClickCloseBox(frame, &covered) == Click::kCovered) Skipped(i, "the close box", covered, &skipped);
      ++closeBoxes;
    } else if (kind < 14) {
      PressCtrlF4();
      ++ctrlF4s;
    } else if (kind < 22) {
      if (RightClickWithTool(frame, dice, &covered) == Click::kCovered)
        Skipped(i, "the right click", covered, &skipped);
      ++rightClicks;
    } else if (kind < 30) {
      ClickPanel(pid, dice);
      ++panelClicks;
    } else {
      const int id = commands[dice.Below(static_cast<uint32_t>(commands.size()))];
      posted.push_back(id);
      PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    Sleep(static_cast<DWORD>(dice.Between(kPaceMinMs, kPaceMaxMs)));
    CancelDialogs(pid);
    CloseMenus(pid);
    if (i % kEscapeEvery == 0) PressEscape();
  }
  // The fault is told first: the program may have ended of it.
  ASSERT_FALSE(faulted()) << "a fault in the program after " << posted.size() << " commands; the last:"
                          << LastIds(posted) << run.FaultsText() << Described(run);
  ASSERT_TRUE(alive()) << "the program ended after " << posted.size() << " commands; the last:" << LastIds(posted);

  // Once the last dialogs and menus are closed the program answers, and a
  // new canvas still comes.
  for (int i = 0; i < 40 && (CancelDialogs(pid) + CloseMenus(pid)); ++i) Sleep(250);
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result), 0)
      << "the program no longer answers; the last commands:" << LastIds(posted) << Described(run);
  // A dialog may be on its way up or down meanwhile: File > New is asked
  // again until its dialog comes.
  HWND dialog = nullptr;
  for (int i = 0; i < 10 && !dialog; ++i) {
    CancelDialogs(pid);
    CloseMenus(pid);
    PostMessageA(frame, WM_COMMAND, CMD_FILE_NEW, 0);
    dialog = FindProcessWindow(pid, "#32770", "新規作成", 2000);
  }
  EXPECT_NE(dialog, nullptr) << "File > New shows no dialog; the last commands:" << LastIds(posted) << Described(run);
  if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);

  // The commands ran, inside no other's loop but after it: a gate that
  // refused them, or kept them waiting for good, would leave few lines.
  const std::vector<std::string> log = run.Log();
  const int ran = CommandsRan(log, commands);
  const auto waited = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.size() > 6 && line.compare(line.size() - 6, 6, " waits") == 0;
  });
  std::printf("random_seed=%u steps=%d posted=%zu ran=%d waited=%d close_boxes=%d ctrl_f4=%d right_clicks=%d "
              "panel_clicks=%d clicks_skipped=%d\n",
              GetParam(), kSteps, posted.size(), ran, static_cast<int>(waited), closeBoxes, ctrlF4s, rightClicks,
              panelClicks, skipped);
  EXPECT_GE(ran, static_cast<int>(posted.size()) / 2) << "of " << posted.size() << " posted commands" << Described(run);
  EXPECT_TRUE(run.Faults().empty()) << "a fault in the program at the end" << run.FaultsText();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCommands, testing::Values(1u, 2u, 3u));

}  // namespace
