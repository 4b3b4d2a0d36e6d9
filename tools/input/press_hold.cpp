/*
 * Ties the mouse capture to the object's life and polls the button through the shared g_Input.
 */
#include "tools/input/press_hold.h"

#include "tools/input/input.h"

PressHold::PressHold(HWND window, int right) : m_window(window), m_right(right) { SetCapture(window); }

PressHold::~PressHold() {
  if (IsWindow(m_window) && GetCapture() == m_window) ReleaseCapture();
}

bool PressHold::Held() {
  // Asked first, since its pump may serve messages that destroy the window or take the capture.
  const int down = m_right ? g_Input.InputRButton() : g_Input.InputLButton();
  const bool first = !m_asked;
  m_asked = true;
  return (down || first) && IsWindow(m_window) && GetCapture() == m_window;
}

void PressHold::Wait() {
  while (Held()) {
  }
}
