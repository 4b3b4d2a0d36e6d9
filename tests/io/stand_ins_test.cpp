// The input and output stand-ins keep the frame working: no clipboard
// picture, scanner or parts box, no Exif data read or written, and the Exif
// panel opens, ignores its notice and closes through the frame's command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "io/clip/clip.h"
#include "io/exif/exif.h"
#include "io/partsbox/partsbox.h"
#include "io/scan/scan.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

TEST(IoStandIns, NothingIsReadAndNoDialogOpens) {
  int width = 7, height = 7;
  char path[260] = "", name[260] = "", folder[260] = "C:\\";
  EXPECT_EQ(PartsBoxShow(nullptr, folder, path, "*.*", "x"), 0);
  EXPECT_EQ(ShowCamInputDlg(nullptr, path, name), 0);

  int bits = 0;
  EXPECT_EQ(ClipGetDibInfo(&width, &height, &bits), 0);
  EXPECT_EQ(ClipPasteImage(), nullptr);
  EXPECT_EQ(ClipPasteSelArea(), nullptr);
  EXPECT_EQ(ClipPasteTransp(), nullptr);
}

TEST(IoStandIns, ThereIsNoScannerSourceManager) {
  TwainInit(nullptr);
  EXPECT_EQ(TwainOpenManager(), 0);
  EXPECT_EQ(TwainAcquire(nullptr, 1, 3, "scanner"), 0);
  MSG message = {};
  EXPECT_EQ(TwainProcessEvent(&message, nullptr), 0);
  g_TwainSession.transferArmed = 3;
  g_TwainSession.sourceOpen = 1;
  TwainEndSession(0);
  EXPECT_EQ(g_TwainSession.transferArmed, 0);
  EXPECT_EQ(g_TwainSession.sourceOpen, 0);
}

// A stand-in never claims work it did not do: no Exif block, thumbnail or
// insertion comes back.
TEST(IoStandIns, NoExifDataIsReadOrWritten) {
  uint8_t* block = reinterpret_cast<uint8_t*>(1);
  int32_t size = 7;
  EXPECT_EQ(ExifReadFromFile("C:\\a.jpg", &block, &size), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0);
  block = reinterpret_cast<uint8_t*>(1);
  EXPECT_EQ(ExifReadThumbnail("C:\\a.jpg", &block, &size), 0);
  EXPECT_EQ(block, nullptr);
  const uint8_t bytes[4] = {};
  EXPECT_EQ(ExifInsertIntoFile("C:\\a.jpg", bytes, 4, 1, 1, bytes, 4, 1), 0);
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
