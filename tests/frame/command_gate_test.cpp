// One command at a time: a command that arrives while another one's dialog
// runs (posted, or sent by a window that the dialog's loop served) does not
// run there: it waits, and runs once the command has ended, in the order it
// came; the same inside any modal loop, also one that no command entered.
// The running command's own steps run, before its dialog and, handed over,
// after it; a command of another thread runs only while the thread waits in
// its main loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

#include "core/plat/modal_loop.h"
#include "frame/controls/command_gate.h"
#include "tests/rig/test_window.h"

namespace {

// Commands of the test frame, by what each does when it runs.
enum : WORD {
  kWithDialog = 1,   // sends kStep, runs a dialog, then sends kLate and hands over kHanded
  kStep = 2,         // sent by kWithDialog before its dialog
  kPosted = 3,       // posted while the dialog is up
  kLate = 4,         // sent plainly after the dialog
  kHanded = 5,       // handed over after the dialog; sends kHandedStep
  kHandedStep = 6,
  kFromPanel = 7,    // sent by a window that the dialog's loop serves
  kAfter = 8,        // posted after everything, to an idle frame
  kOtherThread = 9,  // sent by another thread
};

std::vector<int> g_ran, g_refused;
bool g_hold = false;  // the frame keeps what waits, as the program's does
HWND g_frame = nullptr;
HWND g_panel = nullptr;

#pragma pack(push, 4)
struct EmptyDialog {
  DLGTEMPLATE head;
  WORD menu, windowClass, title;
};
#pragma pack(pop)

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Taken by the dialog's loop, in this order.
      PostMessageA(g_frame, WM_COMMAND, kPosted, 0);
      PostMessageA(g_panel, WM_APP, 0, 0);
      PostMessageA(dialog, WM_APP, 0, 0);
      return TRUE;
    case WM_APP:
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

void RunDialog() {
  EmptyDialog dialog = {};
  dialog.head.style = WS_POPUP | WS_CAPTION;
  dialog.head.cx = 80;
  dialog.head.cy = 40;
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog.head, g_frame, DialogProc, 0);
}

// The test frame's close: recorded as kClosed when it runs; inside a loop
// it waits, kept once, as the program's closes and exit are.
constexpr int kClosed = 100;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    if (CommandGateInLoop()) CommandGateHold(window, message, wParam, lParam, kGateKeepOnce);
    else g_ran.push_back(kClosed);
    return 0;
  }
  if (message != WM_COMMAND) return DefWindowProcA(window, message, wParam, lParam);
  const int id = LOWORD(wParam);
  const CommandGateRun run(false);
  if (!run.Runs()) {
    if (g_hold && run.Waits()) {
      CommandGateHold(window, message, wParam, lParam);
      return 0;
    }
    g_refused.push_back(id);
    return 0;
  }
  g_ran.push_back(id);
  if (id == kWithDialog) {
    SendMessageA(window, WM_COMMAND, kStep, 0);
    RunDialog();
    SendMessageA(window, WM_COMMAND, kLate, 0);
    CommandGateSend(window, kHanded, 0);
  } else if (id == kHanded) {
    SendMessageA(window, WM_COMMAND, kHandedStep, 0);
  }
  return 0;
}

// A floating panel: a click on it sends the frame its command.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) SendMessageA(g_frame, WM_COMMAND, kFromPanel, 0);
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class CommandGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandGateInstall();
    g_frame = TestWindow("CommandGateTestFrame", FrameProc);
    g_panel = TestWindow("CommandGateTestPanel", PanelProc);
    ASSERT_NE(g_frame, nullptr);
    ASSERT_NE(g_panel, nullptr);
    g_ran.clear();
    g_refused.clear();
    g_hold = false;
  }
  void TearDown() override {
    DestroyWindow(g_panel);
    DestroyWindow(g_frame);
    CommandGateRemove();
  }
};

TEST_F(CommandGateTest, ACommandArrivingInsideAnothersDialogIsRefusedAndItsOwnStepsRun) {
  PostMessageA(g_frame, WM_COMMAND, kWithDialog, 0);
  Pump();
  PostMessageA(g_frame, WM_COMMAND, kAfter, 0);
  Pump();
  EXPECT_EQ(g_ran, (std::vector<int>{kWithDialog, kStep, kHanded, kHandedStep, kAfter}));
  EXPECT_EQ(g_refused, (std::vector<int>{kPosted, kFromPanel, kLate}));
}

// Kept waiting, what came inside the command's dialog runs once the
// command has ended, in the order it came.
TEST_F(CommandGateTest, WhatArrivesInsideACommandsDialogRunsAfterTheCommandInOrder) {
  g_hold = true;
  PostMessageA(g_frame, WM_COMMAND, kWithDialog, 0);
  Pump();
  EXPECT_EQ(g_ran, (std::vector<int>{kWithDialog, kStep, kHanded, kHandedStep, kPosted, kFromPanel, kLate}));
  EXPECT_TRUE(g_refused.empty());
}

// A modal loop that no command entered (a canvas's save prompt on its close
// box, a tool's menu): nothing runs inside it, and what came runs after it
// in order.
TEST_F(CommandGateTest, InsideALoopThatNoCommandEnteredCommandsWaitForItsEnd) {
  g_hold = true;
  EXPECT_EQ(CommandGateBusy(), 0);
  EXPECT_EQ(CommandGateInLoop(), 0);
  {
    const ModalLoop loop;
    EXPECT_EQ(CommandGateBusy(), 1);
    EXPECT_EQ(CommandGateInLoop(), 1);
    RunDialog();  // takes kPosted and the panel's kFromPanel
    EXPECT_TRUE(g_ran.empty());
  }
  EXPECT_EQ(CommandGateBusy(), 0);
  Pump();
  EXPECT_EQ(g_ran, (std::vector<int>{kPosted, kFromPanel}));
  EXPECT_TRUE(g_refused.empty());
  // Without the frame keeping them they are refused, as another thread's
  // are.
  g_hold = false;
  g_ran.clear();
  {
    const ModalLoop loop;
    RunDialog();
  }
  Pump();
  EXPECT_TRUE(g_ran.empty());
  EXPECT_EQ(g_refused, (std::vector<int>{kPosted, kFromPanel}));
}

// However many wait, what comes next inside the loop waits too and runs
// after it in the order it came: a command asked many times runs as many
// times, a close asked many times runs once, in the place it was first
// asked.
TEST_F(CommandGateTest, TheWaitingListTakesEverythingAndMergesARepeatedClose) {
  g_hold = true;
  constexpr int kMany = 300;  // past any fixed room the gate once had
  std::vector<int> want;
  {
    const ModalLoop loop;
    for (int i = 0; i < kMany; ++i) {
      const WORD id = static_cast<WORD>(i % 2 ? kPosted : kAfter);
      want.push_back(id);
      PostMessageA(g_frame, WM_COMMAND, id, 0);
      if (i == kMany / 2) {
        PostMessageA(g_frame, WM_CLOSE, 0, 0);
        want.push_back(kClosed);
      }
    }
    PostMessageA(g_frame, WM_CLOSE, 0, 0);  // the same close again
    PostMessageA(g_frame, WM_COMMAND, kLate, 0);
    want.push_back(kLate);
    Pump();  // inside the loop: everything waits
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(CommandGateWaiting(), kMany + 2);
  }
  Pump();
  EXPECT_EQ(g_ran, want);
  EXPECT_TRUE(g_refused.empty());
  EXPECT_EQ(CommandGateWaiting(), 0);
}

// A window with a menu bar whose menu loop (the system's, inside
// DefWindowProc) the case enters by its system command; inside the loop,
// WM_APP posts the frame a command and ends the loop, with Escape or by
// destroying the window.
int g_depthInside = -1;
bool g_destroyInside = false;

LRESULT CALLBACK MenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    g_depthInside = ModalLoopDepth();
    PostMessageA(g_frame, WM_COMMAND, kPosted, 0);
    if (g_destroyInside) DestroyWindow(window);
    else PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);  // the bar itself, after its menu
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MenuOwner() {
  RegisterTestClass("CommandGateTestMenuOwner", MenuOwnerProc);
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 1, "Item");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu");
  return CreateWindowExA(0, "CommandGateTestMenuOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr,
                         bar, GetModuleHandleA(nullptr), nullptr);
}

// The system's menu loop counts as a modal loop: a command that comes
// inside it waits for its end and runs after it. The end comes also when
// the window is destroyed inside its loop (its WM_EXITMENULOOP goes
// nowhere): at the latest once the main loop waits again, so that the gate
// does not stay shut.
TEST_F(CommandGateTest, InsideTheSystemsMenuLoopCommandsWaitForItsEnd) {
  g_hold = true;
  for (bool destroy : {false, true}) {
    g_ran.clear();
    g_depthInside = -1;
    g_destroyInside = destroy;
    HWND owner = MenuOwner();
    ASSERT_NE(owner, nullptr);
    PostMessageA(owner, WM_APP, 0, 0);
    SendMessageA(owner, WM_SYSCOMMAND, SC_KEYMENU, 0);  // the loop, until WM_APP ends it
    EXPECT_EQ(g_depthInside, 1) << "destroyed " << destroy;
    EXPECT_TRUE(g_ran.empty()) << "the command ran inside the loop; destroyed " << destroy;
    if (destroy) {
      Pump();
      EXPECT_TRUE(g_ran.empty()) << "the command ran before the main loop waited";
      CommandGateIdle(1);  // what the main loop says before it waits
      CommandGateIdle(0);
    } else {
      DestroyWindow(owner);
    }
    EXPECT_EQ(ModalLoopDepth(), 0) << "destroyed " << destroy;
    Pump();
    EXPECT_EQ(g_ran, std::vector<int>{kPosted}) << "destroyed " << destroy;
  }
}

// A window with a vertical scroll bar: WM_APP, taken inside the bar's
// tracking loop, posts the frame a command and lets the button go.
LRESULT CALLBACK ScrolledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    g_depthInside = ModalLoopDepth();
    PostMessageA(g_frame, WM_COMMAND, kPosted, 0);
    PostMessageA(window, WM_LBUTTONUP, 0, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A press on a window's scroll bar, dispatched by the main loop, runs the
// bar's tracking loop inside DefWindowProc: it counts as a modal loop, and
// a command that comes inside it runs after it.
TEST_F(CommandGateTest, InsideAScrollBarsTrackingCommandsWaitForItsEnd) {
  g_hold = true;
  g_depthInside = -1;
  RegisterTestClass("CommandGateTestScrolled", ScrolledProc);
  HWND scrolled = CreateWindowExA(0, "CommandGateTestScrolled", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200,
                                  200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(scrolled, nullptr);
  SetScrollRange(scrolled, SB_VERT, 0, 100, TRUE);
  RECT r;
  GetWindowRect(scrolled, &r);
  // The bar's lower page area, below its thumb.
  const POINT at = {r.right - GetSystemMetrics(SM_CXVSCROLL) / 2, r.bottom - 2 * GetSystemMetrics(SM_CYVSCROLL)};
  PostMessageA(scrolled, WM_APP, 0, 0);
  MSG press = {};
  press.hwnd = scrolled;
  press.message = WM_NCLBUTTONDOWN;
  press.wParam = HTVSCROLL;
  press.lParam = MAKELPARAM(at.x, at.y);
  press.pt = at;
  ModalLoopDispatch(&press);
  EXPECT_EQ(g_depthInside, 1);
  EXPECT_TRUE(g_ran.empty()) << "the command ran inside the tracking loop";
  EXPECT_EQ(ModalLoopDepth(), 0);
  Pump();
  EXPECT_EQ(g_ran, std::vector<int>{kPosted});
  DestroyWindow(scrolled);
}

// Another thread's command waits in the send until the thread serves it:
// in the main loop's wait it runs; in any other wait (a drag, a worker) it
// is refused.
TEST_F(CommandGateTest, AnotherThreadsCommandRunsOnlyWhileTheMainLoopWaits) {
  for (int idle : {1, 0}) {
    g_ran.clear();
    g_refused.clear();
    CommandGateIdle(idle);
    std::thread sender([] { SendMessageA(g_frame, WM_COMMAND, kOtherThread, 0); });
    MSG msg;
    // The wait of a main loop, or of a command waiting for its worker.
    while (g_ran.empty() && g_refused.empty()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    sender.join();
    CommandGateIdle(0);
    EXPECT_EQ(g_ran, idle ? std::vector<int>{kOtherThread} : std::vector<int>{}) << "idle " << idle;
    EXPECT_EQ(g_refused, idle ? std::vector<int>{} : std::vector<int>{kOtherThread}) << "idle " << idle;
  }
}

}  // namespace
