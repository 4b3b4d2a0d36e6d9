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
#include "random_drive.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kCommands = 1000;
constexpr DWORD kPaceMs = 60;
constexpr int kNewCanvasEvery = 50;
constexpr int kEscapeEvery = 10;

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
