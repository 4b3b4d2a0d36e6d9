// The mouse polling object: button logic and cursor smoothing.
#include <gtest/gtest.h>

#include <set>

#include "tools/input/input.h"

namespace {

constexpr int kLButton = 0x01, kRButton = 0x02, kMButton = 0x04, kQ = 0x51, kApps = 0x5D;

// A seam whose keys and button setting the test sets.
std::set<int> g_down;
int g_swapped = 0;
int g_pumps = 0;
int Swapped() { return g_swapped; }
short KeyState(int key) { return g_down.count(key) ? static_cast<short>(0x8000) : 0; }
void Cursor(int* x, int* y) { *x = *y = 0; }
void Pump() { ++g_pumps; }
int NoMessage() { return 0; }
uint32_t Tick() { return 0; }
void Sleep(uint32_t) {}
const InputSeam kSeam = {Swapped, KeyState, Cursor, Pump, NoMessage, Tick, Sleep};

TEST(InputSmooth, AStillCursorGivesItsOwnPosition) {
  c_Input input(&kSeam);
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
    c_Input input(&kSeam);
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
  c_Input input(&kSeam);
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

TEST(InputButtons, SwappedButtonsAndTheKeyboardRightButton) {
  struct Case {
    int swapped;
    std::set<int> down;
    int left, right, middle;
  } cases[] = {
      {0, {kLButton}, 1, 0, 0},
      {0, {kRButton}, 0, 1, 0},
      {1, {kRButton}, 1, 0, 0},  // the physical right button paints
      {1, {kLButton}, 0, 1, 0},
      {0, {kQ}, 0, 1, 0},        // Q holds the right button
      {0, {kApps}, 0, 1, 0},
      {0, {kQ, kLButton}, 1, 1, 0},  // Q alone starts nothing, but keeps a right-button loop going
      {0, {kMButton}, 0, 0, 1},
      {0, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_down = c.down;
    g_swapped = c.swapped;
    c_Input input(&kSeam);
    g_pumps = 0;
    EXPECT_EQ(input.InputLButton(), c.left);
    EXPECT_EQ(input.InputRButton(), c.right);
    EXPECT_EQ(input.InputMButton(), c.middle);
    EXPECT_EQ(g_pumps, 3) << "every button test lets sent messages be served";
  }
  g_down.clear();
  g_swapped = 0;
  c_Input input(&kSeam);
  input.InputWaitLUp();  // returns at once with the button up
  input.InputWaitRUp();
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

namespace {

// The message queue of the thread after the system seam's pump and mouse
// removal: nothing but mouse messages is taken, and nothing is translated.
TEST(InputSystemSeam, OnlyMouseMessagesAreRemovedAndNothingIsTranslated) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  const DWORD thread = GetCurrentThreadId();
  ASSERT_TRUE(PostThreadMessageA(thread, WM_KEYDOWN, 'Q', 0x00100001));
  ASSERT_TRUE(PostThreadMessageA(thread, WM_QUIT, 7, 0));
  ASSERT_TRUE(PostThreadMessageA(thread, WM_MOUSEMOVE, 0, 0));
  const InputSeam* seam = InputSystemSeam();
  seam->pump();
  EXPECT_EQ(seam->removeMouseMessage(), 1);
  EXPECT_EQ(seam->removeMouseMessage(), 0);
  std::vector<UINT> left;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) left.push_back(msg.message);
  EXPECT_EQ(left, (std::vector<UINT>{WM_KEYDOWN, WM_QUIT})) << "no WM_CHAR for the held Q; the quit survives";
}

}  // namespace
#endif
