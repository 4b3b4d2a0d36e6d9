// The input and output stand-ins keep the frame working: no clipboard
// picture, scanner, camera input or parts box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "io/clip/clip.h"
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

}  // namespace
