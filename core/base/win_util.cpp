/*
 * Three independent helpers around the Windows message queue, error texts and window placement;
 * they share no state.
 */
#include "core/base/win_util.h"

#include "core/plat/modal_loop.h"

int PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

DWORD ShowLastError(const char* caption) {
  // Read first, because later calls may replace the thread's error code.
  DWORD code = GetLastError();
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  ModalMessageBox(nullptr, text ? text : "", caption, MB_OK | MB_ICONINFORMATION);
  // FormatMessageA allocated this text, so it must be released with LocalFree.
  if (text) LocalFree(text);
  return code;
}

void ScreenCenterWindow(HWND window, BOOL repaint) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  const int width = r.right - r.left, height = r.bottom - r.top;
  // A 400-pixel window on a screen 1,024 pixels wide starts at 312.
  MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
             height, repaint);
}
