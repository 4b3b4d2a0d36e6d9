// The program's message box, driven for real on the virtual display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

struct Seen {
  HWND box = nullptr;
  std::vector<std::string> lines;
  std::string caption;
  int focus = -1;
  bool panelsEnabled = true;
};

// Brings the dialog to the foreground and returns the ID of the control
// with the focus, read in the same look at its thread that shows the box
// active with the focus inside it; -1 when it never is. The test programs
// of a run share one desktop: a window that another of them shows takes
// the foreground from the box, and with it the focus, which the box's
// activation gives back to the control that held it.
int FocusOnceActive(HWND dialog) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10)) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndActive == dialog &&
        info.hwndFocus && IsChild(dialog, info.hwndFocus))
      return GetDlgCtrlID(info.hwndFocus);
    SetForegroundWindow(dialog);
  }
  return -1;
}

// Shows a box, finds it from the driver once it is active, records what it
// shows and ends it with action; returns ShowMsgBox's result.
template <typename Action>
int RunBox(const char* text, int kind, Seen* seen, Action action, HWND owner = nullptr) {
  static int serial = 0;
  std::string caption = "test box " + std::to_string(++serial);
  int result;
  {
    dlgdrv::Driver driver([&] {
      HWND box = dlgdrv::FindWindowOfProcess("#32770", caption.c_str());
      if (!box) return;
      seen->focus = FocusOnceActive(box);
      seen->box = box;
      seen->lines = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
      seen->caption = dlgdrv::WindowText(box);
      if (g_hColorPanel) seen->panelsEnabled = IsWindowEnabled(g_hColorPanel) != 0;
      action(box);
      dlgdrv::WaitGone(box);
    });
    result = ShowMsgBox(owner, text, caption.c_str(), kind);
  }
  return result;
}

TEST(MsgBox, ShowsTheLinesAndReturnsThePressedButton) {
  struct Case {
    int kind;
    int press;
    int focus;
  } cases[] = {
      {kMsgOk, IDOK, IDOK},
      {kMsgYesNo, IDYES, IDYES},
      {kMsgYesNo, IDNO, IDYES},
      {kMsgOkCancel, IDCANCEL, IDOK},
      {kMsgYesNoCancel, IDNO, IDYES},
      {kMsgYesNoCancel, IDCANCEL, IDYES},
  };
  for (const Case& c : cases) {
    Seen seen;
    int result = RunBox("画像に変更があります。\r\n保存しますか？", c.kind, &seen,
                        [&](HWND box) { dlgdrv::PressButton(box, c.press); });
    ASSERT_NE(seen.box, nullptr) << "kind " << c.kind;
    EXPECT_EQ(result, c.press) << "kind " << c.kind;
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"画像に変更があります。", "保存しますか？"}));
    EXPECT_EQ(seen.focus, c.focus) << "kind " << c.kind;
  }
}

TEST(MsgBox, ListsTheLinesInTextOrder) {
  // The splitting rules themselves are tested on their own; here the list
  // shows them, empty and CR-holding lines included, unsorted.
  Seen seen;
  RunBox("zeta\r\n\r\nalpha\rbeta\r\n", kMsgOk, &seen, [](HWND box) { dlgdrv::PressButton(box, IDOK); });
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"zeta", "", "alpha\rbeta"}));
  RunBox("", kMsgOk, &seen, [](HWND box) { dlgdrv::PressButton(box, IDOK); });
  EXPECT_TRUE(seen.lines.empty());
  EXPECT_EQ(seen.caption.substr(0, 8), "test box");
}

TEST(MsgBox, ManyLinesScrollInAListOfFixedSize) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  Seen seen;
  RECT before = {}, after = {};
  RunBox(text.c_str(), kMsgOk, &seen, [&](HWND box) {
    GetWindowRect(box, &before);
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(GetDlgItem(box, IDC_MSGBOX_LIST), SB_VERT, &info);
    EXPECT_GT(info.nMax - info.nMin + 1, static_cast<int>(info.nPage));
    GetWindowRect(box, &after);
    dlgdrv::PressButton(box, IDOK);
  });
  EXPECT_EQ(seen.lines.size(), 30u);
  EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
}

TEST(MsgBox, EscAndTheCloseBoxAnswerCancelForEveryKind) {
  for (int kind : {kMsgOk, kMsgYesNo, kMsgOkCancel, kMsgYesNoCancel}) {
    Seen seen;
    EXPECT_EQ(RunBox("q", kind, &seen, [](HWND box) { dlgdrv::PressEscape(box); }), IDCANCEL) << kind;
    EXPECT_EQ(RunBox("q", kind, &seen, [](HWND box) { dlgdrv::PressClose(box); }), IDCANCEL) << kind;
  }
}

TEST(MsgBox, ABoxThatCannotBeShownAnswersCancel) {
  // A save prompt that fails must not close the picture unsaved: Cancel, not
  // No, and not Yes either.
  HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(ShowMsgBox(gone, "画像に変更があります。", kAppTitle, kMsgYesNoCancel), IDCANCEL);
  EXPECT_EQ(ShowMsgBox(nullptr, "x", kAppTitle, 7), IDCANCEL);
}

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hColorPanel = CreateWindowA("STATIC", "colour", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_hExifPanel = CreateWindowA("STATIC", "exif", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(g_hColorPanel);
    DestroyWindow(g_hExifPanel);
    g_hColorPanel = g_hExifPanel = nullptr;
  }
};

TEST_F(PanelsTest, TheBoxDisablesThePanelsWhileItIsUp) {
  Seen seen;
  RunBox("x", kMsgOk, &seen, [](HWND box) { dlgdrv::PressButton(box, IDOK); });
  EXPECT_FALSE(seen.panelsEnabled);
  EXPECT_TRUE(IsWindowEnabled(g_hColorPanel));
  EXPECT_TRUE(IsWindowEnabled(g_hExifPanel));
}

TEST_F(PanelsTest, ABoxInsideAModalDialogLeavesThePanelsDisabled) {
  EnablePanels(0);  // the enclosing dialog
  Seen seen;
  RunBox("x", kMsgOk, &seen, [](HWND box) { dlgdrv::PressButton(box, IDOK); });
  EXPECT_FALSE(IsWindowEnabled(g_hColorPanel));
  EXPECT_FALSE(IsWindowEnabled(g_hExifPanel));
  EnablePanels(1);  // the enclosing dialog ends
  EXPECT_TRUE(IsWindowEnabled(g_hColorPanel));
  EXPECT_TRUE(IsWindowEnabled(g_hExifPanel));
}

TEST_F(PanelsTest, OnlyOpenPanelsAreTouched) {
  DestroyWindow(g_hExifPanel);
  g_hExifPanel = nullptr;
  EXPECT_EQ(EnablePanels(0), 0);  // no Exif panel: no result
  EXPECT_FALSE(IsWindowEnabled(g_hColorPanel));
  EnablePanels(1);
  EXPECT_TRUE(IsWindowEnabled(g_hColorPanel));
  // An extra enabling is harmless and the next disabling works again.
  EnablePanels(1);
  EnablePanels(0);
  EXPECT_FALSE(IsWindowEnabled(g_hColorPanel));
  EnablePanels(1);
}

}  // namespace
