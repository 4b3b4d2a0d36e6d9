// Stand-ins until the corrections of the whole canvas exist: see canvas.h.
#include "effects/canvas/canvas.h"

#include "frame/controls/not_yet.h"

int CanvResizeOpen(CanvData*) { return NotYet(0); }
int SelClearAlpha(CanvData*) { return 0; }
int CanvFlipH(CanvData*) { return 0; }
int CanvFlipV(CanvData*) { return 0; }
int ChCopyRun(HWND) { return 0; }
