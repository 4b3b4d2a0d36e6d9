// What the mouse polling object asks of the system: the button setting, the
// state of keys and buttons, the cursor, the message queue and the clock.
// The program uses the system's; tests hand in a script, so that every drag
// loop of the tools also runs without a window.
#pragma once

#include <cstdint>

struct InputSeam {
  // 1 when the system has the mouse buttons swapped.
  int (*swapped)();
  // The state of a virtual key or button as GetAsyncKeyState gives it
  // (bit 0x8000 while it is down).
  short (*keyState)(int key);
  // The cursor position in screen pixels.
  void (*cursorPos)(int* x, int* y);
  // Lets pending sent messages be served without removing or translating
  // any queued message.
  void (*pump)();
  // Removes one pending mouse message of the thread; 1 when there was one.
  int (*removeMouseMessage)();
  // Milliseconds since some fixed moment, and a wait of that many.
  uint32_t (*tick)();
  void (*sleep)(uint32_t ms);
};

// The running system's seam: Windows in the program, an idle one (no
// button down, the cursor at 0, 0, nothing queued) in the native build.
const InputSeam* InputSystemSeam();
