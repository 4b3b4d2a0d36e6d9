// Stand-ins until the brush tips exist: see tip.h.
#include "tools/tip/tip.h"

void PenTipBuild(int, int) {}
void PenTipFree() {}
int32_t PenTipSize() { return 2; }  // the smallest tip, 2 by 2
