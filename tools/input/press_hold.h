// A press-and-hold loop tied to a window: the window takes the mouse
// capture for the loop, and the press counts as held while the logical
// button stays down, the window keeps the capture and the window exists.
// So a loop also ends when another window takes the capture away or the
// window is destroyed meanwhile, rather than drawing on a window that is
// gone.
#pragma once

#include <windows.h>

class PressHold {
 public:
  // right: the secondary button (with the Q and Apps keys), else the
  // primary one.
  PressHold(HWND window, int right);
  ~PressHold();
  PressHold(const PressHold&) = delete;
  PressHold& operator=(const PressHold&) = delete;

  bool Held();
  // Waits until the press is no longer held.
  void Wait();

 private:
  HWND m_window;
  int m_right;
};
