// A top-level window of a class of the test's own, for tests that need a
// window procedure to receive messages.
#pragma once

#include <windows.h>

// Registers a window class of the program's with its procedure, the arrow
// cursor and a white background (a second registration of the name fails
// and keeps the first).
inline void RegisterTestClass(const char* className, WNDPROC proc, UINT style = 0) {
  WNDCLASSA wc = {};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = className;
  RegisterClassA(&wc);
}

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
