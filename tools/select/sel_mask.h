// The selection mask of a canvas: an 8-bit paged image of the canvas's size
// (0 selected, 255 outside, values between weigh a change by 255 minus the
// value) or no mask at all, which selects everything. Each call works on
// row buffers of its own.
#pragma once

#include <cstdint>

#include "core/model/sel_mask_row.h"

struct CanvData;

// With force 0 and a mask present, nothing; otherwise a new mask of the
// canvas's size with every pixel selected. No mask when the image core
// refuses one (everything is selected then).
void SelMaskAlloc(CanvData* canvas, int force);
// Frees the mask and the unfeathered copy of a mask-only selection.
void SelMaskFree(CanvData* canvas);
// Every value 255 when outside is non-zero, else 0; nothing without a mask.
void SelMaskFill(CanvData* canvas, int outside);
// Writes a span x0..x1 of row y; nothing without a mask. Returns 1.
int32_t SelMaskWriteRow(CanvData* canvas, int y, int x0, int x1, const uint8_t* buffer);
// One value, 0 outside the mask or without one.
int32_t SelMaskGetPixel(CanvData* canvas, int x, int y, int* value);
int32_t SelMaskSetPixel(CanvData* canvas, int x, int y, int value);
// The box of every value other than 255, inside the canvas. Returns 1 with
// the box; 0 when nothing is selected, the box then (0, 0, -1, -1), empty
// for every loop over it. Without a mask everything is selected.
int32_t SelMaskBounds(CanvData* canvas, int* left, int* top, int* right, int* bottom);
