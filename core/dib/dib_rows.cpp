/*
 * Turns one stored row into 4-byte pixels, taking the colour bytes from the palette or from the
 * row itself.
 */
#include "core/dib/dib_rows.h"

#include <cstddef>
#include <cstring>

void DibRowToBgr0(const uint8_t* row, int bits, int width, const uint8_t* palette, int entryBytes, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    uint8_t* p = out + 4 * static_cast<size_t>(x);
    const uint8_t* colour;
    switch (bits) {
      case 1:
      case 4:
      case 8: colour = palette + static_cast<size_t>(DibRowIndex(row, bits, x)) * entryBytes; break;
      case 24: colour = row + 3 * static_cast<size_t>(x); break;
      case 32: colour = row + 4 * static_cast<size_t>(x); break;
      // The continue goes on to the next pixel, since colour has no address to copy from here.
      default: std::memset(p, 0, 4); continue;
    }
    p[0] = colour[0];
    p[1] = colour[1];
    p[2] = colour[2];
    p[3] = 0;
  }
}
