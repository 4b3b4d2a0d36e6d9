// The mouse-and-keyboard polling object of every press-and-hold loop: whether
// the logical buttons are still down (swapped buttons hidden, the right
// button also given by the Q and Apps keys), with the message queue kept
// alive meanwhile, and the smoothed cursor position of the brush.
#pragma once

#include <cstdint>

class c_Input {
 public:
  static constexpr int kRingMax = 50;
  // Reads the state of a virtual key as GetAsyncKeyState does.
  typedef short (*KeyStateFn)(int key);

  // The system's button swapping and key state.
  c_Input();
  // A given swapping and key-state source (for tests).
  c_Input(int swapped, KeyStateFn keyState);

  // Peeks at the thread's messages without removing any, so that messages
  // sent by other windows are served; the queue is left to the message loop.
  void InputPump();
  // Non-zero while the logical left / right / middle button is down.
  int InputLButton();
  int InputRButton();
  int InputMButton();
  void InputWaitLUp();
  void InputWaitRUp();
  // The cursor position in screen pixels averaged over the last positions.
  void InputSmoothPos(double* x, double* y, int restart);
  // The same ring step for a given position.
  void SmoothAdd(int px, int py, int restart, double* x, double* y);
  // Positions averaged (the settings' smoothing count, 10 after loading),
  // kept within 0..kRingMax.
  void SetSmoothCount(int count);
  int SmoothCount() const { return m_smoothCount; }

 private:
  int32_t m_swapped;
  int32_t m_ringX[kRingMax], m_ringY[kRingMax];
  int32_t m_count;
  int32_t m_sumX, m_sumY;
  int32_t m_smoothCount;
  KeyStateFn m_keyState;

  bool KeyDown(int key) { return (m_keyState(key) & 0x8000) != 0; }
};

extern c_Input g_Input;
