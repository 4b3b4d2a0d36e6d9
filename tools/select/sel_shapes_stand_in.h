// STAND-INS for the shapes whose tools are not written yet: the ellipse, the
// magic wand, the wire, the bezier curves and their draft files. Each selects
// nothing (the mask all 255) and reports that it did not rasterise.
#pragma once

#include <cstdint>

struct CanvData;

int32_t SelCircleRaster(CanvData* canvas);
int32_t SelWandRaster(CanvData* canvas);
int32_t SelWireRaster(CanvData* canvas);
int32_t SelBezieRaster(CanvData* canvas);
// Empties the bezier path of the selection manager.
void BezieClear();
// Deletes the canvas's bezier draft file; there is none yet.
void DrfDelete(CanvData* canvas);
