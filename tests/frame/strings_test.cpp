// The string table and its two buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

TEST(LoadStr, TwoBuffersHoldTwoTextsAtOnce) {
  const char* a = LoadStr(IDS_CREATE_FAILED);
  const char* b = LoadStr2(1304);
  EXPECT_STREQ(a, "新規作成に失敗しました。");
  EXPECT_STREQ(b, "キャンバスの作成に失敗しました。");
  EXPECT_STREQ(LoadStr(IDS_UI_FACE), "MS UI Gothic");
  EXPECT_STREQ(a, "MS UI Gothic");  // the second LoadStr replaced the first text
  EXPECT_STREQ(b, "キャンバスの作成に失敗しました。");
}

// Loads a missing id while a driver reads the error box.
std::vector<std::string> LoadMissing(const char* (*load)(int), int id, const char** result) {
  return dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] { *result = load(id); });
}

TEST(LoadStr, AMissingEntryShowsItsIdAndKeepsTheBuffer) {
  const char* kept = LoadStr(IDS_CREATE_FAILED);
  const char* result = nullptr;
  EXPECT_EQ(LoadMissing(LoadStr, 31999, &result), std::vector<std::string>{"id[31999]LoadString error"});
  EXPECT_EQ(result, kept);
  EXPECT_STREQ(result, "新規作成に失敗しました。");

  LoadStr2(1304);
  EXPECT_EQ(LoadMissing(LoadStr2, 31998, &result), std::vector<std::string>{"id[31998]LoadString2 error"});
  EXPECT_STREQ(result, "キャンバスの作成に失敗しました。");
}

}  // namespace
