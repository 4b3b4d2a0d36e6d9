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

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND) return DefWindowProcA(window, message, wParam, lParam);
  const int id = LOWORD(wParam);
  const CommandGateRun run(false);
  if (!run.Runs()) {
    if (g_hold && run.Waits() && CommandGateHold(window, message, wParam, lParam)) return 0;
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
