// The commands that change the selection as a whole: select all, the layer
// rectangle, invert, grow, shrink and soften. Invert, grow, shrink and
// soften leave a mask-only selection (kind 100) whose box is where the
// selected pixels may be.
#pragma once

#include <cstdint>

struct CanvData;

// The whole canvas, or the current layer's rectangle, as the working
// rectangle, not committed: the mask stays absent, which selects the same.
void SelAll(CanvData* canvas);
void SelLayerRect(CanvData* canvas);
// Inverts every mask value (a canvas without a mask gets one first); the
// box becomes the bounds of what is still selected.
void SelInvert(CanvData* canvas);
// Asks an amount n, then n passes of the 3 x 3 minimum (grow: the selected
// value spreads) or maximum (shrink), with progress on the status bar.
// Nothing without a mask or when the amount is cancelled.
void SelGrow(CanvData* canvas);
void SelShrink(CanvData* canvas);
// Mode 1: one pass of the maximum, then of the 3 x 3 mean, so that the soft
// edge stays inside the former border. Mode 0 asks a radius and blurs by
// it. Nothing without a mask.
void SelSoften(CanvData* canvas, int mode);

// How grow, shrink and soften ask their amount: type 0 soften, 1 shrink, 2
// grow; 1..50, or 0 or less when cancelled. The program asks with the
// amount dialog; tests hand in their answer. Returns the previous asker.
typedef int (*SelAmountFn)(int type);
SelAmountFn SelSetAmountAsk(SelAmountFn ask);
