// Stand-ins until the keystone, lens and compositing dialogs exist: see
// geometry.h.
#include "effects/geometry/geometry.h"

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int MixOpen(HWND, CanvData*) { return NotYet(0); }
void MixPreviewPaint(HWND, HDC) {}
int LensOpen(c_Lens*, HWND, CanvData*, LensParams*) { return NotYet(0); }

LUMIVO_DEFAULT_WNDPROC(LensViewProc)
LUMIVO_DEFAULT_WNDPROC(MixViewProc)
