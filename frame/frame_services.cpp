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

int ShowNewImageDlg(HWND) { return 0; }
int ShowAboutDlg(HWND) { return 0; }
int ShowDispOptDlg(HWND) { return 0; }
int ShowChanLockDlg(HWND) { return 0; }

void CanvSetZoom(CanvData*, double, int) {}
int CanvTrackBrushOutline() { return 0; }

int ShowResizeDupDlg(HWND, int*, int*) { return 0; }
#endif  // _WIN32
