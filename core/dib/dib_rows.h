// Row conversions shared by the bitmap readers and depth conversions.
#pragma once

#include <cstdint>

// Converts one stored row of width pixels of 1, 4, 8, 24 or 32 bits into
// 4-byte pixels blue, green, red, 0. Palette indexes (1 bit: bit 7 - x mod 8
// of byte x / 8; 4 bits: the high nibble for even x, the low one for odd x;
// 8 bits: the byte) select entries of entryBytes bytes, so the palette must
// hold 2^bits entries; 24-bit pixels are the three bytes at 3x, 32-bit ones
// the first three at 4x. Pixels of any other depth come out black.
void DibRowToBgr0(const uint8_t* row, int bits, int width, const uint8_t* palette, int entryBytes, uint8_t* out);

// The palette index of pixel x of a stored row of 1, 4 or 8 bits.
inline int DibRowIndex(const uint8_t* row, int bits, int x) {
  switch (bits) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
    default: return row[x];
  }
}
