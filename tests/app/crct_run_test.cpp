// The correction dialogs in the running program: each opens by the command
// of its item of the corrections menu on a canvas, shows its buttons, takes a
// change and an Apply, and closes; the applied canvas then asks to be saved,
// while one closed without an Apply does not.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "program_run.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;

HWND Canvas(HWND frame) {
  HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
  return client ? FindWindowExA(client, nullptr, "CanvClass", nullptr) : nullptr;
}

TEST(CrctRun, DialogsOpenFromTheMenuBarApplyAndClose) {
  TestFolder folder;
  ProgramRun run(folder.Path());
  ASSERT_TRUE(run.StartFrame());
  HWND frame = run.Frame();
  // (Menus belong to their process under Wine, so the test sends the
  // items' commands rather than reading the menu bar.)
  struct Case {
    UINT command;
    const char* caption;
    int change;  // a command of the panel that changes the correction
  } cases[] = {
      {21023, "トーンカーブ", 0},
      {21034, "色調補正", 1040},
      {21035, "ヒストグラム", 121},
      // Focus up to +4, dodge up to 12, burn down to 4.
      {21058, "フォーカス", 1140},
      {21060, "覆い焼き", 1140},
      {21061, "焼き込み", 1150},
  };
  for (const Case& c : cases) {
    for (bool apply : {false, true}) {
      SendMessageA(frame, kTestHookCanvasMsg, 0, 0);
      ASSERT_TRUE(run.WaitLog("test canvas made"));
      PostMessageA(frame, WM_COMMAND, c.command, 0);
      HWND dialog = FindProcessWindow(run.FramePid(), "#32770", c.caption);
      ASSERT_NE(dialog, nullptr) << c.caption;
      HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
      ASSERT_NE(panel, nullptr) << c.caption;
      for (int button : {19999, 19998, 1}) EXPECT_NE(GetDlgItem(panel, button), nullptr) << c.caption << button;
      EXPECT_EQ(GetDlgItem(panel, IDCANCEL), nullptr) << c.caption;
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, 19998))) << c.caption << ": nothing to revert";
      if (c.change) SendMessageA(panel, WM_COMMAND, static_cast<WPARAM>(c.change), 0);
      if (apply) {
        SendMessageA(panel, WM_COMMAND, 19999, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, 19998))) << c.caption;
      }
      PostMessageA(panel, WM_COMMAND, 1, 0);
      for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
      EXPECT_FALSE(IsWindow(dialog)) << c.caption;
      // Closing the canvas asks only when an Apply left it modified.
      PostMessageA(frame, WM_COMMAND, 12002, 0);
      HWND box = FindProcessWindow(run.FramePid(), "#32770", "Lumivo", apply ? 10000 : 1500);
      EXPECT_EQ(box != nullptr, apply) << c.caption;
      if (box) {
        EXPECT_EQ(BoxLine(box), "画像に変更があります。保存しますか？") << c.caption;
        PostMessageA(box, WM_COMMAND, IDNO, 0);
      }
      for (int i = 0; i < 200 && Canvas(frame); ++i) Sleep(25);
      ASSERT_EQ(Canvas(frame), nullptr) << c.caption;
    }
  }
  EXPECT_TRUE(run.Close());
}

}  // namespace
