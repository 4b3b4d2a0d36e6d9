// STAND-INS; see the header.
#include "tools/select/sel_shapes_stand_in.h"

#include "tools/select/sel_mask.h"

namespace {
// Shared body of the four rasterisers: it overwrites the whole mask, leaves the shape's box alone
// and returns 0, which reads as no area made.
int32_t NothingSelected(CanvData* canvas) {
  SelMaskFill(canvas, 1);
  return 0;
}
}  // namespace

int32_t SelCircleRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelWandRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelWireRaster(CanvData* canvas) { return NothingSelected(canvas); }
int32_t SelBezieRaster(CanvData* canvas) { return NothingSelected(canvas); }
void BezieClear() {}
void DrfDelete(CanvData*) {}
