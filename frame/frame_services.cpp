// Stand-ins: see frame_services.h.
#include "frame/frame_services.h"

#ifdef _WIN32
#include "core/doc/view_coords.h"
#include "core/doc/view_draw.h"
#include "frame/canv_data.h"
#include "frame/frame_windows.h"
#include "frame/stand_in_proc.h"
#endif

int CanvOnLayerMoved(CanvData*) { return 1; }

#ifdef _WIN32
namespace {

// The canvas record pointer lies at offset 0 of the window's extra bytes. It is null until one is
// stored, so each user of the result checks it first.
CanvData* CanvasOf(HWND window) { return reinterpret_cast<CanvData*>(GetWindowLongPtrA(window, 0)); }

// The display window draws the zoomed picture through the view, from its
// top-left corner (nothing scrolls yet).
void PaintPicture(HWND window) {
  // The paint cycle runs even when there is no canvas, because the update region has to be
  // validated either way.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  CanvData* canvas = CanvasOf(window);
  // The last two arguments are the last column and row, not the size: a zoomed picture 200 wide is
  // drawn from 0 to 199. An empty canvas is left out.
  if (canvas && canvas->width > 0 && canvas->height > 0)
    CanvRedrawRect(canvas, dc, 0, 0, CanvGetZoomedWidth(canvas) - 1, CanvGetZoomedHeight(canvas) - 1);
  EndPaint(window, &paint);
}

}  // namespace

// The scroll container makes the display window over its whole client area
// and hands both the canvas record of its parent.
LRESULT CALLBACK CanvWndClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      CanvData* canvas = CanvasOf(GetParent(window));
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(canvas));
      // The display window starts with no size. It gets one from the WM_SIZE branch below, which
      // Windows triggers once the container's creation goes on after WM_CREATE.
      HWND display = CreateWindowExA(0, "CanvWndDispClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr,
                                     reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), nullptr);
      if (display) SetWindowLongPtrA(display, 0, reinterpret_cast<LONG_PTR>(canvas));
      // The parent may hold no record; the two windows then exist, but paint and resize nothing.
      if (canvas) {
        canvas->hScroll = window;
        canvas->hDisplay = display;
      }
      return 0;
    }
    case WM_SIZE:
      // The display window's handle is null when its creation failed, and there is then nothing to
      // resize.
      if (CanvData* canvas = CanvasOf(window))
        if (canvas->hDisplay) MoveWindow(canvas->hDisplay, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK CanvWndDispClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintPicture(window);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LUMIVO_DEFAULT_WNDPROC(ToolBarProc2)
LUMIVO_DEFAULT_WNDPROC(ToolBarIconProc2)
LUMIVO_DEFAULT_WNDPROC(PenIconProc)
LUMIVO_DEFAULT_WNDPROC(ToolBarProc3)
LUMIVO_DEFAULT_WNDPROC(PalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexPalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexSelBaseProc)
LUMIVO_DEFAULT_WNDPROC(TexResizeViewProc)

INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

int ShowAboutDlg(HWND) { return 0; }
int ShowDispOptDlg(HWND) { return 0; }
int ShowChanLockDlg(HWND) { return 0; }
// The size pointers are left unwritten, so a caller may read new values only after a non-zero
// answer. The same holds for the grid and name buffers below.
int ShowResizeDupDlg(HWND, int*, int*) { return 0; }
int ShowRulerDlg(HWND, int) { return -1; }
int ShowGridDlg(HWND, int32_t*) { return 0; }
int ShowClearDlg(HWND) { return -1; }
int ShowNameDlg(HWND, char*, int) { return 0; }
int ShowLayerOptDlg(HWND, CanvData*, int) { return 0; }

// The canvas must not be null and the index is stored without a range check. The repaint is only
// requested here: the picture is drawn when the display window next handles WM_PAINT, without
// erasing the old one first.
void CanvSelectPlane(CanvData* canvas, int planeIndex) {
  canvas->curPlane = planeIndex;
  if (canvas->hDisplay) InvalidateRect(canvas->hDisplay, nullptr, FALSE);
}
void CanvDrawBrushOutline(CanvData*, int, int) {}
int CanvPan(CanvData*, int, int) { return 1; }

void CanvSetZoom(CanvData*, double, int) {}
int CanvTrackBrushOutline() { return 0; }

#endif  // _WIN32
