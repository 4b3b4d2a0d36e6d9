// The colour picker on its real template, driven from a second thread: the
// fields of both models, typing and the re-format, drags in the field and
// the ramps with real button presses, and the pockets with coldlg.dat.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "frame/dialogs/color_dlg.h"
#include "frame/dialogs/color_pick_calc.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

using dlgdrv::PressButton;
using dlgdrv::RunDialog;
using dlgdrv::Type;

std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

std::string Fields(HWND d) {
  std::string out;
  for (int id = IDC_CSEL_HUE; id <= IDC_CSEL_BLUE; ++id) out += "[" + Text(d, id) + "]";
  return out;
}

// The fields once they show the wanted text, or as they are after ten
// seconds: the dialog serves the drag's input on its own thread, later than
// the driver gave it on a loaded machine.
std::string FieldsOnce(HWND d, const std::string& wanted) {
  std::string now = Fields(d);
  for (int i = 0; i < 200 && now != wanted; ++i) {
    Sleep(50);
    now = Fields(d);
  }
  return now;
}

// A client point of one of the picker's controls on the screen.
POINT On(HWND dialog, int id, int x, int y) { return dlgdrv::ScreenPoint(GetDlgItem(dialog, id), x, y); }

SIZE SizeOf(HWND dialog, int id) {
  RECT r;
  GetClientRect(GetDlgItem(dialog, id), &r);
  return {r.right, r.bottom};
}

class ColorDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    g_EnvData.colorValueDisplay = 1;
  }
  void TearDown() override { g_AppState.programFolder[0] = 0; }
  std::string PocketFile() const { return folder.File("coldlg.dat"); }
  long FileSize() const {
    FILE* f = std::fopen(PocketFile().c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
  }
  TestFolder folder;
};

TEST_F(ColorDlg, ShowsBothModelsAndTypingRecomputesTheOther) {
  int r = 255, g = 0, b = 0;
  std::string opened, caption, typed, reformatted;
  int answer = RunDialog(
      "影色",
      [&](HWND d) {
        opened = Fields(d);
        Type(d, IDC_CSEL_GREEN, "50");
        typed = Fields(d);
        for (int i = 0; i < 200 && Text(d, IDC_CSEL_BLUE) != "0"; ++i) Sleep(10);
        reformatted = Fields(d);
        PressButton(d, IDOK);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "影色"); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(opened, "[  0][100][100][100][  0][  0]");
  EXPECT_EQ(typed, "[ 30][100][100][100][50][  0]");
  EXPECT_EQ(reformatted, "[30][100][100][100][50][0]");
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(FileSize(), 120) << "OK writes the pockets";
}

TEST_F(ColorDlg, SpinsStepTheShownValueAndCancelKeepsTheColour) {
  int r = 10, g = 20, b = 30;
  std::string stepped;
  g_EnvData.colorValueDisplay = 0;
  const int answer = RunDialog(
      "c",
      [&](HWND d) {
        dlgdrv::Spin(d, IDC_CSEL_RED_SPIN, SB_LINEUP);
        dlgdrv::Spin(d, IDC_CSEL_HUE_SPIN, SB_LINEDOWN);
        stepped = Text(d, IDC_CSEL_RED);
        PressButton(d, IDCANCEL);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "c"); });
  EXPECT_EQ(answer, 1) << "the picker always answers 1";
  EXPECT_EQ(stepped, " 11") << "one up, written back by the hue step";
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(FileSize(), -1) << "Cancel writes nothing";
}

TEST_F(ColorDlg, DragsInTheFieldAndTheRampsSetTheColour) {
  int r = 0, g = 0, b = 0;
  std::string afterField, afterRamp;
  char fields[64] = "";
  RunDialog(
      "drag",
      [&](HWND d) {
        const SIZE field = SizeOf(d, IDC_CSEL_FIELD);
        const int hue = PickValueAt((field.cx - 1) / 2, 359, field.cx);
        PickColour want = {0, 0, 0, hue, 255, 255};
        PickFromHsv(&want);
        std::snprintf(fields, sizeof(fields), "[%3d][100][100][%3d][%3d][%3d]", hue, PickShown(want.red, true),
                      PickShown(want.green, true), PickShown(want.blue, true));
        // Half-way across (hue 179) at the top row (saturation 0), then to
        // the bottom row: a value of 0 becomes 255 first.
        dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN, {On(d, IDC_CSEL_FIELD, (field.cx - 1) / 2, 0),
                                                    On(d, IDC_CSEL_FIELD, (field.cx - 1) / 2, field.cy - 1)});
        afterField = FieldsOnce(d, fields);
        const SIZE ramp = SizeOf(d, IDC_CSEL_BLUE_RAMP);
        dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN, {On(d, IDC_CSEL_BLUE_RAMP, 0, 1),
                                                    On(d, IDC_CSEL_BLUE_RAMP, ramp.cx - 1, 1)});
        afterRamp = Fields(d);
        PressButton(d, IDOK);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "drag"); });
  EXPECT_EQ(afterField, fields) << "the field on black sets the value to 255";
  EXPECT_EQ(afterRamp.substr(afterRamp.size() - 5), "[100]") << afterRamp;
  EXPECT_EQ(b, 255);
  EXPECT_EQ(r, 0);
}

TEST_F(ColorDlg, AQuickClickOnARampSetsItsValue) {
  // A press released at once, with the release queued before the press is
  // served, still sets the value where it was made.
  int r = 0, g = 0, b = 0;
  RunDialog(
      "tap",
      [&](HWND d) {
        const SIZE ramp = SizeOf(d, IDC_CSEL_BLUE_RAMP);
        dlgdrv::QuickClick(MOUSEEVENTF_LEFTDOWN, On(d, IDC_CSEL_BLUE_RAMP, ramp.cx - 1, 1));
        PressButton(d, IDOK);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "tap"); });
  EXPECT_EQ(b, 255);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0);
}

TEST_F(ColorDlg, APocketStoredThenCancelledComesBackFromTheFile) {
  // The file holds pocket 2 in green and words 20..29 of its own.
  uint32_t words[kPocketWords] = {};
  words[2] = PocketWord(0, 200, 0);
  for (int i = 20; i < 30; ++i) words[i] = 0x5A5A0000u + static_cast<uint32_t>(i);
  ASSERT_EQ(PocketSave(PocketFile().c_str(), words), 1);
  int r = 255, g = 0, b = 0;
  RunDialog(
      "p",
      [&](HWND d) {
        dlgdrv::PressAndWalk(MOUSEEVENTF_RIGHTDOWN, {On(d, IDC_CSEL_POCKET + 2, 3, 3)});
        PressButton(d, IDCANCEL);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "p"); });
  EXPECT_EQ(ColorDlgPockets()[2], PocketWord(255, 0, 0)) << "changed in memory for now";
  std::string taken;
  RunDialog(
      "p",
      [&](HWND d) {
        // A left click on the pocket takes its colour: the file's again.
        dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN, {On(d, IDC_CSEL_POCKET + 2, 3, 3)});
        taken = Fields(d);
        PressButton(d, IDOK);
      },
      [&] { return ShowColorDlg(nullptr, &r, &g, &b, "p"); });
  EXPECT_EQ(taken, "[120][100][ 78][  0][ 78][  0]");
  EXPECT_EQ(g, 200);
  uint32_t saved[kPocketWords] = {};
  ASSERT_EQ(PocketLoad(PocketFile().c_str(), saved), 30);
  for (int i = 20; i < 30; ++i) EXPECT_EQ(saved[i], words[i]) << "word " << i << " as read";
}

}  // namespace
