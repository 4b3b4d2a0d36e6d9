// BMP files assembled byte by byte for the BMP reader's tests and fuzz
// seeds: any header kind, masks, palette, and pixel data given as stored
// (rows or a run-length stream).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct BmpFields {
  uint32_t headerSize = 40;  // 12 core, 16 or 64 OS/2 2.x, 40, 52, 56, 108, 124
  int32_t width = 4;
  int32_t height = 3;  // negative: top-down
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha: in the header (52 and up) or after it
  std::vector<uint32_t> palette;     // 0xRRGGBB entries
  uint32_t clrUsed = 0;
  int32_t ppm = 0;
  int64_t offBits = -1;  // -1: right after the palette
  std::vector<uint8_t> data;
};

std::vector<uint8_t> BuildBmpBytes(const BmpFields& fields);

// Stored rows (bottom-up unless topDown) of a picture of 1..32 bits whose
// pixel value (palette index or packed pixel) pixel(x, y) gives.
std::vector<uint8_t> PackBmpRows(int width, int height, int bits, bool topDown,
                                 const std::function<uint32_t(int x, int y)>& pixel);
