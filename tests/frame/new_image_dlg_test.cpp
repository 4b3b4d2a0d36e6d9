// The new-image dialog on its real template, driven from a second thread:
// what it shows at opening, the units, the paper list, the orientation
// buttons, the spins and the re-format, and what OK and Cancel hand on.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/new_image_dlg.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"

namespace {

// Each test opens the modal dialog on its own thread through Run, while a lambda on a second
// thread works the controls by window messages and has to end the dialog. What the lambda sees
// goes into captured strings that are compared after Run returns. What the dialog hands on is read
// from g_NewCanvReq and g_EnvData, which SetUp puts back to a known start before each test. Tests
// that call Run twice carry g_EnvData from one opening to the next.
std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

// Typing: the edit tells the dialog of the change before this returns.
void Type(HWND dialog, int id, const char* text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void Choose(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
  // sent by hand. Without it the list would change and the dialog would not react.
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

int Selected(HWND dialog, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

void Spin(HWND dialog, int barId, WPARAM code) {
  // The dialog can tell the spins apart only by the bar's handle in lParam.
  SendMessageA(dialog, WM_VSCROLL, code, reinterpret_cast<LPARAM>(GetDlgItem(dialog, barId)));
}

// The message is sent, not posted, so the dialog has handled the click when this returns and the
// fields can be read at once.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The size fields as "width x height".
std::string Size(HWND dialog) { return Text(dialog, IDC_NEW_WIDTH) + " x " + Text(dialog, IDC_NEW_HEIGHT); }

class NewImageDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    g_EnvData.newImageWidth = 640;
    g_EnvData.newImageHeight = 480;
    g_EnvData.newImageResolution = 96;
    // A request left by an earlier test could otherwise satisfy the checks of this one.
    NewCanvReqClear(&g_NewCanvReq);
  }

  // Runs the dialog here while steps drive it and end it from a second
  // thread; the dialog's answer, or -1 when it never appeared.
  static int Run(const std::function<void(HWND)>& steps) {
    bool found = false;
    int answer = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "新規作成");
        // ShowNewImageDlg blocks the test's thread, so a dialog with another title has to be
        // closed here or the run would hang.
        if (!dialog) return dlgdrv::CloseAllDialogs();
        found = true;
        steps(dialog);
      });
      // The driver has to exist before this call, which does not return until the dialog ends. The
      // block around both ends the driver before found is read.
      answer = ShowNewImageDlg(nullptr);
    }
    return found ? answer : -1;
  }
  static void Ok(HWND dialog) { dlgdrv::PressButton(dialog, IDOK); }
};

TEST_F(NewImageDlg, OpensOnTheRememberedSizeAndShowsItInEachUnit) {
  g_EnvData.newImageResolution = 0;  // never set: 96
  std::vector<std::string> units, papers;
  std::vector<std::string> shown;
  int answer = Run([&](HWND d) {
    units = dlgdrv::ComboBoxItems(d, IDC_NEW_UNIT);
    papers = dlgdrv::ComboBoxItems(d, IDC_NEW_PAPER);
    shown.push_back(Size(d) + " @" + Text(d, IDC_NEW_RESOLUTION));
    Choose(d, IDC_NEW_UNIT, 1);
    shown.push_back(Size(d));
    Choose(d, IDC_NEW_UNIT, 2);
    shown.push_back(Size(d));
    RECT r;
    GetClientRect(GetDlgItem(d, IDC_NEW_LANDSCAPE), &r);
    EXPECT_EQ(r.right, 28);
    EXPECT_EQ(r.bottom, 28);
    EXPECT_EQ(Selected(d, IDC_NEW_PAPER), 0);
    dlgdrv::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(units, (std::vector<std::string>{"pixel", "mm", "inch"}));
  // This one is an ASSERT because the lines below index up to 18.
  ASSERT_EQ(papers.size(), 19u);
  EXPECT_EQ(papers[0], "任意");
  EXPECT_EQ(papers[4], "ハガキ");
  EXPECT_EQ(papers[18], "パノラマ");
  // At 96 dpi 640 pixels are 640 / 96 = 6.67 inches, or 169.33 mm. Lengths are padded to five
  // characters, hence the leading blank in " 6.67".
  EXPECT_EQ(shown, (std::vector<std::string>{"640 x 480 @96", "169.33 x 127.00", " 6.67 x  5.00"}));
}

TEST_F(NewImageDlg, PaperSizesFollowTheResolutionAndTheUnit) {
  std::vector<std::string> shown;
  int unitAfterVga = -1;
  int answer = Run([&](HWND d) {
    // The paper's pixels are worked out from the resolution in force when it is chosen: 297 mm /
    // 25.4 * 300 = 3507.9, shown as 3508.
    Type(d, IDC_NEW_RESOLUTION, "300");
    Choose(d, IDC_NEW_PAPER, 3);  // A4
    shown.push_back(Size(d));
    EXPECT_EQ(Selected(d, IDC_NEW_PAPER), 3);
    Choose(d, IDC_NEW_UNIT, 1);
    shown.push_back(Size(d));
    Choose(d, IDC_NEW_UNIT, 2);
    shown.push_back(Size(d));
    Choose(d, IDC_NEW_PAPER, 0);  // "任意" changes nothing
    shown.push_back(Size(d));
    // The swap is made while inches show, and the return to pixels then has to give 2480 x 3508,
    // so both sets of sizes turn together.
    Click(d, IDC_NEW_PORTRAIT);
    Choose(d, IDC_NEW_UNIT, 0);
    shown.push_back(Size(d));
    Choose(d, IDC_NEW_UNIT, 1);
    Choose(d, IDC_NEW_PAPER, 5);  // VGA: back to pixels
    unitAfterVga = Selected(d, IDC_NEW_UNIT);
    shown.push_back(Size(d));
    Ok(d);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"3508 x 2480", "297.00 x 210.00", "11.69 x  8.27", "11.69 x  8.27",
                                             "2480 x 3508", "640 x 480"}));
  EXPECT_EQ(unitAfterVga, 0);
  EXPECT_EQ(g_NewCanvReq.width[0], 640);
  EXPECT_EQ(g_NewCanvReq.height[0], 480);
  // A paper given in pixels changes the size and the unit but leaves the typed 300 dpi alone.
  EXPECT_EQ(g_NewCanvReq.resolution, 300);
}

TEST_F(NewImageDlg, OrientationButtonsSwapOnlyTheWrongWayRound) {
  std::vector<std::string> shown;
  Run([&](HWND d) {
    Choose(d, IDC_NEW_PAPER, 3);  // 1123 x 794 at 96 dpi
    // Portrait is clicked twice: the first click swaps 1123 x 794, the second finds the height
    // already larger and must not swap back.
    for (int id : {IDC_NEW_PORTRAIT, IDC_NEW_PORTRAIT, IDC_NEW_LANDSCAPE}) {
      Click(d, id);
      shown.push_back(Size(d));
    }
    EXPECT_EQ(Selected(d, IDC_NEW_PAPER), 3);
    Ok(d);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"794 x 1123", "794 x 1123", "1123 x 794"}));
  EXPECT_EQ(g_NewCanvReq.width[0], 1123);
}

TEST_F(NewImageDlg, TypingChangesOnlyTheTypedUnitAndTheReformatFollows) {
  std::string mmAfterTyping, clampedLater, resolvedMm;
  Run([&](HWND d) {
    Type(d, IDC_NEW_WIDTH, "40000");
    EXPECT_EQ(Text(d, IDC_NEW_WIDTH), "40000");  // the typing is not disturbed
    // The clamp reaches the field only with the delayed re-format, so the text is polled for up to
    // about two seconds. Sleeping here holds up the driver's thread, not the dialog's.
    for (int i = 0; i < 200 && Text(d, IDC_NEW_WIDTH) != "30000"; ++i) Sleep(10);
    clampedLater = Text(d, IDC_NEW_WIDTH);
    Type(d, IDC_NEW_HEIGHT, "100");
    Choose(d, IDC_NEW_UNIT, 1);
    mmAfterTyping = Size(d);  // the lengths of the opening
    Ok(d);
  });
  EXPECT_EQ(clampedLater, "30000");
  EXPECT_EQ(mmAfterTyping, "169.33 x 127.00");
  // OK came while mm showed, yet the typed pixels are handed on, not the 640 x 480 that the
  // lengths on show would make at 96 dpi.
  EXPECT_EQ(g_NewCanvReq.width[0], 30000);
  EXPECT_EQ(g_NewCanvReq.height[0], 100);
  EXPECT_EQ(g_NewCanvReq.bits[0], 24);
  EXPECT_EQ(g_EnvData.newImageWidth, 30000);
  EXPECT_EQ(g_EnvData.newImageHeight, 100);
}

TEST_F(NewImageDlg, TheResolutionKeepsPixelsWhenTypedAndLengthsWhenStepped) {
  int typedWidth = 0, steppedWidth = 0;
  std::string mmShown;
  Run([&](HWND d) {
    Choose(d, IDC_NEW_UNIT, 1);
    Type(d, IDC_NEW_RESOLUTION, "192");  // pixels stay 640 x 480
    Ok(d);
  });
  // The width is saved now because the second run's OK overwrites the request.
  typedWidth = g_NewCanvReq.width[0];
  // The first OK stored 192 as the remembered resolution. The second run needs lengths worked out
  // at 96 dpi again.
  g_EnvData.newImageResolution = 96;
  Run([&](HWND d) {
    Type(d, IDC_NEW_RESOLUTION, "192");
    Choose(d, IDC_NEW_UNIT, 1);  // still the lengths of 96 dpi: 169.33 x 127.00
    // One step makes 193 dpi and keeps the lengths, so the pixels are worked out anew: 640 / 96 *
    // 193 = 1286.7, which gives 1287.
    Spin(d, IDC_NEW_RESOLUTION_SPIN, SB_LINEUP);
    mmShown = Size(d) + " @" + Text(d, IDC_NEW_RESOLUTION);
    Ok(d);
  });
  steppedWidth = g_NewCanvReq.width[0];
  EXPECT_EQ(typedWidth, 640);
  EXPECT_EQ(mmShown, "169.33 x 127.00 @193");
  EXPECT_EQ(steppedWidth, 1287);  // 169.33 mm at 193 dpi
  EXPECT_EQ(g_NewCanvReq.height[0], 965);
  EXPECT_EQ(g_EnvData.newImageResolution, 193);
}

TEST_F(NewImageDlg, InchSpinsStopAtOneHundredTypedInchesAtAThousand) {
  // The rows run in order on one field, so a row without typing starts from the value the row
  // before it left. A typed 150 steps to 151 or 149 and is then cut to 100, whichever arrow is
  // used. At the lower end 1.00 stays, and SB_ENDSCROLL takes no step.
  struct Step {
    const char* typed;  // null: no typing
    WPARAM code;
    const char* shown;
  } steps[] = {
      {"100", SB_LINEUP, "100.00"},
      {"150", SB_LINEDOWN, "100.00"},
      {"150", SB_LINEUP, "100.00"},
      {"2", SB_LINEDOWN, " 1.00"},
      {nullptr, SB_LINEDOWN, " 1.00"},
      {nullptr, SB_ENDSCROLL, " 1.00"},
  };
  std::vector<std::string> shown;
  Run([&](HWND d) {
    Choose(d, IDC_NEW_UNIT, 2);
    for (const Step& s : steps) {
      if (s.typed) Type(d, IDC_NEW_WIDTH, s.typed);
      Spin(d, IDC_NEW_WIDTH_SPIN, s.code);
      shown.push_back(Text(d, IDC_NEW_WIDTH));
    }
    Type(d, IDC_NEW_HEIGHT, "150");  // typing takes it
    Ok(d);
  });
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], steps[i].shown) << i;
  EXPECT_EQ(g_NewCanvReq.width[0], 96);
  // 150 inches at 96 dpi are 14400 pixels: the bound of 100 holds for the spin, not for typing.
  EXPECT_EQ(g_NewCanvReq.height[0], 14400);
}

TEST_F(NewImageDlg, LengthsBeyondACanvasGiveItsLargestSide) {
  Run([&](HWND d) {
    Type(d, IDC_NEW_RESOLUTION, "10000");
    Choose(d, IDC_NEW_UNIT, 1);
    Type(d, IDC_NEW_WIDTH, "1000");
    Type(d, IDC_NEW_HEIGHT, "1");
    Ok(d);
  });
  // 1000 mm at 10000 dpi would be about 393701 pixels and is cut to 30000, while 1 mm gives 393.7,
  // rounded to 394.
  EXPECT_EQ(g_NewCanvReq.width[0], 30000);
  EXPECT_EQ(g_NewCanvReq.height[0], 394);
  Run([&](HWND d) {
    Type(d, IDC_NEW_RESOLUTION, "1");
    Choose(d, IDC_NEW_UNIT, 1);
    Type(d, IDC_NEW_WIDTH, "1");
    Ok(d);
  });
  // 1 mm at 1 dpi is 0.04 pixel, which rounding alone would turn into an empty picture.
  EXPECT_EQ(g_NewCanvReq.width[0], 1);  // not 0
}

TEST_F(NewImageDlg, OkDescribesOnlyTheNewPictureAndCancelTouchesNothing) {
  // Only the address is wanted, as a source pointer that is not null.
  static int dummy;
  g_NewCanvReq.x[0] = 17;
  g_NewCanvReq.source = reinterpret_cast<CanvData*>(&dummy);
  g_NewCanvReq.layerCount = 5;
  NewCanvReq before = g_NewCanvReq;
  EnvData envBefore = g_EnvData;
  EXPECT_EQ(Run([&](HWND d) {
              Type(d, IDC_NEW_WIDTH, "77");
              dlgdrv::PressButton(d, IDCANCEL);
            }),
            0);
  // Comparing the whole structures catches a change in any field, not just in those filled above.
  EXPECT_EQ(std::memcmp(&before, &g_NewCanvReq, sizeof(before)), 0);
  EXPECT_EQ(std::memcmp(&envBefore, &g_EnvData, sizeof(envBefore)), 0);
  EXPECT_EQ(Run([&](HWND d) {
              Type(d, IDC_NEW_WIDTH, "77");
              Ok(d);
            }),
            1);
  EXPECT_EQ(g_NewCanvReq.width[0], 77);
  // The 17 and the source pointer set before the dialog are gone, so OK starts from a cleared
  // request and does not just overwrite the size.
  EXPECT_EQ(g_NewCanvReq.x[0], 0);
  EXPECT_EQ(g_NewCanvReq.source, nullptr);
  EXPECT_STREQ(g_NewCanvReq.path, LoadStr(IDS_UNTITLED));
  // The next opening starts from what OK took.
  std::string reopened;
  Run([&](HWND d) {
    reopened = Size(d);
    // This run leaves by the window's close message instead of a button.
    PostMessageA(d, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(reopened, "77 x 480");
}

}  // namespace
