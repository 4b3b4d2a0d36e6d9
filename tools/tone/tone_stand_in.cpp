// Stand-ins until the gradation dialog exists: see tone.h.
#include "tools/tone/tone.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int32_t ToneDlg(HWND) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(ToneSelBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(ToneSelWndProc)
