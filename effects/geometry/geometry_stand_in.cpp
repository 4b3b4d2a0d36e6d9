// Stand-ins until the lens correction exists: see geometry.h.
#include "effects/geometry/geometry.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int LensOpen(c_Lens*, HWND, CanvData*, LensParams*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(LensViewProc)
