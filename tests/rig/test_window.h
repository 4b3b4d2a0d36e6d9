// A top-level window of a class of the test's own, for tests that need a
// window procedure to receive messages.
#pragma once

#include <windows.h>

// Registers the class with the procedure (once per name; a second
// registration of the name fails and keeps the first) and creates a hidden
// window of it; null when that fails.
inline HWND TestWindow(const char* className, WNDPROC proc) {
  WNDCLASSA c = {};
  c.lpfnWndProc = proc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.lpszClassName = className;
  RegisterClassA(&c);
  return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, c.hInstance,
                         nullptr);
}
