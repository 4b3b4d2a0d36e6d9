// Packed info blocks (header, bit-field masks, palette, rows) for the tests
// of the bitmap class library and the seeds of its fuzz target, and the
// run-length encoded fixtures with the pixels they decode to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/rig/bmp_builder.h"

// The BMP file of BuildBmp without its 14-byte file header, with the masks
// (for bit fields) after the info header.
std::vector<uint8_t> PackedBlock(const BmpLayout& layout, const BmpPixels& pixel,
                                 const std::vector<uint32_t>& masks = {}, const std::vector<uint32_t>& palette = {});

// A run-length stream and what it decodes to.
struct RleCase {
  std::string name;
  int bits;  // 8 (compression 1) or 4 (compression 2)
  int width, height;
  std::vector<uint8_t> stream;
  // Pixel indexes by stored row (the bottom picture row first); -1 where
  // the stream leaves the target as it was.
  std::vector<std::vector<int>> rows;
};
const std::vector<RleCase>& RleCases();
// Header (compression 1 or 2, image size = the stream's length), a grey
// palette of the depth's full length, then the stream.
std::vector<uint8_t> RleBlock(const RleCase& c);
