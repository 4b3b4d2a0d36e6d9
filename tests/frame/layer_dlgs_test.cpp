// The layer options and layer-resize dialogs on a real canvas window: the
// live edit of the layer's record and what OK and Cancel leave of it; the
// resize by the dialog's sides and by handles dragged with real presses.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/doc/layers.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/canvas/layer_resize_dlg.h"
#include "frame/dialogs/layer_opt_dlg.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/dialog_driver.h"

namespace {

using namespace canvtest;
using dlgdrv::PressButton;
using dlgdrv::RunDialog;
using dlgdrv::Type;

// Dispatches what is already queued and returns as soon as the queue is empty; it does not wait
// for messages that come later.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

class LayerDialogs : public ::testing::Test {
 protected:
  // LayerAdd answers with a plane index, and dividing by kPlanesPerLayer gives the layer. It must
  // be above 0, since layer 0 is the base layer. The modified mark is cleared last, so that a test
  // sees only what its dialog sets.
  void SetUp() override {
    window = NewBlankCanvas(120, 80);
    ASSERT_NE(window, nullptr);
    Drain();
    canvas = RecordOf(window);
    layer = LayerAdd(canvas, 10, 10, 40, 30) / kPlanesPerLayer;
    ASSERT_GT(layer, 0);
    canvas->modified = 0;
  }
  // Takes a plane index, not a layer, and returns the dialog's own result: 1 after OK, 0 after
  // Cancel. The steps act on the dialog while it is open, so whatever is to be seen live must be
  // captured inside them.
  int OpenOptions(const std::function<void(HWND)>& steps, int plane) {
    return RunDialog("レイヤーオプション", steps, [&] { return ShowLayerOptDlg(nullptr, canvas, plane); });
  }
  CanvasFrame frame;
  HWND window = nullptr;
  CanvData* canvas = nullptr;
  int layer = 0;
};

TEST_F(LayerDialogs, OptionsEditTheRecordLiveAndOkKeepsIt) {
  PlaneData& colour = canvas->planes[layer][0];
  colour.transparency = 0;
  std::string opacity, mode;
  int liveTransparency = -1, liveDim = -1, modes = 0;
  const int result = OpenOptions(
      [&](HWND d) {
        opacity = Text(d, IDC_LOPT_OPACITY);
        modes = static_cast<int>(SendDlgItemMessageA(d, IDC_LOPT_MODE, CB_GETCOUNT, 0, 0));
        Type(d, IDC_LOPT_OPACITY, "50");
        // Read before OK is pressed: the record must already carry the new value and the dimming
        // outside the layer must be on. Opacity runs against transparency, so 100 percent is 0 and
        // 50 percent is 128.
        liveTransparency = colour.transparency;
        liveDim = g_EnvData.dimOutsideLayer;
        Type(d, IDC_LOPT_NAME, "前景");
        HWND list = GetDlgItem(d, IDC_LOPT_MODE);
        SendMessageA(list, CB_SETCURSEL, BlendMultiply, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not hear of the new mode. The blend value doubles as the
        // index in the list.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_LOPT_MODE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        Type(d, IDC_LOPT_X, "999");
        // One step up takes y from the 10 given in SetUp to 11.
        dlgdrv::Spin(d, IDC_LOPT_Y_SPIN, SB_LINEUP);
        PressButton(d, IDOK);
      },
      layer * kPlanesPerLayer);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(opacity, "100");
  EXPECT_EQ(modes, 10);
  EXPECT_EQ(liveTransparency, 128) << "the preview composites the record as it will be";
  EXPECT_EQ(liveDim, 1);
  EXPECT_EQ(g_EnvData.dimOutsideLayer, 0);
  EXPECT_EQ(colour.transparency, 128);
  EXPECT_STREQ(colour.name, "前景");
  EXPECT_EQ(colour.blendMode, BlendMultiply);
  EXPECT_EQ(colour.x, 120) << "a position beyond the canvas is its width";
  EXPECT_EQ(colour.y, 11);
  EXPECT_EQ(canvas->modified, 1);
}

TEST_F(LayerDialogs, OptionsKeepAnUnroundedTransparencyAndCancelRestoresEverything) {
  PlaneData& colour = canvas->planes[layer][0];
  // One percent is worth about 2.5 of transparency, so no whole percentage leads back to 1. OK
  // with an untouched field must therefore keep the record's value and not work it out again from
  // the text shown.
  colour.transparency = 1;
  EXPECT_EQ(OpenOptions([](HWND d) { PressButton(d, IDOK); }, layer * kPlanesPerLayer), 1);
  EXPECT_EQ(colour.transparency, 1);
  // The OK above may have marked the canvas, so the mark is cleared for the Cancel that follows.
  canvas->modified = 0;
  PlaneData before[kPlanesPerLayer];
  // The records of all the layer's planes are compared byte by byte, so a change to a field that
  // the steps never typed in would show too.
  std::memcpy(before, canvas->planes[layer], sizeof(before));
  EXPECT_EQ(OpenOptions(
                [](HWND d) {
                  Type(d, IDC_LOPT_OPACITY, "5");
                  Type(d, IDC_LOPT_NAME, "x");
                  Type(d, IDC_LOPT_X, "3");
                  PressButton(d, IDCANCEL);
                },
                layer * kPlanesPerLayer),
            0);
  EXPECT_EQ(std::memcmp(before, canvas->planes[layer], sizeof(before)), 0);
  EXPECT_EQ(canvas->modified, 0);
}

TEST_F(LayerDialogs, OptionsRefuseAnEmptyNameAndLockTheBaseLayersPosition) {
  bool positionLocked = false;
  std::vector<std::string> refusal;
  bool stayed = false;
  EXPECT_EQ(OpenOptions(
                [&](HWND d) {
                  positionLocked = !dlgdrv::Enabled(d, IDC_LOPT_X) && !dlgdrv::Enabled(d, IDC_LOPT_Y_SPIN);
                  Type(d, IDC_LOPT_NAME, "");
                  PressButton(d, IDOK);
                  HWND box = dlgdrv::FindWindowOfProcess("#32770", "Lumivo");
                  // If no box appears, the refusal list stays empty and the check after the dialog
                  // fails, while the steps still go on to Cancel and the dialog ends.
                  if (box) {
                    refusal = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
                    PressButton(box, IDOK);
                    dlgdrv::WaitGone(box);
                  }
                  // An OK with an empty name must leave the dialog open, so it is looked at after
                  // the message box has gone and before Cancel.
                  stayed = IsWindowVisible(d) != 0;
                  PressButton(d, IDCANCEL);
                },
                0),
            0);
  EXPECT_TRUE(positionLocked);
  EXPECT_EQ(refusal, (std::vector<std::string>{"レイヤー名が入力されていません"}));
  EXPECT_TRUE(stayed);
}

// ---- Layer resize -----------------------------------------------------------------

// Runs the message loop of this thread until work, on a second thread, is
// done.
void PumpWhile(const std::function<void()>& work) {
  volatile bool done = false;
  std::thread t([&] {
    work();
    done = true;
  });
  while (!done) {
    Drain();
    Sleep(5);
  }
  t.join();
  // Handles messages that the work posted after the last round of the loop, so the caller finds
  // their effects in place.
  Drain();
}

TEST_F(LayerDialogs, ResizeBySidesGrowsTheLayer) {
  // The dialog is given the layer's second plane, yet the resize applies to the whole layer: the
  // checks at the end find the new width in planes 0 and 1. The call returns with the dialog still
  // open, and its window is found in g_AppState.
  ASSERT_EQ(ShowLayResizeDlg(canvas, layer * kPlanesPerLayer + 1), 1);
  EXPECT_EQ(ShowLayResizeDlg(canvas, 0), 0) << "one dialog at a time";
  HWND d = g_AppState.layerResizeWindow;
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(dlgdrv::Enabled(d, IDC_LRES_AMOUNT));
  // The controls of a side are found by offset: 0 is left, 1 right and 3 bottom. The grow and
  // shrink buttons take ten ids a side, so 31 is the bottom's shrink and 11 the right side's.
  dlgdrv::ClickNow(d, IDC_LRES_SIDE);  // left
  EXPECT_TRUE(dlgdrv::Enabled(d, IDC_LRES_AMOUNT));
  Type(d, IDC_LRES_AMOUNT, "5");
  dlgdrv::ClickNow(d, IDC_LRES_SIDE + 3);  // bottom
  dlgdrv::ClickNow(d, IDC_LRES_GROW_LEFT + 31);  // shrink
  Type(d, IDC_LRES_AMOUNT + 3, "4000");  // stepped from beyond the bound: the bound
  dlgdrv::Spin(d, IDC_LRES_SPIN + 3, SB_LINEDOWN);
  EXPECT_EQ(Text(d, IDC_LRES_AMOUNT + 3), "1000");
  Type(d, IDC_LRES_AMOUNT + 3, "10");
  SendMessageA(d, WM_COMMAND, IDOK, 0);
  Drain();
  EXPECT_EQ(g_AppState.layerResizeWindow, nullptr);
  const PlaneData& colour = canvas->planes[layer][0];
  // Growing the left by 5 moves x from 10 to 5 and widens 40 to 45. Shrinking the bottom by 10
  // takes the height from 30 to 20.
  EXPECT_EQ(colour.x, 5);
  EXPECT_EQ(colour.width, 45);
  EXPECT_EQ(colour.height, 20);
  EXPECT_EQ(canvas->planes[layer][1].width, 45);
  EXPECT_EQ(canvas->modified, 1);
}

TEST_F(LayerDialogs, ResizeByDraggingAHandleOfTheBaseLayer) {
  MoveWindow(window, 0, 0, 400, 300, TRUE);
  Drain();
  ASSERT_EQ(ShowLayResizeDlg(canvas, 0), 1);
  HWND d = g_AppState.layerResizeWindow;
  // The lower-right handle stands on the view point of the canvas's last
  // pixel; the cursor is taken 20 pixels right and 10 down, beyond the
  // canvas, where it is held at the canvas's edge.
  const int vx = CanvImageToViewX(canvas, 120) - 1, vy = CanvImageToViewY(canvas, 80) - 1;
  // The drag runs from the handle 30 view pixels to the left and 20 up, into the canvas.
  const POINT start = dlgdrv::ScreenPoint(canvas->hDisplay, vx, vy);
  const POINT inside = dlgdrv::ScreenPoint(canvas->hDisplay, vx - 30, vy - 20);
  // The presses are real input for windows of this thread, so they come from a second thread while
  // this one keeps dispatching. The pointer is first brought to rest on the handle, with a move
  // message, before the button goes down.
  PumpWhile([&] {
    SetCursorPos(start.x, start.y);
    Sleep(50);
    PostMessageA(canvas->hDisplay, WM_MOUSEMOVE, 0, MAKELPARAM(vx, vy));
    Sleep(50);
    dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN, {start, inside});
  });
  EXPECT_EQ(g_CanvBusy, 0);
  EXPECT_TRUE(dlgdrv::Checked(d, IDC_LRES_SIDE + 1)) << "right";
  EXPECT_TRUE(dlgdrv::Checked(d, IDC_LRES_SIDE + 3)) << "bottom";
  EXPECT_FALSE(dlgdrv::Checked(d, IDC_LRES_SIDE)) << "left";
  EXPECT_TRUE(dlgdrv::Checked(d, IDC_LRES_GROW_LEFT + 11)) << "the right side shrinks";
  // The amounts are read before OK, because OK closes the dialog and its fields go with it.
  const std::string amounts = Text(d, IDC_LRES_AMOUNT + 1) + " " + Text(d, IDC_LRES_AMOUNT + 3);
  SendMessageA(d, WM_COMMAND, IDOK, 0);
  Drain();
  EXPECT_EQ(amounts, "30 20");
  // Resizing the base layer resizes the canvas itself: 120 - 30 = 90 and 80 - 20 = 60. Pixel 89,
  // 59 is then the last one, and it is still the white of the blank canvas.
  EXPECT_EQ(canvas->width, 90);
  EXPECT_EQ(canvas->height, 60);
  EXPECT_EQ(canvas->planes[0][0].width, 90);
  EXPECT_EQ(PixelOf(canvas, 89, 59), (Rgb{255, 255, 255}));
}

TEST_F(LayerDialogs, ResizeCancelAndTheCanvasClosingLeaveTheLayer) {
  ASSERT_EQ(ShowLayResizeDlg(canvas, layer * kPlanesPerLayer), 1);
  HWND d = g_AppState.layerResizeWindow;
  dlgdrv::ClickNow(d, IDC_LRES_SIDE + 1);
  SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  Drain();
  EXPECT_EQ(g_AppState.layerResizeWindow, nullptr);
  EXPECT_EQ(canvas->planes[layer][0].width, 40);
  // The dialog opens again only if Cancel has cleared the mark that allows one at a time.
  ASSERT_EQ(ShowLayResizeDlg(canvas, layer * kPlanesPerLayer), 1);
  canvas->modified = 0;
  // This destroys the canvas window, so from here on the test looks at g_AppState and no longer at
  // the canvas record.
  SendMessageA(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  Drain();
  EXPECT_EQ(g_AppState.layerResizeWindow, nullptr) << "the dialog closes with its canvas";
}

}  // namespace
