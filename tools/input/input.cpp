/*
 * Polls buttons, keys and the cursor through a replaceable seam. Each button or key question first
 * pumps, so sent messages are served even in a tight waiting loop, and then reads the present
 * state. The swap setting is read at construction and when a seam is set, not on every poll.
 */
#include "tools/input/input.h"

namespace {
// Virtual keys and buttons as the system numbers them.
constexpr int kKeyLButton = 0x01;
constexpr int kKeyRButton = 0x02;
constexpr int kKeyMButton = 0x04;
constexpr int kKeyQ = 0x51;
constexpr int kKeyApps = 0x5D;
}  // namespace

c_Input g_Input;

c_Input::c_Input() : c_Input(InputSystemSeam()) {}

c_Input::c_Input(const InputSeam* seam)
    : m_seam(seam), m_swapped(seam->swapped()), m_ringX(), m_ringY(), m_count(0), m_sumX(0), m_sumY(0),
      m_smoothCount(10) {}

const InputSeam* c_Input::SetSeam(const InputSeam* seam) {
  const InputSeam* previous = m_seam;
  // Null brings back the system's seam, so m_seam is not null after the call.
  m_seam = seam ? seam : InputSystemSeam();
  m_swapped = m_seam->swapped();
  return previous;
}

void c_Input::InputPump() { m_seam->pump(); }

int c_Input::InputLButton() {
  InputPump();
  // The key state reports physical buttons, so with swapped buttons the logical left is the
  // physical right.
  return KeyDown(m_swapped ? kKeyRButton : kKeyLButton) ? 1 : 0;
}

int c_Input::InputRButton() {
  InputPump();
  if (KeyDown(m_swapped ? kKeyLButton : kKeyRButton)) return 1;
  return (KeyDown(kKeyQ) || KeyDown(kKeyApps)) ? 1 : 0;
}

int c_Input::InputMButton() {
  InputPump();
  return KeyDown(kKeyMButton) ? 1 : 0;
}

void c_Input::InputWaitLUp() {
  while (InputLButton()) {
  }
}

void c_Input::InputWaitRUp() {
  while (InputRButton()) {
  }
}

int c_Input::InputKey(int key) {
  InputPump();
  return KeyDown(key) ? 1 : 0;
}

void c_Input::InputCursor(int* x, int* y) { m_seam->cursorPos(x, y); }

void c_Input::InputSmoothPos(double* x, double* y, int restart) {
  int px = 0, py = 0;
  m_seam->cursorPos(&px, &py);
  SmoothAdd(px, py, restart, x, y);
}

int c_Input::RemoveMouseMessage() { return m_seam->removeMouseMessage(); }
uint32_t c_Input::Tick() { return m_seam->tick(); }
void c_Input::Wait(uint32_t ms) { m_seam->sleep(ms); }
