// Blending one layer's pixels over what lies below them, by the layer's mode
// and per-pixel weight: below := MulTable[below][255 - w] + MulTable[F][w]
// per channel (blue, green, red), F being the mode's colour of the layer
// pixel L over the pixel A below. The fourth byte of the pixel below is kept.
#pragma once

#include <cstdint>

// n pixels of 4 bytes; weightOf[a] is the weight of alpha a at the layer's
// transparency. Any mode outside 0..9 blends as BlendNormal.
void BlendByMode(int mode, uint8_t* below, const uint8_t* layer, const uint8_t* alpha, int n,
                 const uint8_t* weightOf);
