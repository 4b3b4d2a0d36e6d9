// A press-and-hold loop tied to a window: the window takes the mouse
// capture for the loop, and the press counts as held while the logical
// button stays down, the window keeps the capture and the window exists.
// So a loop also ends when another window takes the capture away or the
// window is destroyed meanwhile, rather than drawing on a window that is
// gone. The first question counts the press itself as held: a quick click
// has often been released before the loop first asks (the release already
// waits in the queue), and it still acts once where it was made.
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
  bool m_asked = false;
};
