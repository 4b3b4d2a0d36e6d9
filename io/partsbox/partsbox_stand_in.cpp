// Stand-ins until the parts box exists: nothing is shown or chosen.
#include "io/partsbox/partsbox.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int PartsBoxShow(HWND, const char*, char*, const char*, const char*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(PartsBoxBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(PartsCellWndProc)
