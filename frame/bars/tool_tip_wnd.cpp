// The tooltip window class: a small popup that shows one line of text in
// dark blue on white, sized to the text and kept on the screen. The
// program's tooltips are drawn on the screen instead (frame/bars/screen_tip.h);
// this class is registered with the others for windows that want a popup.
#include "frame/bars/tool_bar.h"

#include <windows.h>

#include <algorithm>

#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/text_draw.h"

namespace {

constexpr UINT kSetTextMsg = WM_USER + 16;
constexpr int kTextPad = 16;
constexpr COLORREF kTextColour = RGB(0, 0, 128);
// The window that the tooltip hands its activation to.
constexpr char kOwnerProp[] = "LumivoTipOwner";

// Sizes the window to its text's width plus the padding and moves it back
// onto the screen.
void FitToText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  HDC dc = GetDC(window);
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  ReleaseDC(window, dc);
  RECT r;
  GetWindowRect(window, &r);
  int width = extent.cx + kTextPad, height = r.bottom - r.top;
  int screenWidth = g_AppState.screenWidth ? g_AppState.screenWidth : GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = g_AppState.screenHeight ? g_AppState.screenHeight : GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min(static_cast<int>(r.left), screenWidth - width));
  int y = std::max(0, std::min(static_cast<int>(r.top), screenHeight - height));
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r;
  GetClientRect(window, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(255, 255, 255));
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  DrawTextFit(dc, r, text, kTextColour, nullptr, 0, FW_NORMAL, 1);
  EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetPropA(window, kOwnerProp, GetWindow(window, GW_OWNER));
      FitToText(window);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE)
        if (HWND owner = static_cast<HWND>(GetPropA(window, kOwnerProp))) SetActiveWindow(owner);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case kSetTextMsg:
      SetWindowTextA(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
      FitToText(window);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_DESTROY:
      RemovePropA(window, kOwnerProp);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
