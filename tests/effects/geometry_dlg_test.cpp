// On the virtual display: the automatic tone balance run as the canvas
// command of its menu item, the rotation dialog's choices and preview, and
// the trimming dialog following the rectangle tool and the typed corners,
// committing the box and handing it to the frame's crop.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "effects/crct/crct.h"
#include "effects/geometry/geometry.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "frame/main/app_engine.h"
#include "frame/main/frame_command.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/dialog_driver.h"
#include "tools/select/sel_cursor.h"

namespace {

using canvtest::CanvasFrame;
using canvtest::NewBlankCanvas;
using canvtest::PixelOf;
using canvtest::PutPixel;
using canvtest::RecordOf;
using canvtest::Rgb;

// Serves the test thread's messages (timers included) for the time given.
void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

std::string Text(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

COLORREF ScreenPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

// A screen pixel once it has taken the colour (up to 3 s).
bool WaitPixel(HWND window, int x, int y, COLORREF colour) {
  for (int i = 0; i < 60; ++i) {
    if (ScreenPixel(window, x, y) == colour) return true;
    Sleep(50);
  }
  return false;
}

class GeomScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
  }
  void TearDown() override { g_AppState = saved; }
  AppState saved;
};

// --- Automatic tone balance -------------------------------------------------

// Two black, two white, a reddish pixel, grey 102 elsewhere: grey becomes
// 127 and the red one (102, 51, 51) becomes (127, 57, 57).
TEST_F(GeomScreen, ToneBalanceFromItsCommandAndOneUndo) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(10, 10);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) PutPixel(canvas, x, y, {102, 102, 102});
  PutPixel(canvas, 0, 0, {0, 0, 0});
  PutPixel(canvas, 1, 0, {0, 0, 0});
  PutPixel(canvas, 2, 0, {255, 255, 255});
  PutPixel(canvas, 3, 0, {255, 255, 255});
  PutPixel(canvas, 4, 0, {102, 51, 51});
  canvas->modified = 0;
  const int undoBefore = canvas->undoCount;
  SendMessageA(window, WM_COMMAND, CMD_CRCT_AUTO, 0);
  EXPECT_EQ(PixelOf(canvas, 5, 5), (Rgb{127, 127, 127}));
  EXPECT_EQ(PixelOf(canvas, 4, 0), (Rgb{127, 57, 57}));
  EXPECT_EQ(PixelOf(canvas, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(canvas->undoCount, undoBefore + 1);
  EXPECT_EQ(canvas->modified, 1);
  SendMessageA(window, WM_COMMAND, CMD_EDIT_UNDO, 0);
  EXPECT_EQ(PixelOf(canvas, 5, 5), (Rgb{102, 102, 102}));
  EXPECT_EQ(PixelOf(canvas, 4, 0), (Rgb{102, 51, 51}));

  // A picture of one level has nothing to spread: no change, no undo level,
  // not modified.
  HWND plain = NewBlankCanvas(6, 6);
  ASSERT_NE(plain, nullptr);
  CanvData* white = RecordOf(plain);
  white->modified = 0;
  const int plainUndo = white->undoCount;
  SendMessageA(plain, WM_COMMAND, CMD_CRCT_AUTO, 0);
  EXPECT_EQ(PixelOf(white, 3, 3), (Rgb{255, 255, 255}));
  EXPECT_EQ(white->undoCount, plainUndo);
  EXPECT_EQ(white->modified, 0);
}

// --- Rotation dialog --------------------------------------------------------

struct RotateWindows {
  HWND outer, panel, view;
};

// Runs the rotation dialog on the canvas while steps drive it; its result,
// or -1 when it never appeared.
int RunRotate(CanvData* canvas, const std::function<void(const RotateWindows&)>& steps,
              int (*open)(CanvData*) = nullptr) {
  bool found = false;
  int result = -1;
  {
    dlgdrv::Driver driver([&] {
      HWND outer = dlgdrv::FindWindowOfProcess("#32770", "回転");
      if (!outer) return dlgdrv::CloseAllDialogs();
      found = true;
      RotateWindows w{outer, FindWindowExA(outer, nullptr, "#32770", nullptr),
                      FindWindowExA(outer, nullptr, "RotateViewClass", nullptr)};
      steps(w);
      if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
      if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
    });
    result = open ? open(canvas) : RotateOpen(nullptr, canvas);
  }
  return found ? result : -1;
}

void Choose(HWND panel, int kind) {
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_RTT_CHOICE + kind, BN_CLICKED), 0);
}

// A 40 by 20 picture, red on the left half and blue on the right, shown at
// its size in the middle of the 304 by 464 view.
void FillHalves(DocCanvas& canvas) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) canvas.SetColor(0, x, y, x < 20 ? Bgr{0, 0, 255} : Bgr{255, 0, 0});
}
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// The cases run in this order within one process: the first opening of the
// run comes first.
TEST_F(GeomScreen, RotateFirstOpeningQuarterTurnsAndKeptChoice) {
  DocCanvas canvas(40, 20);
  FillHalves(canvas);
  bool angleOff = false, right = false, half = false;
  std::string angle;
  int result = RunRotate(canvas.get(), [&](const RotateWindows& w) {
    angle = Text(w.panel, IDC_RTT_ANGLE);
    angleOff = !IsWindowEnabled(GetDlgItem(w.panel, IDC_RTT_ANGLE)) &&
               !IsWindowEnabled(GetDlgItem(w.panel, IDC_RTT_SPIN));
    // 500 ms after opening the preview turns right: the red half on top.
    right = WaitPixel(w.view, 152, 222, kRed) && WaitPixel(w.view, 152, 242, kBlue);
    Choose(w.panel, kRotateHalf);
    half = WaitPixel(w.view, 142, 232, kBlue) && WaitPixel(w.view, 162, 232, kRed);
    dlgdrv::PressButton(w.panel, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(angle, "45.00");
  EXPECT_TRUE(angleOff) << "the angle waits for the free choice";
  EXPECT_TRUE(right) << "a quarter turn clockwise";
  EXPECT_TRUE(half) << "a half turn";
  EXPECT_EQ(RotateKind, kRotateHalf);

  // Reopened, the choice stands; Cancel gives 0.
  bool stillHalf = false;
  result = RunRotate(canvas.get(), [&](const RotateWindows& w) {
    stillHalf = WaitPixel(w.view, 142, 232, kBlue) && !IsWindowEnabled(GetDlgItem(w.panel, IDC_RTT_ANGLE));
    dlgdrv::PressButton(w.panel, IDCANCEL);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stillHalf);
  EXPECT_EQ(RotateKind, kRotateHalf);

  // The free angle: typed 400 is held as 359.99 and written back; the close
  // box gives 0.
  std::string shown;
  bool angleOn = false;
  result = RunRotate(canvas.get(), [&](const RotateWindows& w) {
    Choose(w.panel, kRotateFree);
    angleOn = IsWindowEnabled(GetDlgItem(w.panel, IDC_RTT_ANGLE)) && IsWindowEnabled(GetDlgItem(w.panel, IDC_RTT_SPIN));
    dlgdrv::Type(w.panel, IDC_RTT_ANGLE, "400");
    for (int i = 0; i < 60 && Text(w.panel, IDC_RTT_ANGLE) != "359.99"; ++i) Sleep(50);
    shown = Text(w.panel, IDC_RTT_ANGLE);
    // One step down of the spin.
    dlgdrv::Spin(w.panel, IDC_RTT_SPIN, SB_LINEDOWN);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(angleOn);
  EXPECT_EQ(shown, "359.99");
  EXPECT_EQ(RotateKind, kRotateFree);
  EXPECT_NEAR(RotateAngle, 358.99f, 0.001f);
}

// The frame's rotated copy: a free angle of 0 does nothing, a quarter turn
// describes the copy.
TEST_F(GeomScreen, RotatedCopyOfTheChoice) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(12, 8);
  ASSERT_NE(window, nullptr);
  auto open = [](CanvData*) { return NewCanvFromRotation(nullptr); };
  int result = RunRotate(RecordOf(window), [&](const RotateWindows& w) {
    Choose(w.panel, kRotateFree);
    dlgdrv::Type(w.panel, IDC_RTT_ANGLE, "0");
    Sleep(100);
    dlgdrv::PressButton(w.panel, IDOK);
  }, open);
  EXPECT_EQ(result, 0) << "a free angle of 0 makes no copy";
  result = RunRotate(RecordOf(window), [&](const RotateWindows& w) {
    Choose(w.panel, kRotateLeft);
    dlgdrv::PressButton(w.panel, IDOK);
  }, open);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(RotateKind, kRotateLeft);
}

// A free angle that turns the picture into a box wider than a canvas can be
// makes no copy and says so with the memory message.
TEST_F(GeomScreen, ARotatedCopyLargerThanACanvasIsRefusedWithTheMemoryMessage) {
  CanvasFrame frame;
  // 30 degrees turn 30000 by 12000 into a box about 31,981 wide.
  HWND window = NewBlankCanvas(30000, 12000);
  ASSERT_NE(window, nullptr);
  std::vector<std::string> message;
  auto open = [](CanvData*) { return NewCanvFromRotation(nullptr); };
  const int result = RunRotate(RecordOf(window), [&](const RotateWindows& w) {
    Choose(w.panel, kRotateFree);
    dlgdrv::Type(w.panel, IDC_RTT_ANGLE, "30");
    for (int i = 0; i < 60 && Text(w.panel, IDC_RTT_ANGLE) != "30.00"; ++i) Sleep(50);
    dlgdrv::PressButton(w.panel, IDOK);
    if (HWND box = dlgdrv::FindWindowOfProcess("#32770", kAppTitle, 10000)) {
      message = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
      dlgdrv::PressButton(box, IDOK);
      dlgdrv::WaitGone(box);
    }
  }, open);
  EXPECT_EQ(result, 0) << "no copy is made";
  EXPECT_EQ(message, std::vector<std::string>{LoadStr(IDS_NO_MEMORY)});
}

// --- Trimming dialog --------------------------------------------------------

class TrimScreen : public GeomScreen {
 protected:
  // The tool switch makes the dialog, as the palette's button does.
  void Open() {
    SetTool(CMD_TOOL_TRIM, 0);
    ASSERT_NE(g_hTrimPanel, nullptr);
    panel = FindWindowExA(g_hTrimPanel, nullptr, "#32770", nullptr);
    view = FindWindowExA(g_hTrimPanel, nullptr, "TrimViewClass", nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
  }
  void Close() {
    if (g_hTrimPanel) DestroyWindow(g_hTrimPanel);
    g_hTrimPanel = nullptr;
  }
  void TearDown() override {
    Close();
    GeomScreen::TearDown();
  }
  std::vector<std::string> Edits() {
    std::vector<std::string> out;
    for (int id : {IDC_TRIM_START_X, IDC_TRIM_START_Y, IDC_TRIM_END_X, IDC_TRIM_END_Y}) out.push_back(Text(panel, id));
    return out;
  }
  // The command the dialog posted to the frame, 0 when none.
  static int PostedCommand() {
    MSG msg;
    int command = 0;
    while (PeekMessageA(&msg, g_hFrameWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) command = LOWORD(msg.wParam);
    return command;
  }
  HWND panel = nullptr, view = nullptr;
};

TEST_F(TrimScreen, FollowsTheRubberBandAndTheEditsAndCommitsTheBox) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(40, 30);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  for (int y = 4; y <= 15; ++y)
    for (int x = 5; x <= 20; ++x) PutPixel(canvas, x, y, {255, 0, 0});
  Open();
  // Without a working shape: the whole canvas, committed 500 ms later.
  EXPECT_EQ(Edits(), (std::vector<std::string>{"0", "0", "39", "29"}));
  Pump(800);
  const SelShape& committed = canvas->selShapes[kSelCommitted];
  EXPECT_EQ(committed.kind, kSelKindRect);
  EXPECT_EQ(committed.right, 39);
  EXPECT_EQ(committed.bottom, 29);

  // The rectangle tool writes its working shape and tells the dialog.
  SelShape& working = canvas->selShapes[kSelWorking];
  working.kind = kSelKindRect;
  working.left = 5, working.top = 4, working.right = 20, working.bottom = 15;
  SelTrimNotify(5, 4, 20, 15);
  EXPECT_EQ(Edits(), (std::vector<std::string>{"5", "4", "20", "15"}));
  Pump(800);
  EXPECT_EQ(committed.left, 5);
  EXPECT_EQ(committed.top, 4);
  EXPECT_EQ(committed.right, 20);
  EXPECT_EQ(committed.bottom, 15);
  // The preview shows the rectangle's composite, 16 by 12 in the middle.
  UpdateWindow(view);
  RECT rc;
  GetClientRect(view, &rc);
  EXPECT_EQ(ScreenPixel(view, rc.right / 2, rc.bottom / 2), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(view, 2, 2), RGB(255, 255, 255));

  // An end x typed below the start is held at the start + 1.
  dlgdrv::Type(panel, IDC_TRIM_END_X, "3");
  Pump(800);
  EXPECT_EQ(Text(panel, IDC_TRIM_END_X), "6");
  EXPECT_EQ(committed.right, 6);

  // Trim ends the dialog and hands the box to the canvas's trim command,
  // with an x typed just before it: the box the edits show is committed
  // first, not the one before the edit.
  PostedCommand();
  dlgdrv::Type(panel, IDC_TRIM_END_X, "7");
  SendMessageA(panel, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(committed.right, 7);
  EXPECT_FALSE(IsWindowVisible(g_hTrimPanel));
  EXPECT_EQ(PostedCommand(), CMD_IMAGE_TRIM);
  Close();

  // Close gives the tool to the layer tool, whose switch destroys the
  // dialog; the selection stays.
  Open();
  EXPECT_EQ(Edits(), (std::vector<std::string>{"5", "4", "7", "15"}));
  SendMessageA(panel, WM_COMMAND, IDCANCEL, 0);
  ASSERT_EQ(PostedCommand(), CMD_TOOL_LAYER);
  SetTool(CMD_TOOL_LAYER, 0);
  EXPECT_EQ(g_hTrimPanel, nullptr);
  EXPECT_EQ(g_AppState.paint.ToolId, CMD_TOOL_LAYER);
  EXPECT_EQ(canvas->selShapes[kSelCommitted].kind, kSelKindRect);
  EXPECT_EQ(canvas->selShapes[kSelCommitted].right, 7);
}

}  // namespace
