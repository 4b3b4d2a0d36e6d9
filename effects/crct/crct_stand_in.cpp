// Stand-ins until the colour temperature exists: see crct.h.
#include "effects/crct/crct.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int OndoOpen(HWND, CanvData*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(OndoViewProc)
