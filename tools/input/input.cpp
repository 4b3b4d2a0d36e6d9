#include <windows.h>

#include "tools/input/input.h"

namespace {
short SystemKeyState(int key) { return GetAsyncKeyState(key); }
constexpr int kKeyQ = 0x51;
}  // namespace

c_Input g_Input;

c_Input::c_Input() : c_Input(GetSystemMetrics(SM_SWAPBUTTON) ? 1 : 0, SystemKeyState) {}

void c_Input::InputPump() {
  MSG msg;
  // Peeking lets messages sent by other windows be served and keeps the key
  // state current. Nothing is removed, so nothing is translated here: a key
  // message still in the queue is translated once, by the loop that removes
  // it, and a key typed during a drag does not repeat.
  PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE);
}

int c_Input::InputLButton() {
  InputPump();
  return KeyDown(m_swapped ? VK_RBUTTON : VK_LBUTTON) ? 1 : 0;
}

int c_Input::InputRButton() {
  InputPump();
  if (KeyDown(m_swapped ? VK_LBUTTON : VK_RBUTTON)) return 1;
  return (KeyDown(kKeyQ) || KeyDown(VK_APPS)) ? 1 : 0;
}

int c_Input::InputMButton() {
  InputPump();
  return KeyDown(VK_MBUTTON) ? 1 : 0;
}

void c_Input::InputWaitLUp() {
  while (InputLButton()) {
  }
}

void c_Input::InputWaitRUp() {
  while (InputRButton()) {
  }
}

void c_Input::InputSmoothPos(double* x, double* y, int restart) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  SmoothAdd(p.x, p.y, restart, x, y);
}
