// Stand-ins: see frame_services.h.
#include "frame/frame_services.h"

#ifdef _WIN32
#include "frame/stand_in_proc.h"
#endif

int CanvOnLayerMoved(CanvData*) { return 1; }

#ifdef _WIN32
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
int ShowResizeDupDlg(HWND, int*, int*) { return 0; }
int ShowRulerDlg(HWND, int) { return -1; }
int ShowGridDlg(HWND, int32_t*) { return 0; }
int ShowClearDlg(HWND) { return -1; }
int ShowNameDlg(HWND, char*, int) { return 0; }
int ShowLayerOptDlg(HWND, CanvData*, int) { return 0; }

#endif  // _WIN32
