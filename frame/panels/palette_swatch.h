// The 56 swatches of the colour panel's palette, read from and stored into
// the bytes of pal.env (PaletteData): swatch k is 48 bytes at 48 * k, its
// first three little-endian ints red, green and blue, the rest carried
// unchanged. The load already holds every channel to 0..255 (EnvLoad); a
// swatch's colour is held to that range again where it is read, so that a
// block that did not come through the load still gives colours in range.
#pragma once

#include "frame/settings/settings_env.h"

constexpr int kSwatchCount = 56;
constexpr int kSwatchBytes = 48;
constexpr int kSwatchColumns = 8, kSwatchRows = 7;

struct SwatchColor {
  int r, g, b;
};

// The colour of swatch k (0..55), each channel held to 0..255; black for a
// k outside the palette.
SwatchColor PalSwatchColor(const PaletteData& palette, int k);
// Writes the three channels into swatch k; the rest of its bytes stay.
void PalSwatchStore(PaletteData& palette, int k, const SwatchColor& colour);

// Swatch k in column k / 7 and row k mod 7 of a page W by H: its window
// rectangle, one pixel short of the next cell.
struct SwatchCell {
  int x, y, width, height;
};
SwatchCell PalSwatchCell(int k, int pageWidth, int pageHeight);
