// The status messages of the program go to the status bar or to the main
// frame, which passes them on to the bar.
#include "core/port/status_msg.h"

#include <windows.h>

#include "frame/bars/status_bar.h"
#include "frame/controls/frame_windows.h"

HWND g_hStatusBar = nullptr;

void StatusMsg(StatusTarget target, int code, intptr_t value) {
  HWND window = target == kStatusToBar ? g_hStatusBar : g_hFrameWnd;
  if (!window) return;
  if (code == kStatusPassing || code == kStatusLasting)
    StatusSendText(window, code, reinterpret_cast<const char*>(value));
  else
    SendMessageA(window, WM_USER, static_cast<WPARAM>(code), static_cast<LPARAM>(value));
}

void StatusPostToFrame(int code, intptr_t value) {
  if (!g_hFrameWnd || code == kStatusPassing || code == kStatusLasting) return;
  PostMessageA(g_hFrameWnd, WM_USER, static_cast<WPARAM>(code), static_cast<LPARAM>(value));
}
