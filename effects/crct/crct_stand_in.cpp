// Stand-in until the automatic tone balance exists: see crct.h.
#include "effects/crct/crct.h"

int ToneBalAuto(HWND) { return 0; }
