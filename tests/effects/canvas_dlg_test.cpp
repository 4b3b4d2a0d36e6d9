// The canvas-size dialog under Windows, driven from a second thread: it
// opens with the last choices, enables a side's controls with its check
// box, keeps amounts in 1..1000 and fills the new-canvas request on OK.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/doc/new_canv_req.h"
#include "effects/canvas/canvas.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/dialog_driver.h"

namespace {

// Each test opens the dialog with CanvResizeOpen on its own thread while a Driver thread finds the
// window by its caption and sends it messages. The lambda stores what it sees in captured locals,
// which are asserted once Run has returned. The outcome itself is read from two globals,
// g_CanvSides for the choices and g_NewCanvReq for the computed canvas, so SetUp resets both
// before each test.
constexpr char kCaption[] = "キャンバスサイズ変更";

class CanvasSizeDlgTest : public ::testing::Test {
 protected:
  CanvasSizeDlgTest() : canvas(640, 480) {}
  void SetUp() override {
    for (CanvSideSetting& s : g_CanvSides) s = {0, 8, 0};
    NewCanvReqClear(&g_NewCanvReq);
  }
  // Runs the dialog while drive(dialog) works on it from a second thread.
  template <typename Drive>
  int Run(Drive drive) {
    // The driver has to exist before CanvResizeOpen is called, because that call returns only when
    // the dialog closes. For the same reason drive must end by pressing OK or Cancel.
    dlgdrv::Driver driver([&] {
      HWND dialog = dlgdrv::FindWindowOfProcess(nullptr, kCaption);
      if (!dialog) return;
      drive(dialog);
    });
    return CanvResizeOpen(canvas.get());
  }
  static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  static void Spin(HWND dialog, int side, int code) {
    // A scroll bar control notifies its parent in this form, with its own handle in lParam, which
    // is how the dialog can tell the side.
    SendMessageA(dialog, WM_VSCROLL, static_cast<WPARAM>(code),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_CANVSIZE_SPIN + side)));
  }
  DocCanvas canvas;
};

TEST_F(CanvasSizeDlgTest, SidesGrowAndShrinkIntoTheRequest) {
  bool disabledAtStart = false, enabledAfterCheck = false;
  std::string amountText;
  const int result = Run([&](HWND d) {
    disabledAtStart = !IsWindowEnabled(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideLeft));
    amountText = dlgdrv::WindowText(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideLeft));
    Click(d, IDC_CANVSIZE_ON + kSideLeft);
    enabledAfterCheck = IsWindowEnabled(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideLeft)) != 0;
    Spin(d, kSideLeft, SB_LINEUP);  // 9
    Click(d, IDC_CANVSIZE_ON + kSideBottom);
    // The shrink buttons of neighbouring sides are 10 ids apart, while check boxes, amounts and
    // spins are numbered consecutively.
    Click(d, IDC_CANVSIZE_SHRINK + 10 * kSideBottom);
    SetWindowTextA(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideBottom), "20");
    dlgdrv::PressButton(d, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(disabledAtStart);
  EXPECT_TRUE(enabledAfterCheck);
  EXPECT_EQ(amountText, "8");
  EXPECT_EQ(g_NewCanvReq.layerCount, 1);
  // 640 + 9 on the left gives 649, and 480 - 20 at the bottom gives 460. Only the left side moves
  // the picture, hence a shift of 9.
  EXPECT_EQ(g_NewCanvReq.width[0], 649);
  EXPECT_EQ(g_NewCanvReq.height[0], 460);
  EXPECT_EQ(g_NewCanvReq.shiftX[0], 9);
  EXPECT_EQ(g_CanvSides[kSideBottom].direction, 1);

  // The dialog opens with those choices; Cancel leaves the request alone.
  NewCanvReqClear(&g_NewCanvReq);
  bool checked = false, shrinkChecked = false;
  const int cancelled = Run([&](HWND d) {
    checked = IsDlgButtonChecked(d, IDC_CANVSIZE_ON + kSideLeft) == BST_CHECKED;
    shrinkChecked = IsDlgButtonChecked(d, IDC_CANVSIZE_SHRINK + 10 * kSideBottom) == BST_CHECKED;
    dlgdrv::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(shrinkChecked);
  EXPECT_EQ(g_NewCanvReq.layerCount, 0);
}

TEST_F(CanvasSizeDlgTest, AmountsStayWithinOneToAThousand) {
  Run([&](HWND d) {
    Click(d, IDC_CANVSIZE_ON + kSideTop);
    SetWindowTextA(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideTop), "5000");
    Spin(d, kSideTop, SB_LINEUP);
    Click(d, IDC_CANVSIZE_ON + kSideRight);
    SetWindowTextA(GetDlgItem(d, IDC_CANVSIZE_AMOUNT + kSideRight), "1");
    Spin(d, kSideRight, SB_LINEDOWN);
    dlgdrv::PressButton(d, IDCANCEL);
  });
  // The choices are kept although the dialog was cancelled.
  EXPECT_EQ(g_CanvSides[kSideTop].amount, 1000);
  EXPECT_EQ(g_CanvSides[kSideRight].amount, 1);
}

}  // namespace
