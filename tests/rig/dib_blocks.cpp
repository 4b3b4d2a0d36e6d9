/*
 * Makes info blocks in memory from the files of BuildBmp. PackedBlock takes off the file header
 * and puts the masks in; RleBlock asks it for a header and palette alone, patches height and image
 * size, and appends the coded stream. RleCases holds such streams beside the pixels expected of
 * them.
 */
#include "tests/rig/dib_blocks.h"

std::vector<uint8_t> PackedBlock(const BmpLayout& layout, const BmpPixels& pixel, const std::vector<uint32_t>& masks,
                                 const std::vector<uint32_t>& palette) {
  std::vector<uint8_t> block = BuildBmp(layout, pixel, palette);
  block.erase(block.begin(), block.begin() + (block.size() < 14 ? block.size() : 14));
  std::vector<uint8_t> maskBytes;
  for (uint32_t m : masks)
    for (int k = 0; k < 4; ++k) maskBytes.push_back(static_cast<uint8_t>(m >> (8 * k)));
  // Offset 40 is the end of a 40-byte info header; in a block cut shorter the masks go at its end.
  const size_t at = block.size() < 40 ? block.size() : 40;
  block.insert(block.begin() + at, maskBytes.begin(), maskBytes.end());
  return block;
}

const std::vector<RleCase>& RleCases() {
  // A pair is a count and a value. After a count of 0, a 0 ends the row, 1 ends the picture, 2
  // moves by the next two bytes, and 3 or more copies that many pixels, padded to an even number
  // of bytes. So 0, 3, 5, 6, 7, 0, 1, 8 gives the pixels 5, 6, 7, 8.
  static const std::vector<RleCase> cases = {
      {"runs and line ends", 8, 4, 3,
       {4, 7, 0, 0, 2, 1, 2, 2, 0, 0, 4, 9, 0, 1},
       {{7, 7, 7, 7}, {1, 1, 2, 2}, {9, 9, 9, 9}}},
      {"literals padded to words", 8, 4, 3,
       {0, 3, 5, 6, 7, 0, 1, 8, 0, 0, 0, 4, 1, 2, 3, 4, 0, 0, 2, 12, 2, 13, 0, 1},
       {{5, 6, 7, 8}, {1, 2, 3, 4}, {12, 12, 13, 13}}},
      {"a move right and down", 8, 4, 3,
       {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 4, 3, 0, 1},
       {{1, -1, -1, -1}, {-1, -1, -1, 2}, {3, 3, 3, 3}}},
      {"the end before the last row", 8, 4, 3, {4, 5, 0, 0, 0, 1}, {{5, 5, 5, 5}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
      {"pixels past the row end and a move past the bottom", 8, 4, 3,
       {6, 4, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0, 2, 255, 255, 4, 8},
       {{4, 4, 4, 4}, {1, 2, 3, 4}, {-1, -1, -1, -1}}},
      {"a stream cut inside a literal", 8, 4, 3, {2, 3, 0, 5, 1, 2}, {{3, 3, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
      {"a stream cut inside a pair", 8, 4, 3, {2, 3, 0}, {{3, 3, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
      {"4-bit runs alternate their nibbles", 4, 5, 2,
       {5, 0x12, 0, 0, 3, 0xAB, 0, 1},
       {{1, 2, 1, 2, 1}, {10, 11, 10, -1, -1}}},
      {"4-bit literals padded to words", 4, 5, 2,
       {0, 3, 0x12, 0x30, 2, 0xFF, 0, 0, 0, 5, 0x45, 0x67, 0x80, 0, 0, 1},
       {{1, 2, 3, 15, 15}, {4, 5, 6, 7, 8}}},
      {"4-bit move", 4, 5, 2, {0, 2, 3, 1, 2, 0xCD, 0, 1}, {{-1, -1, -1, -1, -1}, {-1, -1, -1, 12, 13}}},
  };
  return cases;
}

std::vector<uint8_t> RleBlock(const RleCase& c) {
  BmpLayout layout;
  layout.width = c.width;
  layout.height = 0;  // header and palette only
  layout.bits = c.bits;
  layout.compression = c.bits == 8 ? 1 : 2;
  std::vector<uint8_t> block = PackedBlock(layout, [](int, int) { return 0u; });
  // Sets the low byte alone, which is enough for heights below 256; the cases above have 2 and 3.
  block[8] = static_cast<uint8_t>(c.height);  // biHeight
  const uint32_t size = static_cast<uint32_t>(c.stream.size());
  for (int k = 0; k < 4; ++k) block[20 + k] = static_cast<uint8_t>(size >> (8 * k));  // biSizeImage
  block.insert(block.end(), c.stream.begin(), c.stream.end());
  return block;
}
