// The overview window of the overview dialogs and the panel's region
// control.
#include <windows.h>

#include "core/dib/dib.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/overview_model.h"
#include "effects/crct/preview_dlg.h"
#include "tools/input/input.h"

namespace {

// Draws the whole plane with an outline that the user drags, and paints the part under the outline
// at 1:1 in a subclassed static on the panel. Both windows work from one PreviewDlgState: sizing
// the overview window builds the overview, and PreviewRegionShow builds the region images from the
// source copy and the region offset. While the button is down only the offset and the outline
// change; at the release the images are rebuilt and a preview tick is run. A running worker reads
// those images, so it has to end before they are freed.
constexpr char kStateProp[] = "LumivoRegionState";
constexpr char kProcProp[] = "LumivoRegionProc";

// The overview image's top-left corner in the window (it is centred).
POINT OverviewOrigin(HWND window, const c_Vms* overview) {
  RECT rc;
  GetClientRect(window, &rc);
  // The overview is fitted into the client area less 16, which leaves at least 8 pixels on each
  // side: a client width of 304 and an overview 288 wide give x = 8.
  return {(rc.right - overview->width) / 2, (rc.bottom - overview->height) / 2};
}

// The size comes from the region image that exists now, not from the control, so the outline
// matches what the panel shows. With an image missing the frame is 0 by 0.
RegionFrame FrameOf(const PreviewDlgState* s) {
  const c_Vms* region = s->images.preview;
  if (!region || !s->overview || !s->sourceCopy) return {0, 0};
  return PreviewRegionFrame(region->width, region->height, s->overview->width, s->overview->height,
                            s->sourceCopy->width, s->sourceCopy->height);
}

// The region's rectangle, drawn once to show it and once more to take it
// away.
void XorRegion(PreviewDlgState* s, HWND window, HDC dc) {
  // Two calls cancel only while offset, region image and window size are the same in both, so the
  // state must not change between showing and removing.
  if (!s->overview || !s->images.preview) return;
  const POINT o = OverviewOrigin(window, s->overview);
  const RegionFrame f = FrameOf(s);
  const int x = o.x + s->regionX, y = o.y + s->regionY;
  GdiXorRect(dc, x, y, x + f.width, y + f.height);
}

void PaintOverview(PreviewDlgState* s, HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (s->overview) {
    const POINT o = OverviewOrigin(window, s->overview);
    GdiRectFrame(dc, o.x - 1, o.y - 1, o.x + s->overview->width, o.y + s->overview->height, RGB(0, 0, 0));
    g_Dib.Draw(dc, s->overview, o.x, o.y);
    // The image drawn just before has wiped any old outline, so this XOR shows the outline instead
    // of toggling it off.
    XorRegion(s, window, dc);
  }
  EndPaint(window, &ps);
}

void DragRegion(PreviewDlgState* s, HWND window) {
  if (!s->overview || !s->images.preview) return;
  int cx0, cy0;
  g_Input.InputCursor(&cx0, &cy0);
  // Each new position is start offset plus total cursor travel. A cursor that overshoots the edge
  // and comes back therefore finds the rectangle at the same point under it, although the offset
  // was clamped meanwhile.
  const int rx0 = s->regionX, ry0 = s->regionY;
  const RegionFrame f = FrameOf(s);
  int lastX = cx0, lastY = cy0;
  HDC dc = GetDC(window);
  while (g_Input.InputLButton()) {
    int cx, cy;
    g_Input.InputCursor(&cx, &cy);
    if (cx == lastX && cy == lastY) continue;
    lastX = cx;
    lastY = cy;
    // Removes the outline at the old offset; this must come before the offset changes, and the
    // second call draws it at the new one.
    XorRegion(s, window, dc);
    s->regionX = rx0 + (cx - cx0);
    s->regionY = ry0 + (cy - cy0);
    PreviewRegionClamp(&s->regionX, &s->regionY, f, s->overview->width, s->overview->height);
    XorRegion(s, window, dc);
  }
  ReleaseDC(window, dc);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  // The worker reads the region source: it ends before the region goes.
  PreviewWaitWorker(s);
  // Leaves images.preview null, which is the condition on which PreviewRegionShow builds a new
  // region.
  PreviewFree(&s->images);
  PreviewRegionShow(s);
  s->pending = 1;
  // Sent rather than left to the timer, so the tick finds pending set and starts the correction
  // without the 200 ms delay.
  if (s->panel) SendMessageA(s->panel, WM_TIMER, 0, 0);
}

LRESULT CALLBACK RegionProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = static_cast<PreviewDlgState*>(GetPropA(control, kStateProp));
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(control, kProcProp));
  switch (message) {
    // Claims the erase as done; WM_PAINT covers the whole client area itself, which avoids a flash
    // of background.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(control, &ps);
      RECT rc;
      GetClientRect(control, &rc);
      const c_Vms* region = s ? s->images.preview : nullptr;
      const int w = region ? region->width : 0, h = region ? region->height : 0;
      // What the region does not cover shows the panel's face.
      const COLORREF face = RGB(185, 208, 222);
      // The two fills form an L around the image: a control of 270 by 257 with a region of 200 by
      // 100 gets columns 200 to 269 in full height, then rows 100 to 256 below the image. Without
      // a region the first fill covers everything.
      GdiFillRect(dc, w, 0, rc.right, rc.bottom, face);
      GdiFillRect(dc, 0, h, w, rc.bottom, face);
      if (region) g_Dib.Draw(dc, s->images.preview, 0, 0);
      EndPaint(control, &ps);
      return 0;
    }
    // The previous procedure was read into a local above, so this last message still reaches it
    // after the properties are gone.
    case WM_NCDESTROY:
      RemovePropA(control, kStateProp);
      RemovePropA(control, kProcProp);
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      break;
    default: break;
  }
  return previous ? CallWindowProcA(previous, control, message, wParam, lParam)
                  : DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

LRESULT PreviewOverviewProc(PreviewDlgState* s, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (s && s->canvas) {
        g_Vms.VmsFree(&s->overview);
        s->overview = PreviewOverviewBuild(s->canvas, s->planeIndex, LOWORD(lParam) - 16, HIWORD(lParam) - 16);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_PAINT:
      // DefWindowProc then validates the window; returning without that would bring WM_PAINT back
      // again and again.
      if (!s) break;
      PaintOverview(s, window);
      return 0;
    case WM_LBUTTONDOWN:
      if (s && s->canvas) DragRegion(s, window);
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void PreviewRegionControl(PreviewDlgState* s, HWND panel, int id) {
  HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_SIMPLE, 0, 0, 0, 0, panel,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (!control) return;
  s->regionView = control;
  // Both properties are in place before the procedure is swapped, because RegionProc looks them up
  // on every message.
  SetPropA(control, kStateProp, s);
  SetPropA(control, kProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrA(control, GWLP_WNDPROC)));
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RegionProc));
}

void PreviewRegionShow(PreviewDlgState* s) {
  // An existing region is kept, so an ordinary repaint does not replace a corrected image with the
  // uncorrected one.
  if (!s->images.preview && s->overview && s->regionView) {
    RECT rc;
    GetClientRect(s->regionView, &rc);
    PreviewRegionBuild(s->canvas, s->planeIndex, s->sourceCopy, s->regionX, s->regionY, s->overview->width,
                       s->overview->height, rc.right, rc.bottom, &s->images);
    // The outline's size depends on the region just built, so the overview is repainted too.
    if (s->view) InvalidateRect(s->view, nullptr, FALSE);
  }
  if (s->regionView) InvalidateRect(s->regionView, nullptr, FALSE);
}
