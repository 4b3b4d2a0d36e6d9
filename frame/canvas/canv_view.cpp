#include "frame/canvas/canv_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/doc/canv_edit.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_text.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/win/gdi_draw.h"
#include "frame/bars/status_bar.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/canvas/canv_cmd_rules.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_view_calc.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

constexpr UINT kColorRefreshMsg = WM_USER + 9;

bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The cursor in the display window's client (view) coordinates.
POINT CursorInView(const CanvData* canvas) {
  POINT at = {0, 0};
  GetCursorPos(&at);
  ScreenToClient(canvas->hDisplay, &at);
  return at;
}

// The cursor over the part of the display window that the container shows;
// the rest of the window, scrolled out of sight, does not count.
bool CursorOverPicture(const CanvData* canvas, POINT cursor) {
  RECT display, shown, visible;
  if (!canvas->hDisplay || !canvas->hScroll) return false;
  if (!GetWindowRect(canvas->hDisplay, &display) || !GetClientRect(canvas->hScroll, &shown)) return false;
  MapWindowPoints(canvas->hScroll, nullptr, reinterpret_cast<POINT*>(&shown), 2);
  return IntersectRect(&visible, &display, &shown) && PtInRect(&visible, cursor);
}

void RepaintDisplay(CanvData* canvas) {
  if (canvas->hDisplay) InvalidateRect(canvas->hDisplay, nullptr, FALSE);
}

void RepaintToolButton(int command) {
  if (HWND button = ToolBarButtonOf(command)) InvalidateRect(button, nullptr, TRUE);
}

// Image x | y << 16, each as a signed 16-bit value.
intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
}

// The dashed frame of a layer between its image corners, in NOT-XOR mode.
void XorLayerFrame(CanvData* canvas, int x0, int y0, int w, int h) {
  HDC dc = GetDC(canvas->hDisplay);
  if (!dc) return;
  GdiXorStyleRect(dc, CanvImageToViewX(canvas, x0), CanvImageToViewY(canvas, y0),
                  CanvImageToViewX(canvas, x0 + w - 1), CanvImageToViewY(canvas, y0 + h - 1), PS_DASH);
  ReleaseDC(canvas->hDisplay, dc);
}

// A pass of a drag loop that found nothing to do waits a moment for the
// mouse, instead of asking again at once and holding a processor.
constexpr uint32_t kIdleWaitMs = 10;
void IdleUntilInput() { g_Input.Wait(kIdleWaitMs); }

// Drags the layer while the left button is down; the new position, or the
// old one when the cursor came back to it.
POINT DragLayer(CanvData* canvas, const PlaneData& colour, int dx, int dy) {
  POINT at = {colour.x, colour.y};
  POINT previous = {0, 0};
  bool moved = false;
  XorLayerFrame(canvas, at.x, at.y, colour.width, colour.height);
  while (g_Input.InputLButton()) {
    POINT p;
    CanvCursorToImage(canvas, &p, dx, dy);
    if (moved && p.x == previous.x && p.y == previous.y) {
      IdleUntilInput();
      continue;
    }
    moved = true;
    previous = p;
    XorLayerFrame(canvas, at.x, at.y, colour.width, colour.height);
    at.x = p.x - dx;
    at.y = p.y - dy;
    StatusMsg(kStatusToBar, kStatusRectStart, PackPoint(at.x, at.y));
    StatusMsg(kStatusToBar, kStatusRectEnd, PackPoint(at.x + colour.width - 1, at.y + colour.height - 1));
    XorLayerFrame(canvas, at.x, at.y, colour.width, colour.height);
  }
  XorLayerFrame(canvas, at.x, at.y, colour.width, colour.height);
  return at;
}

bool PanGoesOn(int mode) {
  switch (mode) {
    case 0: return g_Input.InputLButton() != 0;
    case 1: return g_Input.InputMButton() != 0;
    case 2: return g_Input.InputRButton() != 0;
    default: g_Input.InputPump(); return KeyHeld(VK_SPACE);
  }
}

}  // namespace

void CanvCursorToImage(CanvData* canvas, POINT* point, int offsetX, int offsetY) {
  const POINT v = CursorInView(canvas);
  int x = CanvViewToImageX(canvas, v.x);
  int y = CanvViewToImageY(canvas, v.y);
  CanvSnapPoint(canvas, &x, &y, offsetX, offsetY);
  point->x = x;
  point->y = y;
}

void CanvSetZoom(HWND window, CanvData* canvas, double zoom) {
  if (!canvas || !(zoom > 0.0) || !std::isfinite(zoom)) return;
  // The view is drawn at 10 to 1000 per cent only: a zoom from elsewhere
  // (a plug-in, the bar's field) is held there.
  zoom = std::min(kCanvZoomMax, std::max(kCanvZoomMin, zoom));
  // The image point that stays in place.
  POINT kept;
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  if (CursorOverPicture(canvas, cursor)) {
    CanvCursorToImage(canvas, &kept, 0, 0);
  } else {
    kept.x = CanvViewToImageX(canvas, canvas->hScrollPos + canvas->clientWidth / 2);
    kept.y = CanvViewToImageY(canvas, canvas->vScrollPos + canvas->clientHeight / 2);
  }
  canvas->hScrollPos = 0;
  canvas->vScrollPos = 0;
  canvas->zoom = zoom;
  CanvBuildZoomMaps(canvas);
  const int h = std::max(0, CanvImageToViewX(canvas, kept.x) - canvas->clientWidth / 2);
  const int v = std::max(0, CanvImageToViewY(canvas, kept.y) - canvas->clientHeight / 2);
  if (window && canvas->hScroll) {
    // The container is laid out once at its own size with the new
    // positions: the layout clamps them into the new range, sets the scroll
    // bars and puts the display window, at its new size, where they show
    // it, so the picture is painted once, at the new zoom.
    canvas->hScrollPos = h;
    canvas->vScrollPos = v;
    RECT client;
    GetClientRect(canvas->hScroll, &client);
    SendMessageA(canvas->hScroll, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (canvas->rulerMode != 0) {
      if (canvas->hRulerH) InvalidateRect(canvas->hRulerH, nullptr, TRUE);
      if (canvas->hRulerV) InvalidateRect(canvas->hRulerV, nullptr, TRUE);
    }
  } else {
    CanvScrollTo(canvas, SB_HORZ, h);
    CanvScrollTo(canvas, SB_VERT, v);
  }
  StatusSetZoom(window, canvas);
  CanvSetTitle(canvas);
  RepaintToolButton(CMD_VIEW_ZOOM_IN);
  RepaintToolButton(CMD_VIEW_ZOOM_OUT);
}

void CanvSelectPlane(CanvData* canvas, int planeIndex) {
  if (!canvas || !PlaneIndexValid(planeIndex)) return;
  canvas->curPlane = planeIndex;
  if (g_hColorPanel) {
    SendMessageA(g_hColorPanel, kColorRefreshMsg, 0, 0);
    SendMessageA(g_hColorPanel, kColorRefreshMsg, 0, 0);
  }
  RepaintDisplay(canvas);
  CanvSetTitle(canvas);
  CanvDrawBrushOutline(canvas, kOutlineForget, kOutlineForget);
}

int CanvPickLayer(CanvData* canvas, int button) {
  if (!canvas || !canvas->hDisplay) return 0;
  const POINT v = CursorInView(canvas);
  const int x = CanvViewToImageX(canvas, v.x);
  const int y = CanvViewToImageY(canvas, v.y);
  CanvSetModified(canvas);
  // The right button has no menu of layer parts to offer.
  if (button != 0) return 1;
  const int layer = KeyHeld(VK_SHIFT) ? canvas->curPlane / kPlanesPerLayer : CanvLayerAt(canvas, x, y);
  if (layer == 0) {
    CanvSelectPlane(canvas, 0);
    return 0;
  }
  const PlaneData& colour = canvas->planes[layer][0];
  const int dx = x - colour.x, dy = y - colour.y;
  if (dx < 0 || dy < 0 || dx > colour.width || dy > colour.height) return 0;
  const POINT at = DragLayer(canvas, colour, dx, dy);
  if (at.x == colour.x && at.y == colour.y) {
    CanvSelectPlane(canvas, layer * kPlanesPerLayer);
  } else {
    const int nx = CanvClampLayerPos(at.x, canvas->width);
    const int ny = CanvClampLayerPos(at.y, canvas->height);
    for (PlaneData& plane : canvas->planes[layer]) {
      plane.x = nx;
      plane.y = ny;
    }
  }
  RepaintDisplay(canvas);
  StatusMsg(kStatusToBar, kStatusDone, 0);
  return 1;
}

int CanvPan(CanvData* canvas, int, int mode) {
  if (!canvas || !canvas->hDisplay) return 1;
  POINT anchor;
  GetCursorPos(&anchor);
  HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), "hand");
  HCURSOR previous = hand ? SetCursor(hand) : GetCursor();
  ShowCursor(TRUE);
  while (PanGoesOn(mode)) {
    POINT at;
    GetCursorPos(&at);
    if (mode == 3 && !g_Input.InputLButton()) {
      anchor = at;
      IdleUntilInput();
      continue;
    }
    if (at.x == anchor.x && at.y == anchor.y) {
      IdleUntilInput();
      continue;
    }
    if (at.x != anchor.x) {
      CanvScrollTo(canvas, SB_HORZ, canvas->hScrollPos + anchor.x - at.x);
      UpdateWindow(canvas->hDisplay);
    }
    if (at.y != anchor.y) {
      CanvScrollTo(canvas, SB_VERT, canvas->vScrollPos + anchor.y - at.y);
      UpdateWindow(canvas->hDisplay);
    }
    anchor = at;
  }
  ShowCursor(FALSE);
  SetCursor(previous);
  return 1;
}

int CanvDragZoom(CanvData* canvas, int) {
  if (!canvas) return 1;
  POINT at;
  GetCursorPos(&at);
  int anchor = at.x;
  while (g_Input.InputRButton()) {
    GetCursorPos(&at);
    const int step = CanvDragZoomStep(anchor, at.x);
    if (step == 0) {
      IdleUntilInput();
      continue;
    }
    HWND active = g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (active) SendMessageA(active, WM_COMMAND, step > 0 ? CMD_VIEW_ZOOM_IN : CMD_VIEW_ZOOM_OUT, 0);
    anchor = at.x;
    if (canvas->hDisplay) UpdateWindow(canvas->hDisplay);
  }
  return 1;
}
