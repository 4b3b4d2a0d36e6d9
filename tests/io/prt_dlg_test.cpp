// The print dialog on its real templates and a printer of the test's own,
// driven from a second thread: the opening values, the fields kept to the
// picture's aspect, the units, fit to the page, the modes, a box dragged in
// the preview, and Close and Print.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "io/print/print.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/io/prt_fake_system.h"
#include "tests/rig/dialog_driver.h"
#include "tests/tools/scripted_input.h"

namespace {

// 8 by 11 inches at 100 dpi.
constexpr PrtCaps kPage = {800, 1100, 100, 100, 850, 1170, 25, 35};

// The read is a message to the control, so it needs the dialog still open; the tests copy texts
// into locals inside the steps and compare them after Run.
std::string Text(HWND panel, int id) { return dlgdrv::WindowText(GetDlgItem(panel, id)); }
// The four fields of the normal panel as "width height left top".
std::string Fields(HWND panel) {
  return Text(panel, IDC_PRT_WIDTH) + " " + Text(panel, IDC_PRT_HEIGHT) + " " + Text(panel, IDC_PRT_LEFT) + " " +
         Text(panel, IDC_PRT_TOP);
}
// WM_SETTEXT replaces the whole text, and a single-line edit then notifies its parent of the
// change, so the panel recomputes the other side as it would for typing.
void Type(HWND panel, int id, const char* text) {
  SendMessageA(GetDlgItem(panel, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
// Sends the parent the notification a real click would cause. SendMessage returns after the
// dialog's thread has handled it, so a read on the next line sees the result.
void Click(HWND window, int id) {
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}
// Stands in for the arrow of a spin control, which reports to its parent by WM_VSCROLL with its
// own handle in lParam.
void Spin(HWND panel, int spinId, WPARAM code) {
  SendMessageA(panel, WM_VSCROLL, code, reinterpret_cast<LPARAM>(GetDlgItem(panel, spinId)));
}
SIZE ClientSize(HWND window) {
  // A client rectangle starts at 0,0, so right and bottom are its size. The panel of the mode not
  // in use measures 0 wide, which is how the tests tell the modes apart.
  RECT r = {};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

// Each test gets a fresh printer and a 4:3 picture. The page is 800 by 1100 pixels at 100 dpi, so
// 203.2 by 279.4 mm; the expected positions below follow from these two sizes.
class PrtDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A dialog can only create a control whose window class is registered, so this runs once
    // before the first test. A repeated registration in one process fails and leaves the first in
    // place.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PrtViewWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "PrtViewClass";
    RegisterClassA(&wc);
  }
  void SetUp() override {
    // These globals outlive a dialog. Without the reset a test would open in the mode, rectangle
    // or unit the one before it left behind.
    g_PrtMode = kPrtModeNormal;
    g_PrtFirstOpening = 1;
    g_PrtDlg.keptUnit = kPrtMm;
  }

  // Runs the dialog for the canvas here while steps drive it from a second
  // thread; the dialog's answer, or -1 when it never appeared.
  int Run(DocCanvas& doc, const std::function<void(HWND dialog, HWND normal, HWND sticker)>& steps) {
    bool found = false;
    int answer = -1;
    {
      // The inner block destroys the driver before found is read on this thread.
      dlgdrv::Driver driver([&] {
        HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "印刷");
        // PrtShowDlg blocks this thread until its dialog ends, so when the expected one is
        // missing, whatever is open is closed to let the call return.
        if (!dialog) return dlgdrv::CloseAllDialogs();
        found = true;
        steps(dialog, g_PrtDlg.normalPanel, g_PrtDlg.stickerPanel);
      });
      answer = PrtShowDlg(nullptr, doc.get());
    }
    return found ? answer : -1;
  }

  FakePrinter m_fake{kPage};
  DocCanvas m_doc{400, 300};
};

// Uses no fixture, since that would install a fake printer. The result starts at -1, so the 0 can
// only come from the call.
TEST(PrtDialogWithoutPrinter, SaysSoAndOpensNothing) {
  DocCanvas doc(4, 4);
  int result = -1;
  std::vector<std::string> lines =
      dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] { result = PrtShowDlg(nullptr, doc.get()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"プリンタドライバがインストールされていません。"}));
}

TEST_F(PrtDialog, OpensOnTheDefaultsBesideItsPreviewAndClosesWithoutPrinting) {
  std::string fields, buttons;
  SIZE client{}, view{}, normal{}, sticker{};
  bool preview = false;
  const int answer = Run(m_doc, [&](HWND d, HWND n, HWND s) {
    fields = Fields(n);
    buttons = Text(d, IDC_PRT_MODE_NORMAL) + "/" + Text(d, IDC_PRT_MODE_STICKER);
    client = ClientSize(d);
    view = ClientSize(GetDlgItem(d, IDC_PRT_VIEW));
    normal = ClientSize(n);
    sticker = ClientSize(s);
    // The preview may not be there yet when the dialog appears, so this waits for it, at most 200
    // times 10 ms.
    for (int i = 0; i < 200 && !g_PrtDlg.preview; ++i) Sleep(10);
    // The preview fills the view's 302 pixels across; 302 * 300 / 400 is 226.5, cut to 226.
    preview = g_PrtDlg.preview && g_PrtDlg.preview->width == 302 && g_PrtDlg.preview->height == 226;
    Click(n, IDOK);
  });
  EXPECT_EQ(answer, 0);
  // 100 mm wide gives 75 high at 4:3. Centred, left is (203.2 - 100) / 2 = 51.6 and top is (279.4
  // - 75) / 2 = 102.2.
  EXPECT_EQ(fields, "100.00 75.00 51.60 102.20");
  EXPECT_EQ(buttons, "通常プリント/シールプリント");
  EXPECT_EQ(client.cx, 640);
  EXPECT_EQ(client.cy, 480);
  EXPECT_EQ(view.cx, 302);  // 304 by 464 with its border
  EXPECT_EQ(view.cy, 462);
  EXPECT_EQ(normal.cx, 304);
  EXPECT_EQ(normal.cy, 440);
  EXPECT_EQ(sticker.cx, 0);
  EXPECT_TRUE(preview);
  EXPECT_EQ(g_PrtDlg.preview, nullptr);  // freed with the dialog
  // The one entry dates from the fake's installation: opening and closing the dialog makes no new
  // context and starts no job.
  EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"CreateDC Fake Printer default"}));
}

TEST_F(PrtDialog, FieldsKeepThePicturesAspectUnitsConvertAndFitFillsThePage) {
  std::vector<std::string> shown;
  std::string unitLabel;
  const int answer = Run(m_doc, [&](HWND, HWND n, HWND) {
    // The typed field keeps its text as entered while the height follows as 150.00; left and top
    // do not move.
    Type(n, IDC_PRT_WIDTH, "200");
    shown.push_back(Fields(n));
    // One step adds 1 to the width, and now both sides are written with two decimals: 201 * 0.75 =
    // 150.75.
    Spin(n, IDC_PRT_WIDTH_SPIN, SB_LINEUP);
    shown.push_back(Fields(n));
    Type(n, IDC_PRT_WIDTH, "0.5");  // the height would be 0.375
    shown.push_back(Fields(n));
    Type(n, IDC_PRT_HEIGHT, "75");
    // Centring then works from the sides alone, so the out-of-range left value leaves no trace in
    // the next fields.
    Type(n, IDC_PRT_LEFT, "5000");  // read as 1000 at most
    shown.push_back(Text(n, IDC_PRT_WIDTH) + " " + Text(n, IDC_PRT_HEIGHT));
    Click(n, IDC_PRT_CENTRE);
    shown.push_back(Fields(n));
    Click(n, IDC_PRT_INCH);
    unitLabel = Text(n, IDC_PRT_WIDTH_UNIT) + Text(n, IDC_PRT_TOP_UNIT);
    shown.push_back(Fields(n));
    Click(n, IDC_PRT_INCH);  // the current unit: nothing
    shown.push_back(Fields(n));
    Click(n, IDC_PRT_MM);
    shown.push_back(Fields(n));
    // The width decides: 203.2 across gives 152.4 high, and (279.4 - 152.4) / 2 leaves 63.5 above.
    Click(n, IDC_PRT_FIT);
    shown.push_back(Fields(n));
    Click(n, IDOK);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(unitLabel, "inchinch");
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "200 150.00 51.60 102.20", "201.00 150.75 51.60 102.20", "0.5  1.00 51.60 102.20",
                       "100.00 75", "100.00 75.00 51.60 102.20", " 3.94  2.95  2.03  4.02",
                       " 3.94  2.95  2.03  4.02", "100.00 75.00 51.60 102.20", "203.20 152.40  0.00 63.50"}));
  // The rectangle itself is a global that survives the dialog, which is what a later opening
  // starts from.
  EXPECT_FLOAT_EQ(g_PrtRect.width, 203.2f);
}

TEST_F(PrtDialog, PrintEndsTheDialogAndPrintsThePage) {
  const int answer = Run(m_doc, [&](HWND, HWND n, HWND) { dlgdrv::PressButton(n, IDC_PRT_PRINT); });
  EXPECT_EQ(answer, 1);
  // The job is a single page and goes to the context made at installation; no second CreateDC
  // appears.
  EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"CreateDC Fake Printer default",
                                                    "StartDoc Lumivoイメージ-[名前なし]", "StartPage", "EndPage",
                                                    "EndDoc"}));
  // The picture (white) on the white page: nothing else was drawn.
  EXPECT_EQ(m_fake.At(400, 500), kWhite);
}

TEST_F(PrtDialog, TheStickerModeMakesItsPaperAndTheNormalModeComesBackInItsUnit) {
  SIZE normal{}, sticker{};
  LRESULT sheets = -1;
  std::string back;
  const int answer = Run(m_doc, [&](HWND d, HWND n, HWND s) {
    // Inches are chosen before the switch so that the return to normal mode shows the unit was
    // kept and not reset to millimetres.
    Click(n, IDC_PRT_INCH);
    Click(d, IDC_PRT_MODE_STICKER);
    normal = ClientSize(n);
    sticker = ClientSize(s);
    sheets = SendMessageA(GetDlgItem(s, IDC_PRT_SHEETS), LB_GETCOUNT, 0, 0);
    Click(d, IDC_PRT_MODE_NORMAL);
    back = Fields(n) + " " + Text(n, IDC_PRT_LEFT_UNIT);
    Click(d, IDC_PRT_MODE_STICKER);
    dlgdrv::PressButton(s, IDC_PRT_PRINT);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(normal.cx, 0);
  EXPECT_EQ(sticker.cx, 304);
  EXPECT_EQ(sticker.cy, 440);
  EXPECT_EQ(sheets, 0);
  EXPECT_EQ(back, " 3.94  2.95  2.03  4.02 inch");
  // Stops the test here if entries are missing, as the lines below index the log directly. Entry 0
  // is the context made at installation.
  ASSERT_GE(m_fake.calls.size(), 4u);
  // Paper sizes in a driver setting are tenths of a millimetre, so this is 100 by 148 mm. Each
  // mode switch makes one context, and the normal one in between carries no paper of its own.
  EXPECT_EQ(m_fake.calls[1], "CreateDC Fake Printer paper 1000x1480");
  EXPECT_EQ(m_fake.calls[2], "CreateDC Fake Printer");
  EXPECT_EQ(m_fake.calls[3], "CreateDC Fake Printer paper 1000x1480");
  // The sticker job: an empty sheet list prints the red frame alone.
  EXPECT_EQ(m_fake.At(0, 0), kRed);
  EXPECT_EQ(m_fake.At(400, 500), kWhite);
  EXPECT_EQ(g_PrtMode, kPrtModeSticker);
}

TEST_F(PrtDialog, ALaterOpeningKeepsARectangleThatStillFitsThePicture) {
  // 150 wide makes 112.5 high, and Close keeps that rectangle although nothing is printed.
  Run(m_doc, [&](HWND, HWND n, HWND) {
    Type(n, IDC_PRT_WIDTH, "150");
    Click(n, IDOK);
  });
  std::string again, other;
  Run(m_doc, [&](HWND, HWND n, HWND) {
    again = Fields(n);
    Click(n, IDOK);
  });
  // A 3:4 picture no longer matches 150 by 112.5, so the defaults return: 100 * 400 / 300 = 133.33
  // high, and (279.4 - 133.33) / 2 = 73.03 from the top.
  DocCanvas tall(300, 400);
  Run(tall, [&](HWND, HWND n, HWND) {
    other = Fields(n);
    Click(n, IDOK);
  });
  EXPECT_EQ(again, "150.00 112.50 51.60 102.20");
  EXPECT_EQ(other, "100.00 133.33 51.60 73.03");
}

TEST_F(PrtDialog, ABoxDraggedInThePreviewBecomesTheRectangle) {
  std::string fields;
  const int answer = Run(m_doc, [&](HWND d, HWND n, HWND) {
    HWND view = GetDlgItem(d, IDC_PRT_VIEW);
    // The scripted positions are screen coordinates, while the button message below carries client
    // ones.
    POINT end = {50, 100};
    ClientToScreen(view, &end);
    // Pressed at the bottom-right corner, released at the top-left one.
    ScriptedInput mouse({{static_cast<int>(end.x), static_cast<int>(end.y)}});
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 300));
    fields = Fields(n);
    Click(n, IDOK);
  });
  EXPECT_EQ(answer, 0);
  // The page is 302 by 415 in the view, so the corner 50,100 is page pixel 132,265, or 33.53 and
  // 67.31 mm. Across, pixels 132 to 529 inclusive make 398, or 101.09 mm; the height follows the
  // picture as 298 pixels, not the taller box.
  EXPECT_EQ(fields, "101.09 75.69 33.53 67.31");
}

}  // namespace
