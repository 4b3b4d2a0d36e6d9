// Stand-ins until the rest of the selection tools exists: see select.h.
#include "tools/select/select.h"

namespace {
// The circle, wand, wire and bezier rasters share this: it has SelMaskFill fill the canvas's mask
// with 1 and reports 0, so the four give the same result whatever shape was drawn.
int32_t NothingSelected(CanvData* canvas) {
  SelMaskFill(canvas, 1);
  return 0;
}
}  // namespace

void SelAll(CanvData*) {}
void SelInvert(CanvData*) {}
void SelLayerRect(CanvData*) {}
void SelGrow(CanvData*) {}
void SelShrink(CanvData*) {}
void SelSoften(CanvData*, int) {}
int32_t SelBoxToBezie(CanvData*) { return 0; }
int32_t SelLineToBezie(CanvData*) { return 0; }
int32_t SelCircleToBezie(CanvData*) { return 0; }
int32_t SelPolyRClick(CanvData*, int, int) { return 0; }
int32_t SelCircleRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelWandRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelWireRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelBezieRaster(CanvData* canvas) { return NothingSelected(canvas); }
void BezieClear() {}

// Ignores its arguments and reports 0, as DrfWrite does; the canvas stays as it was.
int32_t DrfRead(CanvData*, int) { return 0; }
int32_t DrfWrite(CanvData*, int) { return 0; }
void DrfDelete(CanvData*) {}
