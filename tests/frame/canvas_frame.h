// The main frame of the canvas window tests: an MDI frame with the
// program's two menus and the canvas window classes, and white canvases made
// through the new-canvas request.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "core/doc/canv_undo.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/new_canv.h"
#include "frame/canvas/ruler_wnd.h"
#include "frame/controls/frame_windows.h"

namespace canvtest {

// Gives a test a live MDI frame in which it can open canvases and read or set single pixels. A
// CanvasFrame has to be alive first, and one at a time, because it keeps its windows and menus in
// globals; FrameProc and ActiveChild reach the MDI client through g_hMdiClient. NewBlankCanvas
// then fills the global request and returns a window, RecordOf turns that window into its canvas
// record, and PixelOf and PutPixel work on the image at planes[0][0] of the record.
inline LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, g_hMdiClient, message, wParam, lParam);
}

inline void Register(const char* name, WNDPROC proc) {
  WNDCLASSA c = {};
  c.lpfnWndProc = proc;
  // Room for one pointer per window at offset 0, the slot that RecordOf and the destructor read.
  c.cbWndExtra = sizeof(void*);
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.lpszClassName = name;
  RegisterClassA(&c);
}

// The main frame with the program's two menus and the canvas window classes.
class CanvasFrame {
 public:
  CanvasFrame() {
    // Window classes outlast the frame that registered them, so later frames in the same process
    // skip the registration.
    static bool registered = false;
    if (!registered) {
      Register("CanvWinTestFrame", FrameProc);
      Register("CanvClass", CanvClassProc);
      Register("CanvWndClass", CanvWndClassProc);
      Register("CanvWndDispClass", CanvWndDispClassProc);
      Register("hGageClass", hGageProc);
      Register("vGageClass", vGageProc);
      registered = true;
    }
    AppHistoryLockCreate();
    HINSTANCE module = GetModuleHandleA(nullptr);
    g_AppState.menuInit = LoadMenuA(module, "mqMenuInit");
    g_AppState.menuChild = LoadMenuA(module, "mqMenuChild");
    g_AppState.menuInitFile = GetSubMenu(g_AppState.menuInit, 0);
    // Positions count from zero, so this is the sixth entry of the bar.
    g_AppState.menuChildWindow = GetSubMenu(g_AppState.menuChild, 5);
    g_AppState.appActive = 1;
    g_hFrameWnd = CreateWindowExA(0, "CanvWinTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, g_AppState.menuInit, module, nullptr);
    // The client appends its list of open children to this menu and numbers the children from 100
    // upwards.
    CLIENTCREATESTRUCT create = {g_AppState.menuInitFile, 100};
    g_hMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 540,
                                   g_hFrameWnd, reinterpret_cast<HMENU>(1), module, &create);
  }
  ~CanvasFrame() {
    // The canvases go first, so that no record outlives its window.
    while (HWND w = GetWindow(g_hMdiClient, GW_CHILD)) {
      // Extra window bytes start as zero, so a child whose slot was never set is passed over here.
      if (CanvData* canvas = reinterpret_cast<CanvData*>(GetWindowLongPtrA(w, 0))) canvas->modified = 0;
      // The destroyed child leaves the client's list, so asking for the first child again moves
      // the loop on until none is left.
      SendMessageA(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    }
    // DestroyWindow also destroys a menu still attached to the window; detaching it first leaves
    // each menu to be destroyed once, below.
    SetMenu(g_hFrameWnd, nullptr);
    DestroyWindow(g_hFrameWnd);
    DestroyMenu(g_AppState.menuInit);
    DestroyMenu(g_AppState.menuChild);
    g_hFrameWnd = g_hMdiClient = nullptr;
  }
  // A copy would tear down the same global windows and menus a second time.
  CanvasFrame(const CanvasFrame&) = delete;
  CanvasFrame& operator=(const CanvasFrame&) = delete;
};

inline CanvData* RecordOf(HWND window) { return reinterpret_cast<CanvData*>(GetWindowLongPtrA(window, 0)); }

inline HWND ActiveChild() { return reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)); }

// A white canvas of the size through the new-canvas request.
inline HWND NewBlankCanvas(int width, int height, const char* path = nullptr) {
  // The request is shared by all calls, so it is cleared before the fields of this canvas go in.
  NewCanvReqClear(&g_NewCanvReq);
  g_NewCanvReq.layerCount = 1;
  g_NewCanvReq.kind = kNewCanvBlank;
  g_NewCanvReq.width[0] = width;
  g_NewCanvReq.height[0] = height;
  g_NewCanvReq.bits[0] = 24;
  g_NewCanvReq.planes[0] = 1;
  g_NewCanvReq.resolution = 72;
  HWND window = CanvCreateWindow();
  if (window && path) std::strcpy(RecordOf(window)->path, path);
  return window;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline Rgb PixelOf(CanvData* canvas, int x, int y) {
  // No real channel is negative, so a read that stores nothing cannot pass for a colour.
  Rgb p = {-1, -1, -1};
  g_Vms.VmsGetPixelRGB(canvas->planes[0][0].image, x, y, &p.r, &p.g, &p.b);
  return p;
}

inline void PutPixel(CanvData* canvas, int x, int y, Rgb p) {
  const uint8_t bgra[4] = {static_cast<uint8_t>(p.b), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.r), 0};
  // First and last column are both x, which makes the row one pixel long; its bytes go blue,
  // green, red, then 0.
  g_Vms.VmsWriteRow(canvas->planes[0][0].image, y, x, x, bgra);
}

}  // namespace canvtest
