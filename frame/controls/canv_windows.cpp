// The edit helpers that walk the canvas windows or talk to the status bar,
// the rulers and the selection tools.
#include <windows.h>

#include <algorithm>

#include "core/dib/dib.h"
#include "core/doc/canv_edit.h"
#include "core/doc/view_coords.h"
#include "core/plat/plat.h"
#include "frame/app_state.h"
#include "frame/canv_data.h"
#include "frame/dlg_util.h"
#include "app/status_bar.h"
#include "frame/frame_services.h"
#include "frame/frame_windows.h"
#include "frame/ruler_wnd.h"
#include "tools/tool_placeholders.h"

namespace {

CanvData* CanvasOf(HWND window) { return reinterpret_cast<CanvData*>(GetWindowLongPtrA(window, 0)); }

// Calls visit(window) for every canvas window: the children of the MDI
// client without an owner.
template <typename Visit>
void ForEachCanvas(Visit visit) {
  if (!g_hMdiClient) return;
  struct Walk {
    Visit* visit;
    static BOOL CALLBACK Step(HWND window, LPARAM param) {
      if (!GetWindow(window, GW_OWNER) && GetParent(window) == g_hMdiClient) (*reinterpret_cast<Walk*>(param)->visit)(window);
      return TRUE;
    }
  } walk{&visit};
  EnumChildWindows(g_hMdiClient, Walk::Step, reinterpret_cast<LPARAM>(&walk));
}

HWND ActiveChild() {
  return g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

}  // namespace

CanvData* CanvGetActive() {
  HWND active = ActiveChild();
  CanvData* canvas = active ? CanvasOf(active) : nullptr;
  return canvas && !canvas->closing ? canvas : nullptr;
}

void CanvRedrawAll() {
  ForEachCanvas([](HWND window) { RefreshWindow(window); });
}

int CanvAnyIconic() {
  int any = 0;
  ForEachCanvas([&](HWND window) { any |= IsIconic(window) ? 1 : 0; });
  return any;
}

int CanvCount() {
  int count = 0;
  ForEachCanvas([&](HWND) { ++count; });
  return count;
}

int CanvIsPathOpen(const char* path) {
  int found = 0;
  ForEachCanvas([&](HWND window) {
    const CanvData* canvas = CanvasOf(window);
    if (canvas && CanvHasPath(canvas, path)) found = 1;
  });
  return found;
}

void CanvMarkSelDirtyAll() {
  ForEachCanvas([](HWND window) {
    if (CanvData* canvas = CanvasOf(window)) canvas->selMaskStale = 1;
  });
}

void CanvFocusActive() {
  if (HWND active = ActiveChild()) SetFocus(active);
}

void CanvForceRelayout(HWND window) {
  RECT client;
  if (!GetClientRect(window, &client)) return;
  const WPARAM type = IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  PostMessageA(window, WM_SIZE, type, MAKELPARAM(2 * client.right, 2 * client.bottom));
  PostMessageA(window, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
}

void CanvShowCursorPos(CanvData* canvas, int x, int y) {
  x = std::clamp(x, 0, std::max(canvas->width - 1, 0));
  y = std::clamp(y, 0, std::max(canvas->height - 1, 0));
  StatusSetCoords(canvas, x, y);
  if (canvas->rulerMode <= 0) return;
  if (canvas->hRulerH)
    SendMessageA(canvas->hRulerH, kRulerMarkMsg, 0, CanvImageToViewX(canvas, x) - canvas->hScrollPos);
  if (canvas->hRulerV)
    SendMessageA(canvas->hRulerV, kRulerMarkMsg, 0, CanvImageToViewY(canvas, y) - canvas->vScrollPos);
}

void CanvUpdateSelMask(CanvData* canvas) {
  if (!canvas->selMaskStale) return;
  PlatWaitCursor wait;
  SelCommit(canvas, 0);
  const int n = g_AppState.featherAmount;
  if (n > 0 && canvas->selMask) {
    const SelShape& sel = canvas->selShapes[kSelCommitted];
    g_Dib.MaskFeather(canvas->selMask, n, sel.left, sel.top, sel.right, sel.bottom);
    for (int k = 0; k < n; ++k) g_Dib.MaskMax3x3(canvas->selMask);
  }
  canvas->selMaskStale = 0;
}
