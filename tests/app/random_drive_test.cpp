// The random drivers' hands give only input that a user can give: with a
// file dialog lying over the canvas, neither the close box's click nor the
// right click with a tool is given (the dialog's list would get it and open
// its menu); with the canvas in view the close box's click is given and
// closes the canvas.
#include "random_drive.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "program_files.h"
#include "program_run.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"

namespace {

HWND CanvasOf(HWND frame) {
  HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
  return client ? FindWindowExA(client, nullptr, "CanvClass", nullptr) : nullptr;
}

// Whether a command that the log says waited has not yet run (or been
// refused).
bool Waiting(const std::vector<std::string>& log) {
  std::map<int, int> waiting;
  for (const std::string& line : log) {
    int id = 0, result = 0;
    char word[8] = "";
    if (std::sscanf(line.c_str(), "command %d %7s %d", &id, word, &result) < 2) continue;
    if (std::strcmp(word, "waits") == 0)
      ++waiting[id];
    else if ((std::strcmp(word, "frame") == 0 || std::strcmp(word, "refused") == 0) && waiting[id] > 0)
      --waiting[id];
  }
  for (const auto& w : waiting)
    if (w.second > 0) return true;
  return false;
}

template <typename Ready>
bool WaitUntil(const Ready& ready) {
  for (int i = 0; i < 100; ++i) {
    if (ready()) return true;
    Sleep(50);
  }
  return ready();
}

TEST(RandomDriveScreenTest, ClicksFallOnlyOnTheWindowTheyMean) {
  TestFolder folder;
  ProgramRun run(folder.Path());
  run.AddShippedSettings();
  ASSERT_TRUE(run.StartFrame());
  const HWND frame = run.Frame();
  const DWORD pid = run.FramePid();
  SetWindowPos(frame, HWND_TOP, 0, 0, 900, 700, SWP_SHOWWINDOW);
  SetForegroundWindow(frame);
  PostMessageA(frame, WM_COMMAND, CMD_FILE_NEW, 0);
  const HWND made = FindProcessWindow(pid, "#32770", "新規作成");
  ASSERT_NE(made, nullptr);
  PostMessageA(made, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return CanvasOf(frame) != nullptr; }));
  const HWND canvas = CanvasOf(frame);
  // A canvas fits its window to its picture by a command that it posts to
  // itself while it is made, before it takes its picture's title: the file
  // dialog's command, posted once the title shows, comes after the fit, and
  // the canvas then lies where it stays.
  ASSERT_TRUE(WaitUntil([&] {
    char title[256] = "";
    GetWindowTextA(canvas, title, sizeof(title));
    return title[0] != '\0' && std::strcmp(title, "test") != 0;
  }));

  // File > Open, its dialog stretched over the whole canvas.
  PostMessageA(frame, WM_COMMAND, CMD_FILE_OPEN, 0);
  const HWND dialog = FindFileDialog(pid);
  ASSERT_NE(dialog, nullptr);
  RECT r;
  ASSERT_TRUE(GetWindowRect(canvas, &r));
  SetWindowPos(dialog, HWND_TOP, r.left - 20, r.top - 20, r.right - r.left + 40, r.bottom - r.top + 40,
               SWP_SHOWWINDOW);
  ASSERT_TRUE(WaitUntil([&] {
    RECT now;
    return GetWindowRect(dialog, &now) && now.left <= r.left && now.bottom >= r.bottom;
  }));
  Dice dice(1);
  for (int i = 0; i < 4; ++i) {
    std::string covered;
    EXPECT_EQ(ClickCloseBox(frame, &covered), Click::kCovered) << "the close box's click fell on the dialog";
    EXPECT_NE(covered.find("#32770"), std::string::npos) << covered;
    covered.clear();
    EXPECT_EQ(RightClickWithTool(frame, dice, &covered), Click::kCovered) << "the right click fell on the dialog";
    EXPECT_NE(covered.find("#32770"), std::string::npos) << covered;
  }
  Sleep(300);  // time for a menu that a click opened to show
  EXPECT_FALSE(MenuOpen(pid)) << "a click opened a menu of the dialog";
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(IsWindow(canvas));

  // With the dialog gone the canvas is in view: the close box's click is
  // given and closes the canvas, which asks nothing.
  // The tool commands of the right clicks waited in the dialog's loop and
  // run after it.
  PressCancel(dialog);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(frame) && !Waiting(run.Log()); }))
      << Described(run);
  SetForegroundWindow(frame);
  std::string covered;
  EXPECT_EQ(ClickCloseBox(frame, &covered), Click::kGiven) << covered;
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(canvas); })) << "the close box's click did not close the canvas"
                                                             << Described(run);
}

}  // namespace
