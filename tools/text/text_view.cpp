// The preview of the text dialog: the decorated text rendered anew at every
// paint, at the top left on white, framed in black.
#include <windows.h>

#include "core/dib/dib.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/frame_windows.h"
#include "tools/text/text.h"

namespace {

void Paint(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(255, 255, 255));
  c_Vms *colour = nullptr, *mask = nullptr;
  c_Vms* picture = StickerCompose(g_hFrameWnd, &colour, &mask);
  if (picture) g_Dib.Draw(dc, picture, 0, 0);
  g_Vms.VmsFree(&picture);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&mask);
  GdiRectFrame(dc, 0, 0, r.right - 1, r.bottom - 1, RGB(0, 0, 0));
}

}  // namespace

LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_SIZE: return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      Paint(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(window, reinterpret_cast<HDC>(wParam)); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
