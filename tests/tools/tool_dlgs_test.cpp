// The pen editor and the gradation dialog on their real templates, driven
// from a second thread: what typing, the spin arrows and the buttons store,
// and what OK and Cancel leave behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tools/preset/preset.h"
#include "tools/tone/tone.h"

namespace {

// SendMessageA returns only after the dialog's thread has handled the text, so a step can read
// what the dialog stored straight after it.
void Type(HWND dialog, int id, const char* text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Only the notification reaches the dialog procedure; the button itself gets no mouse or BM_CLICK
// message, so its check mark changes only if the dialog sets it.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

// Runs open here while steps drive the dialog with the caption from a
// second thread; the dialog's answer, or -1 when it never appeared.
int RunDialog(const char* caption, const std::function<int()>& open, const std::function<void(HWND)>& steps) {
  bool found = false;
  int answer = -1;
  {
    // The inner block destroys the driver before found is read, while the locals its lambda refers
    // to are still alive.
    dlgdrv::Driver driver([&] {
      HWND dialog = dlgdrv::FindWindowOfProcess("#32770", caption);
      if (!dialog) return dlgdrv::CloseAllDialogs();
      found = true;
      steps(dialog);
    });
    answer = open();
  }
  // With no dialog found, whatever open() returned is dropped for -1, which differs from both the
  // 0 of Cancel and the 1 of OK.
  return found ? answer : -1;
}

// Each test works on one slot of the global preset table, which is saved and put back around it,
// since OK really writes there.
class PenEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_PenPresets[kIndex];
    // A radius is half of the shown size less one: 9.5 shows as 20, a typed 10 stepped to 11
    // stores 5.0, and 255 stores 127.
    g_PenPresets[kIndex] = PenPreset{9.5, 9.5, 0, 0x123456, {}};
  }
  void TearDown() override { g_PenPresets[kIndex] = saved_; }
  static int Edit(const std::function<void(HWND)>& steps) {
    return RunDialog("ブラシ", [] { return PenEditDlg(nullptr, kIndex); }, steps);
  }
  static constexpr int kIndex = 7;
  PenPreset saved_;
};

TEST_F(PenEditor, TypedAndSteppedWidthsBecomeHalfPixelRadii) {
  std::string shown;
  bool rimAtStart = true, rimAfter = false;
  const int answer = Edit([&](HWND d) {
    shown = dlgdrv::WindowText(GetDlgItem(d, IDC_PEN_EDIT_WIDTH));
    rimAtStart = Enabled(d, IDC_PEN_EDIT_RIM);
    Type(d, IDC_PEN_EDIT_WIDTH, "10");
    Type(d, IDC_PEN_EDIT_HEIGHT, "400");
    // The handle in lParam tells which spin was pressed; the step starts from the 10 typed above,
    // so the typing must come first.
    SendMessageA(d, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_PEN_EDIT_WIDTH_SPIN)));
    Click(d, IDC_PEN_EDIT_SHAPE_FIRST + 4);
    rimAfter = Enabled(d, IDC_PEN_EDIT_RIM);
    dlgdrv::PressButton(d, IDOK);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(shown, "20");
  EXPECT_FALSE(rimAtStart) << "the rim colour belongs to the rim pen only";
  EXPECT_TRUE(rimAfter);
  const PenPreset& p = g_PenPresets[kIndex];
  EXPECT_EQ(p.radiusX, 5.0) << "10, one step up: 11";
  EXPECT_EQ(p.radiusY, 127.0) << "400 is held to 255";
  EXPECT_EQ(p.shape, 4);
}

TEST_F(PenEditor, CancelAndTheCloseBoxPutThePresetBack) {
  // The preset is not set up again between the two passes, so the second also relies on the first
  // having restored it.
  for (bool closeBox : {false, true}) {
    const int answer = Edit([&](HWND d) {
      Type(d, IDC_PEN_EDIT_WIDTH, "3");
      Click(d, IDC_PEN_EDIT_SHAPE_FIRST + 3);
      if (closeBox) dlgdrv::PressClose(d);
      else dlgdrv::PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(answer, 0);
    const PenPreset& p = g_PenPresets[kIndex];
    EXPECT_EQ(p.radiusX, 9.5);
    EXPECT_EQ(p.shape, 0);
    EXPECT_EQ(p.rimColor, 0x123456u);
  }
  // No driver runs here, so an index just outside the table must be refused before a dialog opens
  // and waits for input.
  EXPECT_EQ(PenEditDlg(nullptr, -1), 0);
  EXPECT_EQ(PenEditDlg(nullptr, kPenPresetCount), 0);
}

class ToneDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
    g_ToneMask.Angle = 45;
    g_ToneMask.Dither = 0;
  }
  // Goes back to the defaults rather than to the former values; this is needed after Cancel too,
  // as the dialog edits g_ToneMask in place.
  void TearDown() override { SetUp(); }
  static int Open(const std::function<void(HWND)>& steps) {
    return RunDialog("グラデーション作成", [] { return ToneDlg(nullptr); }, steps);
  }
};

TEST_F(ToneDialog, OneShapeAtATimeAndTheAngleWithinItsDegrees) {
  bool okAtStart = true, angleAtStart = true, okAfter = false, angleAfter = false;
  int angles[3] = {-1, -1, -1};
  std::string shownAngle;
  const int answer = Open([&](HWND d) {
    shownAngle = dlgdrv::WindowText(GetDlgItem(d, IDC_TONE_ANGLE));
    okAtStart = Enabled(d, IDOK);
    angleAtStart = Enabled(d, IDC_TONE_ANGLE);
    Click(d, IDC_TONE_SHAPE_FIRST + 2);
    // Choosing a second shape must clear the first, which the loop at the end checks over all of
    // Choice.
    Click(d, IDC_TONE_SHAPE_FIRST + ToneAngled);
    Click(d, IDC_TONE_SHAPE_FIRST + ToneAngled);  // pressed again: stays on
    okAfter = Enabled(d, IDOK);
    angleAfter = Enabled(d, IDC_TONE_ANGLE);
    Type(d, IDC_TONE_ANGLE, "400");
    // Read while the dialog is still open: the angle is stored as the text changes, not at OK. 400
    // is held to 359 and an empty field counts as 0.
    angles[0] = g_ToneMask.Angle;
    Type(d, IDC_TONE_ANGLE, "");
    angles[1] = g_ToneMask.Angle;
    Type(d, IDC_TONE_ANGLE, "120");
    angles[2] = g_ToneMask.Angle;
    Click(d, IDC_TONE_RANDOM);
    dlgdrv::PressButton(d, IDOK);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(shownAngle, "45");
  EXPECT_FALSE(okAtStart) << "no shape chosen yet";
  EXPECT_FALSE(angleAtStart);
  EXPECT_TRUE(okAfter);
  EXPECT_TRUE(angleAfter);
  EXPECT_EQ(angles[0], 359);
  EXPECT_EQ(angles[1], 0);
  EXPECT_EQ(angles[2], 120);
  EXPECT_EQ(g_ToneMask.Dither, 1);
  for (int k = 0; k < kToneChoiceCount; ++k) EXPECT_EQ(g_ToneMask.Choice[k], k == ToneAngled ? 1 : 0) << k;
}

TEST_F(ToneDialog, CancelAnswersZeroAndKeepsWhatWasEdited) {
  const int answer = Open([&](HWND d) {
    Click(d, IDC_TONE_SHAPE_FIRST + ToneEllipseIn);
    dlgdrv::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_ToneMask.Choice[ToneEllipseIn], 1);
}

}  // namespace
