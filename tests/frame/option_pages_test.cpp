// The option pages and icon panels through their openers: the text page's
// fields and page buttons, the range page and its host, and the icon
// panels' buttons, commands and icons read from the program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/controls/frame_windows.h"
#include "frame/panels/option_pages.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

// The pages are opened under a Listener window, worked by simulated clicks, and judged by their
// controls' texts, by the application state and by the messages kept in g_heard. Posted messages
// reach that list only when Drain dispatches them, so the tests drain before they read it. The
// fixture gives each test a blank 40 x 30 canvas in a frame and a temporary folder that stands in
// as the program folder.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A top-level window that keeps the messages sent to it: the panel pages'
// parent and the frame that receives their commands.
std::vector<std::pair<UINT, WPARAM>> g_heard;

// Sent and posted messages are recorded alike, and lParam is dropped, so expectations need only
// the message and its wParam.
LRESULT CALLBACK HearProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPanelPageMsg || message == WM_COMMAND) g_heard.emplace_back(message, wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Owns its window: the destructor destroys it, and any child page still open goes with it. Since
// g_heard is one list for all listeners, creating a new one empties it.
class Listener {
 public:
  Listener() {
    // A window class can be registered only once in a process under one name, while each test
    // makes its own listener.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA c = {};
      c.lpfnWndProc = HearProc;
      c.hInstance = GetModuleHandleA(nullptr);
      c.lpszClassName = "OptPagesListener";
      RegisterClassA(&c);
      registered = true;
    }
    // Topmost and visible, so that real mouse input aimed at a page inside lands there and not on
    // another window.
    m_window = CreateWindowExA(WS_EX_TOPMOST, "OptPagesListener", "pages", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    g_heard.clear();
  }
  ~Listener() { DestroyWindow(m_window); }
  HWND get() const { return m_window; }

 private:
  HWND m_window;
};

std::string Text(HWND dialog, int id) { return dlgdrv::WindowText(GetDlgItem(dialog, id)); }

class OptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    canvas = canvtest::NewBlankCanvas(40, 30);
    ASSERT_NE(canvas, nullptr);
    Drain();
  }
  // The folder is removed after this, so its path must not stay behind in the global state.
  void TearDown() override { g_AppState.programFolder[0] = 0; }
  TestFolder folder;
  canvtest::CanvasFrame frame;
  HWND canvas = nullptr;
};

TEST_F(OptionPages, TheTextPageStartsWithTheTitleAndItsButtonsSwitchPages) {
  Listener parent;
  HWND page = OptTextPageCreate(parent.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page, IDC_OTEXT_TEXT), "Lumivo");
  EXPECT_EQ(Text(page, IDC_OTEXT_SIZE), "20");
  RECT r;
  GetWindowRect(GetDlgItem(page, IDC_OTEXT_VIEW), &r);
  EXPECT_EQ(r.right - r.left, 156);
  dlgdrv::Type(page, IDC_OTEXT_SIZE, "150");
  dlgdrv::Spin(page, IDC_OTEXT_SIZE_SPIN, SB_LINEUP);
  // The typed 150 lies above the spin's bound, so even a step up brings it to 100.
  EXPECT_EQ(Text(page, IDC_OTEXT_SIZE), "100");
  // The page buttons have consecutive ids, and the offset from the first is what the parent
  // receives as wParam.
  dlgdrv::ClickNow(page, IDC_OTEXT_PAGE + 2);
  Drain();
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0], (std::pair<UINT, WPARAM>{kPanelPageMsg, 2}));
  // The render on the timer's tick leaves no file behind.
  for (int i = 0; i < 40; ++i) {
    // WM_TIMER is delivered only while the queue is being read, so the wait of about 800 ms drains
    // as it goes. A plain Sleep would let the test pass without any render.
    Drain();
    Sleep(20);
  }
  FILE* f = std::fopen(folder.File("t.tmp").c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  // An open file could not be deleted with the folder.
  if (f) std::fclose(f);
  DestroyWindow(page);
  // Without an active canvas the page serves no command.
  SendMessageA(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(canvas), 0);
  page = OptTextPageCreate(parent.get());
  // Creating the page may itself send messages, and only those of the click count.
  g_heard.clear();
  dlgdrv::ClickNow(page, IDC_OTEXT_PAGE);
  Drain();
  EXPECT_TRUE(g_heard.empty());
  DestroyWindow(page);
}

TEST_F(OptionPages, TheRangeHostHoldsThePageOnlyForTheMagicWand) {
  Listener parent;
  const int tool = g_AppState.paint.ToolId;
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  // Set so that the check below shows the host's creation clearing it.
  g_AppState.paint.customTipFlag = 1;
  HWND host = OptRangeHostCreate(parent.get());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(FindWindowExA(host, nullptr, "#32770", nullptr), nullptr);
  EXPECT_EQ(g_AppState.paint.customTipFlag, 0);
  g_AppState.paint.ToolId = CMD_TOOL_WAND;
  // Changing ToolId alone tells the host nothing. This message makes it look at the tool again and
  // create the page.
  SendMessageA(host, kPanelPageMsg, 0, 0);
  HWND page = FindWindowExA(host, nullptr, "#32770", nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page, IDC_ORANGE_LAYER), "見たまま");
  // A left drag on the ramp to its right end sets the highest threshold.
  HWND ramp = GetDlgItem(page, IDC_ORANGE_RAMP);
  RECT r;
  GetClientRect(ramp, &r);
  volatile bool done = false;
  // The mouse is moved from a second thread because the ramp handles the drag on this one, which
  // has to keep dispatching messages until the walk is over.
  std::thread presser([&] {
    dlgdrv::PressAndWalk(MOUSEEVENTF_LEFTDOWN,
                         {dlgdrv::ScreenPoint(ramp, 1, 2), dlgdrv::ScreenPoint(ramp, r.right - 1, 2)});
    done = true;
  });
  while (!done) {
    Drain();
    Sleep(5);
  }
  presser.join();
  Drain();
  EXPECT_EQ(OptRangeChoice().threshold, 255);
  // The plane button asks the layer chooser; the current plane is taken.
  std::string planeCaption;
  // The chooser is modal: the SendMessageA below returns only after the steps have pressed OK, so
  // the caption read next is already the new one.
  dlgdrv::RunDialog("レイヤー選択",
                    [&](HWND d) {
                      dlgdrv::ClickNow(d, IDC_LSEL_CURRENT);
                      dlgdrv::PressButton(d, IDOK);
                    },
                    [&] {
                      SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_ORANGE_PLANE, BN_CLICKED), 0);
                      planeCaption = Text(page, IDC_ORANGE_PLANE);
                      return 0;
                    });
  EXPECT_EQ(planeCaption, "カレント");
  EXPECT_EQ(OptRangeChoice().layer, -1);
  DestroyWindow(host);
  g_AppState.paint.ToolId = tool;
}

TEST_F(OptionPages, IconPanelsSendTheirCommandsAndDrawTheirIcons) {
  Listener frameStandIn;
  HWND savedFrame = g_hFrameWnd;
  // Commands go to the main frame, so the listener takes its place until the end of the test.
  g_hFrameWnd = frameStandIn.get();
  // A plain window stands in for the brush panel, so the caption it is given can be read back.
  HWND brush = CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_hBrushPanel = brush;
  CreateDirectoryA(folder.File("icon2").c_str(), nullptr);
  BmpLayout red;
  red.width = red.height = 22;
  ASSERT_TRUE(WriteBytes(folder.File("icon2\\line.bmp"), BuildBmp(red, [](int, int) { return 0xFF0000u; })));
  BmpLayout cut = red;
  // A 22 x 22 image needs at least 88 bytes of pixels even at one bit each, so 60 bytes cannot
  // hold it.
  cut.truncateTo = 60;  // refused by the reader
  ASSERT_TRUE(WriteBytes(folder.File("icon2\\circle.bmp"), BuildBmp(cut, [](int, int) { return 0x00FF00u; })));

  HWND tools = ToolIconPanelCreate(frameStandIn.get());
  ASSERT_NE(tools, nullptr);
  MoveWindow(tools, 0, 0, 200, 60, TRUE);
  int buttons = 0;
  for (HWND w = GetWindow(tools, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++buttons;
  EXPECT_EQ(buttons, 14);
  RECT r;
  // With seven buttons to a row, index 8 is the second of the second row: 2 + 22 = 24 both ways.
  GetWindowRect(GetDlgItem(tools, 8), &r);
  POINT p = {r.left, r.top};
  ScreenToClient(tools, &p);
  EXPECT_EQ(p.x, 24) << "the second row begins under the first";
  EXPECT_EQ(p.y, 24);
  auto pixelOf = [](HWND button) {
    // RDW_UPDATENOW paints before the call returns. Without it GetPixel could read what stood
    // there earlier.
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(button);
    const COLORREF c = GetPixel(dc, 10, 10);
    ReleaseDC(button, dc);
    return c;
  };
  EXPECT_EQ(pixelOf(GetDlgItem(tools, 3)), RGB(255, 0, 0)) << "the icon read from the program folder";
  EXPECT_EQ(pixelOf(GetDlgItem(tools, 4)), GetSysColor(COLOR_BTNFACE)) << "a refused icon leaves the face empty";
  g_heard.clear();
  dlgdrv::ClickNow(tools, 3);
  Drain();
  // back() on an empty vector is undefined, so the test has to stop here if nothing came.
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (std::pair<UINT, WPARAM>{WM_COMMAND, CMD_TOOL_LINE}));
  EXPECT_EQ(dlgdrv::WindowText(brush), "ペン");

  HWND fill = FillIconPanelCreate(frameStandIn.get());
  ASSERT_NE(fill, nullptr);
  // Placed below the tool panel so that neither covers the other.
  MoveWindow(fill, 0, 100, 200, 30, TRUE);
  GetWindowRect(GetDlgItem(fill, 2), &r);
  p = {r.left, r.top};
  ScreenToClient(fill, &p);
  EXPECT_EQ(p.x, 68) << "a gap after the second button";
  g_heard.clear();
  dlgdrv::ClickNow(fill, 1);
  dlgdrv::ClickNow(fill, 4);
  Drain();
  // Two clicks give one message: button 1 sends the stroke command, while button 4 only sets
  // afterShape to 2.
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0], (std::pair<UINT, WPARAM>{WM_COMMAND, CMD_IMAGE_STROKE}));
  EXPECT_EQ(g_EnvData.afterShape, 2);
  // The setting is global and would otherwise reach later tests.
  g_EnvData.afterShape = 0;

  // A panel standing as the brush panel takes its handle with it.
  g_hBrushPanel = fill;
  DestroyWindow(fill);
  EXPECT_EQ(g_hBrushPanel, nullptr);
  DestroyWindow(tools);
  DestroyWindow(brush);
  g_hFrameWnd = savedFrame;
}

}  // namespace
