// The magic wand (20007): a press selects the connected area of similar
// colour around the pressed pixel into the selection mask, replacing the
// selection, or adding to it while Shift is held.
#pragma once

#include <cstdint>

struct CanvData;

// The press: the working shape becomes a wand shape (an empty box) and is
// committed, which runs the fill at the pressed pixel. Returns 1.
int32_t SelWandDown(CanvData* canvas);
// The commit's rasteriser of a wand shape made by a press: the fill at the
// cursor, adding while Shift is held and the canvas has a mask; 0 when the
// fill could not be made, as SelWandFill.
int32_t SelWandRaster(CanvData* canvas);
// The fill from a canvas pixel into the mask; 0 (the mask as it was) when a
// work area cannot be had (the memory message shown) or the seeds
// overflow.
int32_t SelWandFill(CanvData* canvas, int x, int y, int add);
// The wand draws no outline.
void SelWandXor(CanvData* canvas);
// Whether the commit under way comes from a press of the wand (once per
// press): a later rebuild of a wand selection keeps the mask the press
// made.
bool SelWandTakePress();
