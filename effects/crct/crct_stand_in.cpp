// Stand-ins until the colour corrections exist: see crct.h.
#include "effects/crct/crct.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int CurveOpen(HWND, CanvData*) { return NotYet(0); }
int BrContOpen(HWND, CanvData*) { return NotYet(0); }
int OndoOpen(HWND, CanvData*) { return NotYet(0); }
int HistgOpen(HWND, CanvData*) { return NotYet(0); }
int ToneBalAuto(HWND) { return 0; }
DWORD WINAPI CurvePreviewThread(LPVOID) { return 0; }

LUMIVO_DEFAULT_WNDPROC(CurveViewProc)
LUMIVO_DEFAULT_WNDPROC(BrContViewProc)
LUMIVO_DEFAULT_WNDPROC(OndoViewProc)
LUMIVO_DEFAULT_WNDPROC(HistgViewProc)
