/*
 * Converts between swatch numbers and their byte records, and places the swatches on a page column
 * by column.
 */
#include "frame/panels/palette_swatch.h"

#include <cstdint>
#include <cstring>

namespace {

// Put together byte by byte, so neither alignment nor the machine's byte order matters.
int32_t ReadInt(const uint8_t* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                              static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void WriteInt(uint8_t* at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int Channel(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

bool InPalette(int k) { return k >= 0 && k < kSwatchCount; }

}  // namespace

SwatchColor PalSwatchColor(const PaletteData& palette, int k) {
  if (!InPalette(k)) return SwatchColor{0, 0, 0};
  const uint8_t* at = palette.raw + kSwatchBytes * k;
  return SwatchColor{Channel(ReadInt(at)), Channel(ReadInt(at + 4)), Channel(ReadInt(at + 8))};
}

// Values are stored as given: a red of 300 goes in as 300 and reads back through PalSwatchColor as
// 255.
void PalSwatchStore(PaletteData& palette, int k, const SwatchColor& colour) {
  if (!InPalette(k)) return;
  uint8_t* at = palette.raw + kSwatchBytes * k;
  WriteInt(at, colour.r);
  WriteInt(at + 4, colour.g);
  WriteInt(at + 8, colour.b);
}

// On a page of 160 by 140 a cell is 20 by 20, so swatch 10 lies in column 1, row 3, at (20, 60),
// and is 19 by 19.
SwatchCell PalSwatchCell(int k, int pageWidth, int pageHeight) {
  const int cellWidth = pageWidth / kSwatchColumns, cellHeight = pageHeight / kSwatchRows;
  return SwatchCell{cellWidth * (k / kSwatchRows), cellHeight * (k % kSwatchRows), cellWidth - 1, cellHeight - 1};
}
