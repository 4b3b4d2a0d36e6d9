// Stand-ins until the compositing dialog exists: see geometry.h.
#include "effects/geometry/geometry.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int MixOpen(HWND, CanvData*) { return NotYet(0); }
void MixPreviewPaint(HWND, HDC) {}

LUMIVO_DEFAULT_WNDPROC(MixViewProc)
