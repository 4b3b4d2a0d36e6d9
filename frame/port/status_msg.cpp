#include "frame/status_msg.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/frame_windows.h"
#endif

HWND g_hStatusBar = nullptr;

void StatusMsg(StatusTarget target, int code, intptr_t value) {
#ifdef _WIN32
  HWND window = target == kStatusToBar ? g_hStatusBar : g_hFrameWnd;
  if (window) SendMessageA(window, WM_USER, static_cast<WPARAM>(code), static_cast<LPARAM>(value));
#else
  (void)target;
  (void)code;
  (void)value;
#endif
}
