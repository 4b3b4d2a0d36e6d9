// What the input and output stand-ins do besides answering "nothing": a
// save fails and says so, Exif blocks are copied and freed, the Exif panel
// opens, ignores its notice and closes through the frame's command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "io/exif/exif.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

TEST(IoStandIns, SaveFailsAndTellsTheUser) {
  int saved = 0;
  int result = -1;
  std::vector<std::string> lines = dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] {
    result = PlugSaveFile(nullptr, -1, -1, -1, -1, "C:\\a.bmp", 0, &saved);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(lines, std::vector<std::string>{"保存に失敗しました。"});
}

TEST(IoStandIns, ExifBlocksAreCopiedAndFreed) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  uint8_t* copy = ExifBlobCopy(bytes, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, bytes, 5), 0);
  EXPECT_EQ(GlobalSize(GlobalHandle(copy)), 5u);
  ExifBlobFree(copy);
  EXPECT_EQ(ExifBlobCopy(bytes, 0), nullptr);
  EXPECT_EQ(ExifBlobCopy(nullptr, 5), nullptr);
  EXPECT_EQ(ExifBlobAlloc(-1), nullptr);
  ExifBlobFree(nullptr);
}

// A frame that handles the panel's toggle command as the main frame does.
LRESULT CALLBACK ToggleFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CMD_VIEW_EXIF_PANEL && g_hExifPanel) {
    DestroyWindow(g_hExifPanel);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(IoStandIns, ExifPanelOpensShowsNothingAndClosesThroughTheFrame) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ToggleFrameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "IoTestFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowA("IoTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                             wc.hInstance, nullptr);
  ASSERT_NE(frame, nullptr);
  g_hFrameWnd = frame;
  g_hExifPanel = CreateDialogA(wc.hInstance, IDD_EXIF_PANEL, frame, ExifPanelDlgProc);
  ASSERT_NE(g_hExifPanel, nullptr);
  EXPECT_TRUE(IsWindowVisible(g_hExifPanel));
  EXPECT_NE(GetDlgItem(g_hExifPanel, IDC_EXIF_CAPTION), nullptr);
  EXPECT_EQ(SendMessageA(g_hExifPanel, kExifPanelNotice, static_cast<WPARAM>(-1), 0), 0);
  EXPECT_TRUE(IsWindow(g_hExifPanel));

  HWND panel = g_hExifPanel;
  SendMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_EQ(g_hExifPanel, nullptr);
  g_hFrameWnd = nullptr;
  DestroyWindow(frame);
}

}  // namespace
