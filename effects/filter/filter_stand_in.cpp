// Stand-ins until the effect and camera-effect dialogs exist: see filter.h.
#include "effects/filter/filter.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int EffectOpen(HWND, CanvData*) { return NotYet(0); }
int CameraOpen(HWND, CanvData*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(EffectViewProc)
LUMIVO_DEFAULT_WNDPROC(CameraViewProc)
