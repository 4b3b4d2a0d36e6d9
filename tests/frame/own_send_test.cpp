// Pointers and handles in window messages taken only from the program's own
// sends: a value is taken once, by the send that armed it, never from a
// plain send or post, another thread, or a copy delivered while the own
// send runs; the status bar takes its texts only so.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/port/status_msg.h"
#include "frame/bars/status_bar.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/own_send.h"
#include "tests/rig/test_window.h"

namespace {

thread_local OwnSlot g_slot;
std::vector<LPARAM> g_taken;
int g_refused = 0;
// While set, the receiver sends itself the value again, as a modal loop
// would deliver a forged copy in the middle of the own send.
bool g_echo = false;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
  if (!OwnTake(&g_slot, lParam)) {
    ++g_refused;
    return 0;
  }
  g_taken.push_back(lParam);
  if (g_echo) {
    g_echo = false;
    SendMessageA(window, WM_APP, 0, lParam);
    PostMessageA(window, WM_APP, 0, lParam);
  }
  if (lParam == 1) OwnSend(&g_slot, window, WM_APP, 0, 2, 2);  // a hand-over inside a hand-over
  return 7;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST(OwnSend, AValueIsTakenOnceAndOnlyFromTheSendThatArmedIt) {
  HWND window = TestWindow("OwnSendTestReceiver", Receiver);
  ASSERT_NE(window, nullptr);
  g_taken.clear();
  g_refused = 0;

  EXPECT_EQ(OwnSend(&g_slot, window, WM_APP, 0, 5, 5), 7);
  EXPECT_EQ(g_taken, std::vector<LPARAM>{5});
  // Anybody else's message with the same value, sent, posted or from
  // another thread, and the own send's value delivered again.
  SendMessageA(window, WM_APP, 0, 5);
  PostMessageA(window, WM_APP, 0, 5);
  std::atomic<bool> sent{false};
  std::thread other([&] {
    SendMessageA(window, WM_APP, 0, 5);
    sent = true;
  });
  for (int i = 0; i < 500 && !sent; ++i) {  // the send is served while this thread pumps
    Pump();
    Sleep(2);
  }
  other.join();
  g_echo = true;
  OwnSend(&g_slot, window, WM_APP, 0, 6, 6);
  Pump();
  EXPECT_EQ(g_taken, (std::vector<LPARAM>{5, 6}));
  EXPECT_EQ(g_refused, 5);
  // A send armed for one value does not hand over another.
  OwnSend(&g_slot, window, WM_APP, 0, 8, 9);
  EXPECT_EQ(g_refused, 6);
  // Nested hand-overs each take their own value, and the slot is empty after.
  g_taken.clear();
  OwnSend(&g_slot, window, WM_APP, 0, 1, 1);
  EXPECT_EQ(g_taken, (std::vector<LPARAM>{1, 2}));
  EXPECT_EQ(OwnTake(&g_slot, 1), 0);
  DestroyWindow(window);
}

TEST(OwnSend, TheStatusBarTakesTextsOnlyFromTheProgram) {
  HWND bar = TestWindow(StatusBarClass, StatusBarProc);
  ASSERT_EQ(g_hStatusBar, bar);
  StatusMsg(kStatusToBar, kStatusLasting, reinterpret_cast<intptr_t>("lasting"));
  EXPECT_STREQ(StatusBarText(), "lasting");
  StatusMsg(kStatusToBar, kStatusPassing, reinterpret_cast<intptr_t>("passing"));
  EXPECT_STREQ(StatusBarText(), "passing");
  const char other[] = "from elsewhere";
  for (int code : {kStatusPassing, kStatusLasting}) {
    SendMessageA(bar, WM_USER, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(other));
    PostMessageA(bar, WM_USER, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(other));
    Pump();
    EXPECT_STREQ(StatusBarText(), "passing") << code;
  }
  // The lasting text was not replaced either.
  StatusMsg(kStatusToBar, kStatusDone, 0);
  EXPECT_STREQ(StatusBarText(), "lasting");
  DestroyWindow(bar);
  EXPECT_EQ(g_hStatusBar, nullptr);
}

}  // namespace
