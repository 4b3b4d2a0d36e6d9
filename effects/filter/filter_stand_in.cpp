// Stand-ins until the filter host and its dialogs exist: see filter.h.
#include "effects/filter/filter.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int SharpOpen(HWND, CanvData*) { return NotYet(0); }
int OoiOpen(HWND, CanvData*) { return NotYet(0); }
int YakiOpen(HWND, CanvData*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(SharpViewProc)
LUMIVO_DEFAULT_WNDPROC(OoiViewProc)
LUMIVO_DEFAULT_WNDPROC(YakiViewProc)
