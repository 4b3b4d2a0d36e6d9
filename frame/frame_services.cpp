// Stand-ins: see frame_services.h.
#include "frame/frame_services.h"

#ifdef _WIN32
#include "frame/canv_data.h"
#include "frame/frame_windows.h"
#include "frame/stand_in_proc.h"
#endif

HWND ToolBarFindCommand(int) { return nullptr; }

int CanvOnLayerMoved(CanvData*) { return 1; }

#ifdef _WIN32
LRESULT CALLBACK CanvClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcA(window, message, wParam, lParam);
}
LUMIVO_DEFAULT_WNDPROC(CanvWndClassProc)
LUMIVO_DEFAULT_WNDPROC(CanvWndDispClassProc)
LUMIVO_DEFAULT_WNDPROC(ToolBarProc)
LUMIVO_DEFAULT_WNDPROC(ToolBarIconProc)
LUMIVO_DEFAULT_WNDPROC(ToolBarProc2)
LUMIVO_DEFAULT_WNDPROC(ToolBarIconProc2)
LUMIVO_DEFAULT_WNDPROC(PenIconProc)
LUMIVO_DEFAULT_WNDPROC(ToolBarProc3)
LUMIVO_DEFAULT_WNDPROC(hGageProc)
LUMIVO_DEFAULT_WNDPROC(vGageProc)
LUMIVO_DEFAULT_WNDPROC(ToolTipProc)
LUMIVO_DEFAULT_WNDPROC(PalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexPalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexSelBaseProc)
LUMIVO_DEFAULT_WNDPROC(TexResizeViewProc)

INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void ScrRowInit(HWND) {}
void ScrRowExit() {}

int ShowNewImageDlg(HWND) { return 0; }
int ShowAboutDlg(HWND) { return 0; }
int ShowDispOptDlg(HWND) { return 0; }
int ShowChanLockDlg(HWND) { return 0; }

void CanvSetZoom(CanvData*, double, int) {}
int CanvTrackBrushOutline() { return 0; }

namespace {

bool IsCanvasWindow(HWND window) {
  return window && !GetWindow(window, GW_OWNER) && GetParent(window) == g_hMdiClient;
}

template <typename Visit>
void ForEachCanvas(Visit visit) {
  if (!g_hMdiClient) return;
  for (HWND w = GetWindow(g_hMdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsCanvasWindow(w)) visit(w);
}

}  // namespace

CanvData* CanvGetActive() {
  if (!g_hMdiClient) return nullptr;
  HWND active = reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0));
  if (!active) return nullptr;
  CanvData* canvas = reinterpret_cast<CanvData*>(GetWindowLongPtrA(active, 0));
  return canvas && !canvas->closing ? canvas : nullptr;
}

int CanvCount() {
  int count = 0;
  ForEachCanvas([&](HWND) { ++count; });
  return count;
}

int CanvAnyIconic() {
  int any = 0;
  ForEachCanvas([&](HWND w) { any |= IsIconic(w) ? 1 : 0; });
  return any;
}

NewCanvReq g_NewCanvReq;
int NewCanvFromFile(HWND, const char*) { return 0; }
int NewCanvFromMerge(HWND) { return 0; }
int NewCanvFromCrop(HWND) { return 0; }
int NewCanvFromClipboard(HWND) { return 0; }
int NewCanvFromScanner(HWND, HGLOBAL) { return 0; }
int NewCanvFromResize(HWND) { return 0; }
int NewCanvFromDuplicate() { return 0; }
int NewCanvFromResizedDup(HWND) { return 0; }
int NewCanvFromRotation(HWND) { return 0; }
HWND CanvCreateWindow() { return nullptr; }
#endif  // _WIN32
