// The input and output stand-ins tell the truth: a save fails and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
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

}  // namespace
