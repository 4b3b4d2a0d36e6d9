// Number fields on real edit controls.
#include <gtest/gtest.h>

#include "frame/controls/num_edit.h"

#include <initializer_list>
#include "tests/frame/window_fixture.h"

namespace {

TEST(EditGetInt, ReadsClampsAndRestoresTheField) {
  struct Case {
    const char* text;
    int stored;
    const char* shown;  // the field's text right after the read
  } cases[] = {
      {"", 1, ""},             // cleared: min, the text waits for the re-format
      {"999", 100, "999"},     // clamped; typing is not disturbed
      {"42", 42, "42"},
      {"１２", 7, "7"},        // a double-byte character first: the last value back at once
  };
  FieldWindow w;
  w.AddEdit(11, "");
  for (const Case& c : cases) {
    w.SetText(11, c.text);
    int value = 7;
    EditGetInt(w.window(), 11, &value, 100, 1);
    EXPECT_EQ(value, c.stored) << c.text;
    EXPECT_EQ(w.Text(11), c.shown) << c.text;
  }
}

TEST(EditGetFloat, SignsAndLettersStoreMin) {
  FieldWindow w;
  w.AddEdit(12, "");
  struct Case {
    const char* text;
    float stored;
  } cases[] = {{"-2", 0.5f}, {"x", 0.5f}, {"", 0.5f}, {"12.25", 12.25f}, {"80", 50.0f}};
  for (const Case& c : cases) {
    w.SetText(12, c.text);
    float value = 3.0f;
    EditGetFloat(w.window(), 12, &value, 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(value, c.stored) << c.text;
  }
  w.SetText(12, "表");
  float value = 3.0f;
  EditGetFloat(w.window(), 12, &value, 50.0f, 0.5f);
  EXPECT_FLOAT_EQ(value, 3.0f);
  EXPECT_EQ(w.Text(12), " 3.00");
}

TEST(EditSpin, StepsWithinTheRangeAndRewritesTheField) {
  FieldWindow w;
  w.AddEdit(13, "100");
  int value = 100;
  EditSpinInt(w.window(), 13, &value, 100, 1, SB_LINEUP);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(w.Text(13), "100");
  EditSpinInt(w.window(), 13, &value, 100, 1, SB_LINEDOWN);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(w.Text(13), "99");
  w.SetText(13, "50");
  EditSpinInt(w.window(), 13, &value, 100, 1, SB_ENDSCROLL);
  EXPECT_EQ(value, 50);

  w.AddEdit(14, "1.5");
  float f = 1.5f;
  EditSpinFloat(w.window(), 14, &f, 10.0f, 0.0f, SB_LINEUP);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(w.Text(14), " 2.50");

  // A typed value above the spin's bound steps from itself, so either arrow
  // lands on the bound.
  for (WPARAM code : {SB_LINEUP, SB_LINEDOWN}) {
    w.SetText(14, "15");
    f = 15.0f;
    EditSpinFloat(w.window(), 14, &f, 10.0f, 0.0f, code);
    EXPECT_FLOAT_EQ(f, 10.0f) << code;
    EXPECT_EQ(w.Text(14), "10.00") << code;
  }
}

// Serves the thread's messages until the window gets a timer tick.
bool WaitForTick(HWND window, int timerId, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < timeoutMs) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_TIMER && msg.hwnd == window && static_cast<int>(msg.wParam) == timerId) return true;
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  return false;
}

TEST(NumberFieldPattern, ShowsTheClampedValueAfterTheDelay) {
  FieldWindow w;
  w.AddEdit(15, "999");
  int value = 5, timer = -1;
  EditGetInt(w.window(), 15, &value, 100, 1);
  NumFieldArm(w.window(), &timer);
  ASSERT_NE(timer, -1);
  int first = timer;
  NumFieldArm(w.window(), &timer);  // a second change re-arms the timer
  EXPECT_EQ(timer, first);
  EXPECT_EQ(w.Text(15), "999");
  DWORD armed = GetTickCount();
  ASSERT_TRUE(WaitForTick(w.window(), timer, 5000));
  EXPECT_GE(GetTickCount() - armed + 20, kNumFieldDelayMs);
  NumFieldDisarm(w.window(), &timer);
  EXPECT_EQ(timer, -1);
  NumFieldRefreshInt(w.window(), 15, value);
  EXPECT_EQ(w.Text(15), "100");

  w.SetText(15, "");
  EditGetInt(w.window(), 15, &value, 100, 1);
  NumFieldRefreshInt(w.window(), 15, value);
  EXPECT_EQ(w.Text(15), "1");
  w.AddEdit(16, "2.5");
  NumFieldRefreshFloat(w.window(), 16, 2.5);
  EXPECT_EQ(w.Text(16), " 2.50");
}

}  // namespace
