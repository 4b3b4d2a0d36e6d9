/*
 * Puts up, paints and takes down the splash as two nested dialogs made from one template.
 * SplashShow creates the outer one, whose WM_INITDIALOG creates the panel with itself as parent;
 * the outer window paints the grey shadow and the panel the title picture. Both take their place
 * from SplashPicturePos, the outer one shifted by the shadow's offset. A click or timer message on
 * the panel ends in SplashClose, which works only through the shared handle g_hSplash.
 */
#include "frame/dialogs/splash.h"

#include <cstring>

#include "core/win/gdi_draw.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {


const char* TitleBitmap() { return std::strcmp(LoadStr(IDS_LOCALE), "Japanese") == 0 ? "title" : "title_e"; }

void PlaceAt(HWND window, int dx) {
  POINT p = SplashPicturePos(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MoveWindow(window, p.x + dx, p.y + dx, kSplashWidth, kSplashHeight, TRUE);
}

// Ends the paint cycle, then draws through the window's own device context.
template <typename Draw>
void PaintThroughDc(HWND window, Draw draw) {
  PAINTSTRUCT ps;
  // The empty BeginPaint and EndPaint pair validates the update region; without it Windows would
  // keep sending WM_PAINT. The drawing that follows is then not clipped to that region and covers
  // the whole client area.
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  draw(dc, r);
  ReleaseDC(window, dc);
}

void PaintShadow(HWND window) {
  PaintThroughDc(window, [](HDC dc, const RECT& r) { GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(96, 96, 96)); });
}

void SplashPanelInit(HWND window) {
  PlaceAt(window, 0);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SplashPanelPaint(HWND window) {
  PaintThroughDc(window, [](HDC dc, const RECT& r) {
    DrawResBitmap(TitleBitmap(), dc, 0, 0, r.right, r.bottom, SRCCOPY);
    GdiRectFrame(dc, 0, 0, r.right - 1, r.bottom - 1, RGB(48, 48, 48));
  });
}

}  // namespace

// On a 1920 by 1080 screen this gives (660, 340), so the shadow goes to (664, 344). A screen
// smaller than the picture gives negative coordinates, which cut it off evenly on both sides.
POINT SplashPicturePos(int screenWidth, int screenHeight) {
  return POINT{(screenWidth - kSplashWidth) / 2, (screenHeight - kSplashHeight) / 2};
}

INT_PTR CALLBACK SplashProc(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CreateDialogParamA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), IDD_SPLASH,
                         window, SplashPanelProc, 0);
      PlaceAt(window, kSplashShadow);
      return 0;
    case WM_PAINT:
      PaintShadow(window);
      return 0;
    case WM_DESTROY:
      // The comparison keeps the handle of another splash intact when this window goes away.
      if (g_hSplash == window) g_hSplash = nullptr;
      return 0;
    default:
      return 0;
  }
}

INT_PTR CALLBACK SplashPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SplashPanelInit(window);
      return 1;
    case WM_PAINT:
      SplashPanelPaint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_TIMER:
      // This destroys the outer window and with it this panel, so nothing after the call may use
      // the window handle.
      SplashClose();
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) EndDialog(window, 0);
      return 0;
    default:
      return 0;
  }
}

HWND SplashShow(HWND frame) {
  g_hSplash = CreateDialogParamA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)),
                                 IDD_SPLASH, frame, SplashProc, 0);
  return g_hSplash;
}

void SplashClose() {
  HWND splash = g_hSplash;
  if (!splash) return;
  // Cleared before the window is destroyed, so a call that arrives during the destruction finds no
  // splash and returns.
  g_hSplash = nullptr;
  DestroyWindow(splash);
}
