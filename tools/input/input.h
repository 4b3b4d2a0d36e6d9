// The mouse-and-keyboard polling object of every press-and-hold loop: whether
// the logical buttons are still down (swapped buttons hidden, the right
// button also given by the Q and Apps keys), with the message queue kept
// alive meanwhile, and the smoothed cursor position of the brush. Everything
// it asks of the system goes through its seam.
#pragma once

#include <cstdint>

#include "tools/input/input_seam.h"

class c_Input {
 public:
  static constexpr int kRingMax = 50;

  // The system's seam.
  c_Input();
  explicit c_Input(const InputSeam* seam);

  // Takes another seam (and its button setting); returns the previous one.
  const InputSeam* SetSeam(const InputSeam* seam);
  const InputSeam* Seam() const { return m_seam; }

  // Lets sent messages be served; nothing is removed or translated.
  void InputPump();
  // Non-zero while the logical left / right / middle button is down.
  int InputLButton();
  int InputRButton();
  int InputMButton();
  void InputWaitLUp();
  void InputWaitRUp();
  // Non-zero while the key is down (after a pump).
  int InputKey(int key);
  // The cursor position in screen pixels, as integers.
  void InputCursor(int* x, int* y);
  // The cursor position in screen pixels averaged over the last positions.
  void InputSmoothPos(double* x, double* y, int restart);
  // The same ring step for a given position.
  void SmoothAdd(int px, int py, int restart, double* x, double* y);
  // Positions averaged (the settings' smoothing count, 10 after loading),
  // kept within 0..kRingMax.
  void SetSmoothCount(int count);
  int SmoothCount() const { return m_smoothCount; }

  // Removes one pending mouse message of the thread; 1 when there was one.
  int RemoveMouseMessage();
  // The clock of the seam, and a wait on it.
  uint32_t Tick();
  void Wait(uint32_t ms);

 private:
  const InputSeam* m_seam;
  int32_t m_swapped;
  int32_t m_ringX[kRingMax], m_ringY[kRingMax];
  int32_t m_count;
  int32_t m_sumX, m_sumY;
  int32_t m_smoothCount;

  bool KeyDown(int key) { return (m_seam->keyState(key) & 0x8000) != 0; }
};

extern c_Input g_Input;
