// The main tool bar's windows inside the test's own process, over a frame
// window of the test that records the commands it receives: the buttons at
// their places, clicks that reach the frame or are refused while a command
// is unavailable, the grey bitmap, the hover with its tooltip drawn on the
// screen, and the pixels the tooltip covers put back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/bars/screen_tip.h"
#include "frame/bars/tool_bar.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/controls/frame_windows.h"
#include "frame/settings/settings_env.h"
#include "res/ids.h"
#include "tests/rig/screen_pixels.h"

namespace {

std::vector<int> g_commands;

LRESULT CALLBACK RecordingFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    g_commands.push_back(LOWORD(wp));
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}
LRESULT CALLBACK CanvasProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProcA(w, m, wp, lp); }

void Register(const char* name, WNDPROC proc, int extra) {
  WNDCLASSA c = {};
  c.lpfnWndProc = proc;
  c.cbWndExtra = extra;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = name;
  RegisterClassA(&c);
}

// Pumps the thread's messages for a while, so that paints and posted input
// are served.
void Pump(int ms) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      Register("ToolBarTestFrame", RecordingFrameProc, 0);
      Register("ToolBarTestCanvas", CanvasProc, sizeof(void*));
      Register("ToolBarClass", ToolBarProc, 0);
      Register("ToolBarIconClass", ToolBarIconProc, 0);
      registered = true;
    }
    HINSTANCE module = GetModuleHandleA(nullptr);
    g_AppState.menuInit = LoadMenuA(module, "mqMenuInit");
    g_AppState.menuChild = LoadMenuA(module, "mqMenuChild");
    g_AppState.appActive = 1;
    g_AppState.canvasMenuShown = 0;
    g_AppState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_AppState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(g_ScreenTip.Init());
    g_commands.clear();
    m_frame = CreateWindowExA(WS_EX_TOPMOST, "ToolBarTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 300,
                              nullptr, nullptr, module, nullptr);
    g_hFrameWnd = m_frame;
    CLIENTCREATESTRUCT client = {nullptr, 100};
    g_hMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 40, 640, 260, m_frame,
                                   reinterpret_cast<HMENU>(1), module, &client);
  }
  void TearDown() override {
    if (m_bar) DestroyWindow(m_bar);
    DestroyWindow(m_frame);
    EXPECT_EQ(g_hToolBar, nullptr);
    g_hMdiClient = g_hFrameWnd = nullptr;
    std::free(m_canvas);
    DestroyMenu(g_AppState.menuInit);
    DestroyMenu(g_AppState.menuChild);
    g_AppState.menuInit = g_AppState.menuChild = nullptr;
    g_AppState.canvasMenuShown = 0;
    for (int i = 0; i < kToolBarEntryCount; ++i) g_ToolBarShown[i] = 1;
  }

  void MakeBar() {
    m_bar = CreateWindowExA(0, "ToolBarClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_frame,
                            reinterpret_cast<HMENU>(3), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_bar, nullptr);
    EXPECT_EQ(g_hToolBar, m_bar);
    MoveWindow(m_bar, 0, 0, 640, 32, TRUE);
    Pump(50);
  }
  // An active canvas at the zoom, as the canvas window would make it.
  void MakeCanvas(double zoom) {
    m_canvas = static_cast<CanvData*>(std::calloc(1, sizeof(CanvData)));
    m_canvas->width = m_canvas->height = 8;
    m_canvas->zoom = zoom;
    HWND child = CreateMDIWindowA("ToolBarTestCanvas", "c", WS_VISIBLE, 0, 0, 100, 100, g_hMdiClient,
                                  GetModuleHandleA(nullptr), 0);
    m_canvas->hCanvas = child;
    SetWindowLongPtrA(child, 0, reinterpret_cast<LONG_PTR>(m_canvas));
    SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    g_AppState.canvasMenuShown = 1;
  }
  HWND Button(int index) const { return GetDlgItem(m_bar, index); }
  void RepaintAll() {
    for (int i = 0; i < kToolBarButtons; ++i) {
      InvalidateRect(Button(i), nullptr, FALSE);
      UpdateWindow(Button(i));
    }
  }
  // Clicks with the mouse button already up: the command goes out at once.
  bool ClickSends(int index) {
    g_commands.clear();
    SendMessageA(Button(index), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    return g_commands.size() == 1 && g_commands[0] == kToolBarTable[index].command;
  }

  HWND m_frame = nullptr, m_bar = nullptr;
  CanvData* m_canvas = nullptr;
};

// The cases that read the screen or move the cursor and the mouse button:
// they run on a display of their own (see CMakeLists.txt).
class ToolBarScreenTest : public ToolBarTest {};

RECT PlaceInBar(HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(ToolBarTest, ButtonsSitAtTheirPlaces) {
  struct Case {
    const char* name;
    int hidden;  // entry hidden, -1 = none
    int x[kToolBarButtons];  // -1 = no size
  };
  const Case cases[] = {
      {"all shown", -1, {2, 30, 58, 86, 114, 142, -1, 178, 206, 234, 262, 290, -1, 326, 354, -1}},
      {"save hidden", 3, {2, 30, 58, -1, 86, 114, -1, 150, 178, 206, 234, 262, -1, 298, 326, -1}},
  };
  for (const Case& c : cases) {
    if (c.hidden >= 0) g_ToolBarShown[c.hidden] = 0;
    MakeBar();
    for (int i = 0; i < kToolBarButtons; ++i) {
      HWND button = Button(i);
      ASSERT_NE(button, nullptr) << c.name << " " << i;
      char cls[32] = "";
      GetClassNameA(button, cls, sizeof(cls));
      EXPECT_STREQ(cls, "ToolBarIconClass");
      RECT r = PlaceInBar(button);
      if (c.x[i] < 0) {
        EXPECT_EQ(r.right - r.left, 0) << c.name << " " << i;
      } else {
        EXPECT_EQ(r.left, c.x[i]) << c.name << " " << i;
        EXPECT_EQ(r.top, 2) << c.name << " " << i;
        EXPECT_EQ(r.right - r.left, 28) << c.name << " " << i;
        EXPECT_EQ(r.bottom - r.top, 28) << c.name << " " << i;
      }
    }
    EXPECT_EQ(Button(kToolBarButtons), nullptr);
    EXPECT_EQ(ToolBarButtonOf(CMD_EDIT_UNDO), Button(7));
    EXPECT_EQ(ToolBarButtonOf(CMD_OPT_GRADATION), nullptr);
    DestroyWindow(m_bar);
    m_bar = nullptr;
    for (int i = 0; i < kToolBarEntryCount; ++i) g_ToolBarShown[i] = 1;
  }
}

TEST_F(ToolBarTest, WithoutACanvasTheFrameMenuDecides) {
  MakeBar();
  RepaintAll();
  // New, open, camera input and file list are in the frame's menu; the rest
  // are not.
  const bool sends[kToolBarButtons] = {true,  true,  true,  false, true,  false, false, false,
                                       false, false, false, false, false, false, false, false};
  for (int i = 0; i < kToolBarButtons; ++i) EXPECT_EQ(ClickSends(i), sends[i]) << i;
  // A greyed menu item greys its button.
  EnableMenuItem(g_AppState.menuInit, CMD_FILE_OPEN, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(ClickSends(1));
  EnableMenuItem(g_AppState.menuInit, CMD_FILE_OPEN, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_TRUE(ClickSends(1));
}

TEST_F(ToolBarTest, WithACanvasGreyFollowsAvailability) {
  MakeBar();
  struct Case {
    double zoom;
    int index;
    bool sends;
  };
  const Case cases[] = {
      {1000, 13, false},  // zoom in at the largest zoom
      {1000, 14, true},
      {10, 13, true},
      {10, 14, false},    // zoom out at the smallest
      {100, 13, true},
      {100, 14, true},
      {100, 7, true},     // undo is always offered
      {100, 8, false},    // nothing to redo
      {100, 10, false},   // no picture on the clipboard
      {100, 3, true},     // save and print: the canvas's own
      {100, 5, true},
      {100, 11, true},
      {100, 6, false},    // a separator has no command
  };
  MakeCanvas(100);
  for (const Case& c : cases) {
    m_canvas->zoom = c.zoom;
    RepaintAll();
    EXPECT_EQ(ClickSends(c.index), c.sends) << "zoom " << c.zoom << " button " << c.index;
  }
  // The grey state is the one of the last paint: a later zoom shows once the
  // button is repainted.
  m_canvas->zoom = 1000;
  RepaintAll();
  m_canvas->zoom = 100;
  EXPECT_FALSE(ClickSends(13));
  RepaintAll();
  EXPECT_TRUE(ClickSends(13));
  // After a click the keyboard goes to the canvas.
  EXPECT_EQ(GetFocus(), m_canvas->hCanvas);
}

std::vector<COLORREF> ButtonPixels(HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  return ScreenPixels(r.left, r.top, 28, 28);
}

TEST_F(ToolBarScreenTest, ButtonShowsTheBitmapOfItsState) {
  MakeBar();
  MakeCanvas(1000);
  ASSERT_NE(BitmapPixels("tb_zmp", 28, 28), BitmapPixels("tb_zmp___", 28, 28));
  RepaintAll();
  Pump(50);
  EXPECT_EQ(ButtonPixels(Button(13)), BitmapPixels("tb_zmp___", 28, 28));
  EXPECT_EQ(ButtonPixels(Button(14)), BitmapPixels("tb_zmm", 28, 28));
  m_canvas->zoom = 10;
  RepaintAll();
  Pump(50);
  EXPECT_EQ(ButtonPixels(Button(13)), BitmapPixels("tb_zmp", 28, 28));
  EXPECT_EQ(ButtonPixels(Button(14)), BitmapPixels("tb_zmm___", 28, 28));
}

TEST_F(ToolBarScreenTest, HoverShowsTheMenuTextAndLeavingPutsThePixelsBack) {
  MakeBar();
  RepaintAll();
  Pump(50);
  HWND button = Button(0);
  RECT r;
  GetWindowRect(button, &r);
  const std::vector<COLORREF> before = ScreenPixels(r.left + 20, r.top + 36, 100, 24);

  SetCursorPos(r.left + 10, r.top + 10);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(GetCapture(), button);
  Pump(50);
  EXPECT_EQ(ButtonPixels(button), BitmapPixels("tb_new_", 28, 28));  // lit under the cursor

  SendMessageA(button, WM_TIMER, 0, 0);
  Pump(50);
  EXPECT_STREQ(g_ScreenTip.Text(), "■新規作成");
  ScreenTipBox box = g_ScreenTip.Box();
  EXPECT_EQ(box.x, r.left + 20);
  EXPECT_EQ(box.y, r.top + 36);
  EXPECT_NE(ScreenPixels(r.left + 20, r.top + 36, 100, 24), before);
  // The shadow in the lower right corner.
  EXPECT_EQ(ScreenPixels(box.x + box.width - 2, box.y + box.height - 2, 1, 1)[0], RGB(0, 0, 0));

  // The cursor leaves: the capture goes, the tooltip with it.
  SetCursorPos(r.left + 300, r.top + 200);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  EXPECT_NE(GetCapture(), button);
  Pump(50);
  EXPECT_EQ(ScreenPixels(r.left + 20, r.top + 36, 100, 24), before);
  EXPECT_EQ(ButtonPixels(button), BitmapPixels("tb_new", 28, 28));

  // While the program is not the active one no hover starts.
  g_AppState.appActive = 0;
  SetCursorPos(r.left + 10, r.top + 10);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_NE(GetCapture(), button);
}

TEST_F(ToolBarTest, RightClickTurnsTheDisplayOptionOn) {
  MakeBar();
  g_EnvData.ctrlPanelOption = 0;
  SendMessageA(m_bar, WM_RBUTTONDOWN, 0, MAKELPARAM(400, 10));
  EXPECT_EQ(g_EnvData.ctrlPanelOption, 1);
  SendMessageA(m_bar, WM_RBUTTONDOWN, 0, MAKELPARAM(400, 10));
  EXPECT_EQ(g_EnvData.ctrlPanelOption, 1);
  g_EnvData.ctrlPanelOption = 0;
}

// Moves the cursor well off the button at *p and lets the left button go.
DWORD WINAPI MoveOffAndRelease(void* p) {
  Sleep(300);
  const RECT* at = static_cast<const RECT*>(p);
  SetCursorPos(at->left + 300, at->top + 150);
  INPUT up = {};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof(up));
  return 0;
}

// A press on a button that is moved off it before the release still sends
// the command, on the release.
TEST_F(ToolBarScreenTest, CommandGoesOutOnReleaseWhereverTheCursorIs) {
  MakeBar();
  RepaintAll();
  RECT r;
  GetWindowRect(Button(1), &r);
  SetCursorPos(r.left + 10, r.top + 10);
  INPUT down = {};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  ASSERT_EQ(SendInput(1, &down, sizeof(down)), 1u);
  HANDLE release = CreateThread(nullptr, 0, MoveOffAndRelease, &r, 0, nullptr);
  for (int i = 0; i < 200 && g_commands.empty(); ++i) Pump(10);
  WaitForSingleObject(release, 5000);
  CloseHandle(release);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0], CMD_FILE_OPEN);
}

// A window of one colour under the tooltips, so that what they cover is
// known.
class ScreenTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_AppState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_AppState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(g_ScreenTip.Init());
    m_under = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, g_AppState.screenWidth,
                              200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Pump(50);
  }
  void TearDown() override { DestroyWindow(m_under); }
  HWND m_under = nullptr;
};

TEST_F(ScreenTipTest, ATooltipLargerThanTheStartAreaIsPutBackWhole) {
  const std::string text(120, 'W');  // far wider than 384 pixels
  const std::vector<COLORREF> before = ScreenPixels(0, 10, g_AppState.screenWidth, 30);
  int first = g_ScreenTip.Show(m_under, POINT{10, 10}, text.c_str());
  EXPECT_NE(first, 0);
  ScreenTipBox box = g_ScreenTip.Box();
  ASSERT_GT(box.width, 384);
  EXPECT_NE(ScreenPixels(0, 10, g_AppState.screenWidth, 30), before);
  g_ScreenTip.Restore();
  EXPECT_EQ(ScreenPixels(0, 10, g_AppState.screenWidth, 30), before);
  EXPECT_EQ(g_ScreenTip.Show(m_under, POINT{10, 10}, "x"), first + 1);
  g_ScreenTip.Restore();
}

TEST_F(ScreenTipTest, ATooltipAtTheRightEdgeEndsThere) {
  const int width = g_AppState.screenWidth;
  const std::vector<COLORREF> before = ScreenPixels(width - 200, 50, 200, 40);
  g_ScreenTip.Show(m_under, POINT{width - 10, 50}, "■元に戻す");
  ScreenTipBox box = g_ScreenTip.Box();
  EXPECT_EQ(box.x + box.width, width);
  EXPECT_EQ(box.y, 50);
  EXPECT_EQ(ScreenPixels(width - 2, box.y + box.height - 2, 1, 1)[0], RGB(0, 0, 0));
  g_ScreenTip.Restore();
  EXPECT_EQ(ScreenPixels(width - 200, 50, 200, 40), before);
}

}  // namespace
