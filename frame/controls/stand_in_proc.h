// A window procedure for a window class whose own procedure is not written
// yet: the window exists, takes the default handling of every message and
// shows nothing of its own.
#pragma once

#include <windows.h>

#define LUMIVO_DEFAULT_WNDPROC(name)                                            \
  LRESULT CALLBACK name(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { \
    return DefWindowProcA(window, message, wParam, lParam);                     \
  }
