// The small dialogs of the frame on their real templates, driven from a
// second thread: what each shows at opening, what its controls change, and
// what OK, Cancel and the close box hand back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/dialogs/small_dlgs.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

using dlgdrv::Checked;
using dlgdrv::Click;
using dlgdrv::ClickNow;
using dlgdrv::Enabled;
using dlgdrv::PressButton;
using dlgdrv::RunDialog;
using dlgdrv::Spin;
using dlgdrv::Type;

std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

// The lines of the program's message box that appears next, answered with
// its OK button.
std::vector<std::string> AnswerBox() {
  // Without a box the result is empty, which the caller can check. The lines are read before OK is
  // pressed, because the list goes away with the box, and the wait keeps the next search from
  // finding the same box again.
  HWND box = dlgdrv::FindWindowOfProcess("#32770", "Lumivo");
  if (!box) return {};
  std::vector<std::string> lines = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
  PressButton(box, IDOK);
  dlgdrv::WaitGone(box);
  return lines;
}

// A choice is the distance of its button from IDC_CHOICE_FIRST. Cancel and the close box give -1,
// since 0 is a valid choice, as the last case shows.
TEST(ChoiceDialogs, RulerAndClearCheckTheirChoiceAndGiveItOnOk) {
  struct Case {
    const char* caption;
    int (*show)(HWND, int);
    int current;
    int clicked;
    bool ok;       // else Cancel
    bool closeBox;
    int result;
  } cases[] = {
      {"ルーラー", ShowRulerDlg, 1, 3, true, false, 3},
      {"ルーラー", ShowRulerDlg, 1, 3, false, false, -1},  // Cancel after another choice
      {"ルーラー", ShowRulerDlg, 2, 0, false, true, -1},
      {"ルーラー", ShowRulerDlg, 0, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    bool checkedAtOpening = false;
    // The first function drives the dialog while the second shows it, and the result is what the
    // second returned. What the driver sees is kept in local variables and checked once the dialog
    // has closed.
    const int result = RunDialog(
        c.caption,
        [&](HWND d) {
          checkedAtOpening = Checked(d, IDC_CHOICE_FIRST + c.current);
          ClickNow(d, IDC_CHOICE_FIRST + c.clicked);
          if (c.closeBox) dlgdrv::PressClose(d);
          else PressButton(d, c.ok ? IDOK : IDCANCEL);
        },
        [&] { return c.show(nullptr, c.current); });
    EXPECT_TRUE(checkedAtOpening) << c.current;
    EXPECT_EQ(result, c.result) << c.current << " " << c.clicked;
  }
  // The make-blank choice persists from one opening to the next.
  EXPECT_EQ(RunDialog("白紙作成", [](HWND d) { ClickNow(d, IDC_CHOICE_FIRST + 1); PressButton(d, IDOK); },
                      [] { return ShowClearDlg(nullptr); }),
            1);
  // The OK before stored choice 1, so this opening must show it checked, although Cancel itself
  // gives -1.
  bool blackChecked = false;
  EXPECT_EQ(RunDialog("白紙作成", [&](HWND d) { blackChecked = Checked(d, IDC_CHOICE_FIRST + 1); PressButton(d, IDCANCEL); },
                      [] { return ShowClearDlg(nullptr); }),
            -1);
  EXPECT_TRUE(blackChecked);
}

// The dialog edits the caller's array: OK writes the steps and flags into it, Cancel leaves it as
// it was. A typed step of 500 is held to 128, the spin takes Y from 16 to 17, and the invert box
// opens checked, so one click clears kGridOption.
TEST(GridDialog, StepsAndFlagsComeBackOnOkOnly) {
  int32_t grid[8] = {16, 16, 0, 0, 1, 2, 3, 1};
  std::string shown, steppedY, clampedX;
  int result = RunDialog(
      "グリッド",
      [&](HWND d) {
        shown = Text(d, IDC_GRID_X) + "," + Text(d, IDC_GRID_Y) + (Checked(d, IDC_GRID_INVERT) ? " inverted" : "");
        Spin(d, IDC_GRID_Y_SPIN, SB_LINEUP);
        steppedY = Text(d, IDC_GRID_X) + "," + Text(d, IDC_GRID_Y);
        Type(d, IDC_GRID_X, "500");
        ClickNow(d, IDC_GRID_SNAP);
        ClickNow(d, IDC_GRID_INVERT);
        PressButton(d, IDOK);
      },
      [&] { return ShowGridDlg(nullptr, grid); });
  EXPECT_NE(result, 0);
  EXPECT_EQ(shown, "16,16 inverted");
  EXPECT_EQ(steppedY, "16,17");
  EXPECT_EQ(grid[kGridStepX], 128);
  EXPECT_EQ(grid[kGridStepY], 17);
  EXPECT_EQ(grid[kGridSnap], 1);
  EXPECT_EQ(grid[kGridOption], 0);
  EXPECT_EQ(grid[kGridShown], 0) << "showing the grid is the caller's";
  // The copy is taken after the OK run, so the cancelled step of 2 is compared with the values
  // that OK left.
  const std::vector<int32_t> before(grid, grid + 8);
  result = RunDialog("グリッド", [](HWND d) { Type(d, IDC_GRID_X, "2"); PressButton(d, IDCANCEL); },
                     [&] { return ShowGridDlg(nullptr, grid); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::vector<int32_t>(grid, grid + 8), before);
}

TEST(GridDialog, TheColourButtonOpensThePickerOnTheGridColour) {
  int32_t grid[8] = {16, 16, 0, 0, 0, 0, 0, 1};
  // This setting makes the picker work in per cent, so the 100 typed below must arrive as 255 in
  // the grid's red.
  g_EnvData.colorValueDisplay = 1;
  std::string pickerRed;
  RunDialog(
      "グリッド",
      [&](HWND d) {
        Click(d, IDC_GRID_COLOR);
        HWND picker = dlgdrv::FindWindowOfProcess("#32770", "グリッドの色");
        // A failed assertion leaves just this function, not the whole test.
        ASSERT_NE(picker, nullptr);
        pickerRed = Text(picker, IDC_CSEL_RED);
        Type(picker, IDC_CSEL_RED, "100");  // per cent
        PressButton(picker, IDOK);
        // The grid dialog gets its OK after the picker has gone, and the new colour is read from
        // the array after both were confirmed.
        dlgdrv::WaitGone(picker);
        PressButton(d, IDOK);
      },
      [&] { return ShowGridDlg(nullptr, grid); });
  EXPECT_EQ(pickerRed, "  0");
  EXPECT_EQ(grid[kGridRed], 255);
  EXPECT_EQ(grid[kGridGreen], 0);
}

// Choosing the second mode renames the three boxes to H, S and V. Mode and flags are global, so
// Cancel has to put both back. The cancelled run comes first: had it left its changes, the click
// in the second run would switch the middle flag on again instead of giving 1, 0, 1.
TEST(ChannelLock, TheModeRelabelsTheBoxesAndCancelPutsBackTheOpeningsChanges) {
  g_AppState.channelLockMode = 0;
  // This test has no fixture that resets the state, so it sets its own starting point.
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
  struct Run {
    bool ok;
    int mode, flags[3];
  } runs[] = {{false, 0, {1, 1, 1}}, {true, 1, {1, 0, 1}}};
  for (const Run& r : runs) {
    std::vector<std::string> labels;
    bool unchecked = false;
    const int result = RunDialog(
        "チャンネルロック",
        [&](HWND d) {
          HWND list = GetDlgItem(d, IDC_LOCK_MODE);
          SendMessageA(list, LB_SETCURSEL, 1, 0);
          // LB_SETCURSEL sends no notification to the parent, so the change is announced by hand
          // as a user's click would do.
          SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_LOCK_MODE, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
          for (int id = IDC_LOCK_FIRST; id <= IDC_LOCK_LAST; ++id) labels.push_back(Text(d, id));
          ClickNow(d, IDC_LOCK_FIRST + 1);
          unchecked = !Checked(d, IDC_LOCK_FIRST + 1);
          PressButton(d, r.ok ? IDOK : IDCANCEL);
        },
        [] { return ShowChanLockDlg(nullptr); });
    EXPECT_EQ(result, r.ok ? 1 : 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"&H", "&S", "&V"}));
    EXPECT_TRUE(unchecked);
    EXPECT_EQ(g_AppState.channelLockMode, r.mode);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_AppState.channelMayChange[i], r.flags[i]) << i;
  }
  // Unlocks the channels again, since later tests in the same process share this state.
  g_AppState.channelLockMode = 0;
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
}

// Amount and method outlive the dialog and are shared by its types. Type 0 takes a typed 80, holds
// it to 50 and gives method 1 for dither; type 2 then opens with 50 and dither checked. The result
// 0 means no amount, both for Cancel and for a type without a template, but in the latter case the
// method is not written.
TEST(SelAmount, OneAmountAndMethodServeTheThreeTemplates) {
  int method = -1;
  EXPECT_EQ(ShowSelAmountDlg(nullptr, 5, &method), 0) << "no template for that type";
  EXPECT_EQ(method, -1);
  std::string label;
  int result = RunDialog(
      "領域をぼかす",
      [&](HWND d) {
        Type(d, IDC_SELAMT_AMOUNT, "80");
        ClickNow(d, IDC_SELAMT_DITHER);
        PressButton(d, IDOK);
      },
      [&] { return ShowSelAmountDlg(nullptr, 0, &method); });
  EXPECT_EQ(result, 50);
  EXPECT_EQ(method, 1);
  std::string shown;
  bool dither = false;
  result = RunDialog(
      "領域を太らせる",
      [&](HWND d) {
        shown = Text(d, IDC_SELAMT_AMOUNT);
        dither = Checked(d, IDC_SELAMT_DITHER);
        Spin(d, IDC_SELAMT_SPIN, SB_LINEDOWN);
        ClickNow(d, IDC_SELAMT_DENSITY);
        PressButton(d, IDCANCEL);
      },
      [&] { return ShowSelAmountDlg(nullptr, 2, &method); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, "50");
  EXPECT_TRUE(dither);
  EXPECT_EQ(method, 0) << "the method is written on Cancel too";
}

// With the aspect kept, width, height and ratio follow one another: 300 of 1000 is 30 per cent,
// and 30 per cent of 500 is 150. The ratio and the keep box outlive the dialog while the sizes
// come from the caller, so the openings below build on each other and their order matters.
TEST(ResizeDup, TheSizesFollowTheAspectAndTheRatioPersists) {
  int w = 1000, h = 500;
  std::string source, afterWidth;
  int result = RunDialog(
      "大きさを変えて複製",
      [&](HWND d) {
        source = Text(d, IDC_RDUP_SOURCE);
        Type(d, IDC_RDUP_WIDTH, "300");
        afterWidth = Text(d, IDC_RDUP_HEIGHT) + " " + Text(d, IDC_RDUP_RATIO);
        PressButton(d, IDOK);
      },
      [&] { return ShowResizeDupDlg(nullptr, &w, &h); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(source, "元の画像の大きさ:1000 x 500");
  EXPECT_EQ(afterWidth, "150 30");
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 150);

  // The OK before wrote 300 by 150 into these, so the source size is set again.
  w = 1000, h = 500;
  std::string reopened, stepped;
  bool ratioOff = false;
  result = RunDialog(
      "大きさを変えて複製",
      [&](HWND d) {
        reopened = Text(d, IDC_RDUP_WIDTH) + " " + Text(d, IDC_RDUP_HEIGHT) + " " + Text(d, IDC_RDUP_RATIO);
        Spin(d, IDC_RDUP_RATIO_SPIN, SB_LINEUP);
        stepped = Text(d, IDC_RDUP_WIDTH) + " " + Text(d, IDC_RDUP_HEIGHT) + " " + Text(d, IDC_RDUP_RATIO);
        ClickNow(d, IDC_RDUP_KEEP);
        // With the aspect no longer kept there is no common ratio, so its field and spin are
        // disabled. The height 77 typed next leaves the width at 310.
        ratioOff = !Enabled(d, IDC_RDUP_RATIO) && !Enabled(d, IDC_RDUP_RATIO_SPIN);
        Type(d, IDC_RDUP_HEIGHT, "77");
        PressButton(d, IDOK);
      },
      [&] { return ShowResizeDupDlg(nullptr, &w, &h); });
  EXPECT_EQ(reopened, "1000 500 30") << "the ratio left from before beside the full source size";
  EXPECT_EQ(stepped, "310 155 31") << "the ratio spin steps the ratio as typing does";
  EXPECT_TRUE(ratioOff);
  EXPECT_EQ(w, 310);
  EXPECT_EQ(h, 77);

  w = 5000, h = 5000;
  // The last OK left the keep box off, so a click turns it on. 1000 per cent of 5000 would be
  // 50000; both sides end at the limit of 30000.
  result = RunDialog("大きさを変えて複製",
                     [](HWND d) {
                       ClickNow(d, IDC_RDUP_KEEP);  // on again
                       Type(d, IDC_RDUP_RATIO, "1000");
                       PressButton(d, IDOK);
                     },
                     [&] { return ShowResizeDupDlg(nullptr, &w, &h); });
  EXPECT_EQ(w, 30000);
  EXPECT_EQ(h, 30000);
  w = 640, h = 480;
  // The close box counts as Cancel: the result is 0 and the typed width does not reach the caller.
  EXPECT_EQ(RunDialog("大きさを変えて複製", [](HWND d) { Type(d, IDC_RDUP_WIDTH, "1"); dlgdrv::PressClose(d); },
                      [&] { return ShowResizeDupDlg(nullptr, &w, &h); }),
            0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// The flags are global and change with the click, before OK. Cancel puts them back, so the second
// run starts from the same 1 and 0 as the first and ends at 0 and 1.
TEST(DispOptions, FlagsChangeAtOnceAndCancelPutsThemBack) {
  g_EnvData.toolBarShown = 1;
  g_EnvData.statusBarShown = 0;
  g_EnvData.ctrlPanelOption = 0;
  struct Run {
    bool ok;
    int tool, status;
  } runs[] = {{false, 1, 0}, {true, 0, 1}};
  for (const Run& r : runs) {
    int duringTool = -1;
    const int result = RunDialog(
        "表示設定",
        [&](HWND d) {
          ClickNow(d, IDC_DISP_TOOLBAR);
          ClickNow(d, IDC_DISP_STATUSBAR);
          // Read while the dialog is still open, to show that the change does not wait for OK.
          duringTool = g_EnvData.toolBarShown;
          PressButton(d, r.ok ? IDOK : IDCANCEL);
        },
        [] { return ShowDispOptDlg(nullptr); });
    EXPECT_EQ(result, r.ok ? 1 : 0);
    EXPECT_EQ(duringTool, 0);
    EXPECT_EQ(g_EnvData.toolBarShown, r.tool);
    EXPECT_EQ(g_EnvData.statusBarShown, r.status);
  }
}

// EnumWindows visits the top-level windows of other programs too, so the process is compared as
// well as the size of 600 by 400. The found handles go into the vector passed through data.
BOOL CALLBACK CollectPictureWindows(HWND w, LPARAM data) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  RECT r;
  GetWindowRect(w, &r);
  if (pid == GetCurrentProcessId() && IsWindowVisible(w) && r.right - r.left == 600 && r.bottom - r.top == 400)
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
  // TRUE continues the enumeration; the about box has two such windows and both are to be found.
  return TRUE;
}

// The build text pads month, day, hour and minute to two digits, so 2026, 3, 4, 5, 6 becomes
// 202603040506.
TEST(AboutBox, AClickOnThePictureClosesIt) {
  SYSTEMTIME t = {};
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 4;
  t.wHour = 5;
  t.wMinute = 6;
  char text[64];
  AboutBuildText(t, text, sizeof(text));
  EXPECT_STREQ(text, "Lumivo Rel.4 / build [202603040506]");
  int windows = 0;
  int answer = -1;
  {
    // The driver has to exist before ShowAboutDlg is called, because that call returns after the
    // box has closed. The block ends the driver's life before the number of windows is checked.
    dlgdrv::Driver driver([&] {
      // Gives both windows time to appear before they are counted.
      Sleep(300);
      std::vector<HWND> found;
      EnumWindows(CollectPictureWindows, reinterpret_cast<LPARAM>(&found));
      windows = static_cast<int>(found.size());
      // The front window lies centred, the backing window 4 pixels further.
      for (HWND w : found) {
        RECT r;
        GetWindowRect(w, &r);
        // Picks the front window by its left edge: on a screen 1920 wide it lies at 660 and the
        // backing window at 664. The click is posted, so the driver does not wait for it to be
        // handled.
        if (r.left == (GetSystemMetrics(SM_CXSCREEN) - 600) / 2)
          PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
      }
    });
    answer = ShowAboutDlg(nullptr);
  }
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(answer, 1);
}

// A name with a separator and the parent folder ".." are refused with a message box, and the
// dialog stays open for another try. In Shift-JIS the second byte of 表 is 0x5C, the code of the
// backslash, so 表示 passes only if the check goes by characters and not by single bytes.
TEST(NameInput, RefusesNamesThatLeaveTheFolderAndKeepsWhatWasTyped) {
  char name[80] = "old";
  std::vector<std::string> refusal;
  bool stayed = false;
  int result = RunDialog(
      "名前の入力",
      [&](HWND d) {
        Type(d, IDC_INPUT_EDIT, "a\\b");
        PressButton(d, IDOK);
        refusal = AnswerBox();
        stayed = IsWindowVisible(d) != 0;
        Type(d, IDC_INPUT_EDIT, "..");
        PressButton(d, IDOK);
        // The second refusal has a box of its own that must be answered before typing goes on.
        AnswerBox();
        Type(d, IDC_INPUT_EDIT, "表示");
        PressButton(d, IDOK);
      },
      [&] { return ShowNameDlg(nullptr, name, sizeof(name)); });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(name, "表示");
  ASSERT_FALSE(refusal.empty());
  EXPECT_EQ(refusal[0], "この名前は使用できません。");
  EXPECT_TRUE(stayed);
  const std::string longName(120, 'n');
  result = RunDialog("名前の入力",
                     [&](HWND d) {
                       // Raises the edit field's own limit so that all 120 characters get in. The
                       // cut to 79 then has to come from the size of the name buffer, 80 bytes
                       // with the terminator.
                       SendDlgItemMessageA(d, IDC_INPUT_EDIT, EM_LIMITTEXT, 200, 0);
                       Type(d, IDC_INPUT_EDIT, longName.c_str());
                       PressButton(d, IDCANCEL);
                     },
                     [&] { return ShowNameDlg(nullptr, name, sizeof(name)); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(name), longName.substr(0, 79)) << "Cancel leaves what was typed, at most 79 characters";
}

}  // namespace
