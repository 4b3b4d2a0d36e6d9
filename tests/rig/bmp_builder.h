// Builds BMP files byte by byte for tests and the fuzz corpus: any depth,
// header kind, row order and palette length, and the malformed variants the
// readers must refuse.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BmpLayout {
  int width = 4;
  int height = 3;            // negative: rows stored from the top
  int bits = 24;             // 1, 4, 8, 16, 24 or 32 (any value is written as given)
  uint32_t headerSize = 40;  // 12 (core), 40, 108 or 124
  uint32_t clrUsed = 0;      // palette entries written; 0: the full table for 8 bits or fewer
  uint32_t compression = 0;
  bool magic = true;         // starts with "BM"
  int64_t offBits = -1;      // -1: the rows follow the palette
  int32_t ppmX = 0, ppmY = 0;
  int64_t truncateTo = -1;   // cut the file to this many bytes
};

// The picture's pixels: a palette index for 8 bits or fewer, 0xRRGGBB for 24
// bits, 0xAARRGGBB for 32 bits (and the raw 16-bit value for 16).
using BmpPixels = std::function<uint32_t(int x, int y)>;

// Palette entries are 0xRRGGBB; missing entries are grey ramps.
std::vector<uint8_t> BuildBmp(const BmpLayout& layout, const BmpPixels& pixel, const std::vector<uint32_t>& palette = {});

// A colourful pattern for pictures of any depth: indexes cycle through the
// palette, colours differ in every channel from pixel to pixel.
uint32_t BmpPattern(int bits, int x, int y);

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
