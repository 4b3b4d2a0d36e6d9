// Stand-ins until the gradation pattern selector exists: see tone.h.
#include "tools/tone/tone.h"

#include "frame/controls/stand_in_proc.h"

LUMIVO_DEFAULT_WNDPROC(ToneSelBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(ToneSelWndProc)
