// Stand-ins until the pen presets exist: see preset.h.
#include "tools/preset/preset.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int32_t PenEditDlg(HWND, int) { return NotYet(0); }

const char SelPenBaseClass[] = "SelPenBaseClass";
LUMIVO_DEFAULT_WNDPROC(SelPenBaseProc)
LUMIVO_DEFAULT_WNDPROC(SelPenPenWndProc)
