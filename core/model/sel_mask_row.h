// Reading the canvas's selection mask, which the image core's compositor
// needs as well as the tools.
#pragma once

#include <cstdint>

struct CanvData;

// Fills x1 - x0 + 1 bytes with the selection mask's values of row y (0
// selected, 255 outside); 0 where the canvas has no mask, and for the pixels
// of the span that lie outside the canvas. Returns 1.
int32_t SelMaskReadRow(CanvData* canvas, int y, int x0, int x1, uint8_t* buffer);
