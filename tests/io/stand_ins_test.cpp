// The input and output stand-ins keep the frame working: nothing is read and
// a save fails and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/plugin.h"
#include "io/scan/scan.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

TEST(IoStandIns, NothingIsReadAndNoDialogOpens) {
  int width = 7, height = 7, count = 7;
  int widths[4], heights[4], depths[4], planes[4];
  EXPECT_EQ(PlugGetImageInfo("a.bmp", &width, &height, widths, heights, depths, planes, &count, 1), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(PlugLoadFile(nullptr, "a.bmp", 1, 0, 0), 0);
  c_Vms* colour = reinterpret_cast<c_Vms*>(1);
  c_Vms* alpha = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(PlugLoadImage("a.bmp", &colour, &alpha, 0), 0);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(alpha, nullptr);

  char path[260] = "", name[260] = "", folder[260] = "C:\\";
  EXPECT_EQ(FileDlgOpen(nullptr, path, name, folder, 0), 0);
  EXPECT_EQ(FileDlgSave(nullptr, path, folder, 24), 0);
  EXPECT_EQ(PartsBoxShow(nullptr, folder, path, "*.*", "x"), 0);
  EXPECT_EQ(ShowCamInputDlg(nullptr, path, name), 0);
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

}  // namespace
