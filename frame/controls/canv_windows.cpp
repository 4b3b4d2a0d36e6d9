/*
 * Finds the open canvas windows afresh at each call by walking the MDI client's children, so this
 * code holds no list of canvases to keep in step. The walk hands each canvas to a small function
 * that counts, tests, marks or repaints it. Calls that need the document read its record from the
 * window data and allow for a null one. The calls about the active canvas ask the MDI client
 * instead.
 */
#include "frame/controls/canv_windows.h"

#include "core/doc/canv_edit.h"
#include "core/model/canv_data.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"

namespace {

// Calls visit(window) for every canvas window: the children of the MDI
// client without an owner.
template <typename Visit>
void ForEachCanvas(Visit visit) {
  if (!g_hMdiClient) return;
  struct Walk {
    Visit* visit;
    static BOOL CALLBACK Step(HWND window, LPARAM param) {
      // EnumChildWindows also descends into the children of children, so the parent test is what
      // keeps windows inside a canvas out of the walk.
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

CanvData* CanvOfOpenWindow(HWND window) {
  if (!window || !g_hMdiClient || !IsWindow(window)) return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return nullptr;
  char name[16] = "";
  // A longer class name is cut to 15 characters, so it cannot equal the 9 of CanvClass.
  if (!GetClassNameA(window, name, sizeof(name)) || lstrcmpA(name, "CanvClass") != 0) return nullptr;
  CanvData* found = nullptr;
  ForEachCanvas([&](HWND canvas) {
    // The window data is read only here, once the walk has met the very same handle.
    if (canvas == window) found = CanvasOf(canvas);
  });
  return found;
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
  // A client of 800 by 600 posts 1600 by 1200, then 800 by 600. The window itself keeps its size,
  // and both messages wait in the queue until the caller's thread fetches messages.
  PostMessageA(window, WM_SIZE, type, MAKELPARAM(2 * client.right, 2 * client.bottom));
  PostMessageA(window, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
}
