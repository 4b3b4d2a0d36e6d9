// Where the press being handled was made, in screen pixels: the position of
// the button message, not the cursor's position by the time the handler
// runs. On a busy machine the cursor may already have moved on when a
// WM_LBUTTONDOWN is served, and a press on a handle or a ramp must still
// count where it landed.
#pragma once

#include <windows.h>

inline POINT PressPoint() {
  const DWORD at = GetMessagePos();
  return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}
