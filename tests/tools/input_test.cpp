// The mouse polling object: button logic and cursor smoothing.
#include <gtest/gtest.h>

#include <set>

#include "tools/input/input.h"

#ifdef _WIN32
#include <windows.h>
#endif
#ifndef VK_LBUTTON
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_APPS 0x5D
#endif

namespace {

std::set<int> g_down;
short KeyState(int key) { return g_down.count(key) ? static_cast<short>(0x8000) : 0; }

TEST(InputSmooth, AStillCursorGivesItsOwnPosition) {
  c_Input input(0, KeyState);
  double x, y;
  input.SmoothAdd(100, 50, 1, &x, &y);
  for (int i = 0; i < 15; ++i) {
    input.SmoothAdd(100, 50, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 100.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
  }
}

TEST(InputSmooth, AJumpIsReachedAfterTheSmoothingCount) {
  for (int n : {1, 4, 10, 50}) {
    c_Input input(0, KeyState);
    input.SetSmoothCount(n);
    double x, y;
    input.SmoothAdd(0, 0, 1, &x, &y);
    for (int i = 1; i < n; ++i) input.SmoothAdd(0, 0, 0, &x, &y);  // the ring is full
    for (int i = 1; i <= n; ++i) {
      input.SmoothAdd(10, 0, 0, &x, &y);
      EXPECT_NEAR(x, 10.0 * i / n, 1e-9) << "count " << n << " step " << i;
    }
    input.SmoothAdd(10, 0, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 10.0);
  }
}

TEST(InputSmooth, RestartAndZeroCountGiveTheCursorItself) {
  c_Input input(0, KeyState);
  double x, y;
  input.SmoothAdd(0, 0, 1, &x, &y);
  input.SmoothAdd(0, 0, 0, &x, &y);
  input.SmoothAdd(30, 30, 1, &x, &y);
  EXPECT_DOUBLE_EQ(x, 30.0);
  input.SetSmoothCount(0);
  input.SmoothAdd(7, 9, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 7.0);
  EXPECT_DOUBLE_EQ(y, 9.0);
  // A count from a damaged settings file stays within the ring.
  input.SetSmoothCount(100000);
  EXPECT_EQ(input.SmoothCount(), c_Input::kRingMax);
  input.SetSmoothCount(-3);
  EXPECT_EQ(input.SmoothCount(), 0);
}

#ifdef _WIN32
TEST(InputButtons, SwappedButtonsAndTheKeyboardRightButton) {
  struct Case {
    int swapped;
    std::set<int> down;
    int left, right, middle;
  } cases[] = {
      {0, {VK_LBUTTON}, 1, 0, 0},
      {0, {VK_RBUTTON}, 0, 1, 0},
      {1, {VK_RBUTTON}, 1, 0, 0},  // the physical right button paints
      {1, {VK_LBUTTON}, 0, 1, 0},
      {0, {0x51}, 0, 1, 0},        // Q holds the right button
      {0, {VK_APPS}, 0, 1, 0},
      {0, {VK_MBUTTON}, 0, 0, 1},
      {0, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_down = c.down;
    c_Input input(c.swapped, KeyState);
    EXPECT_EQ(input.InputLButton(), c.left);
    EXPECT_EQ(input.InputRButton(), c.right);
    EXPECT_EQ(input.InputMButton(), c.middle);
  }
  g_down.clear();
  c_Input input(0, KeyState);
  input.InputWaitLUp();  // returns at once with the button up
  input.InputWaitRUp();
}

TEST(InputPoll, AKeyTypedDuringAPollIsTranslatedOnce) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // The key waits in the queue, as a message of the thread that the pump
  // peeks at, while a drag polls the buttons many times.
  PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, 'A', 0x001E0001);
  c_Input input(0, KeyState);
  for (int i = 0; i < 5; ++i) input.InputLButton();
  // The message loop then removes and translates it: one character.
  int chars = 0, keys = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN) ++keys, TranslateMessage(&msg);
    if (msg.message == WM_CHAR) ++chars;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(chars, 1);
}
#endif

}  // namespace
