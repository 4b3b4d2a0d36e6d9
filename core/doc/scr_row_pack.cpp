// The pixel packing of the screen-row blitter for 15- and 16-bit screens.
#include "core/doc/scr_row.h"

#include "core/dib/dither_levels.h"

namespace {

// The level of a channel's low bits: 3 of them for 5-bit channels, 2 for the
// 6-bit green.
constexpr uint8_t kLevel5[8] = {0, 2, 4, 6, 8, 10, 12, 15};
constexpr uint8_t kLevel6[4] = {0, 5, 9, 15};

int Byte(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace

int ScrRowDither(int value, int bits, int x, int y) {
  value = Byte(value);
  const bool six = bits == 6;
  const int level = six ? kLevel6[value & 3] : kLevel5[value & 7];
  const int step = six ? 4 : 8;
  const int below = six ? 251 : 247;  // a raised value stays within 255
  if ((kDitherLevels[level][y & 7] >> (x & 7) & 1) && value < below) value += step;
  return value >> (six ? 2 : 3);
}

uint16_t ScrRowPack(int depth, int red, int green, int blue, int x, int y, bool dither) {
  const bool six = depth == 16;
  const int r = dither ? ScrRowDither(red, 5, x, y) : Byte(red) >> 3;
  const int g = dither ? ScrRowDither(green, six ? 6 : 5, x, y) : Byte(green) >> (six ? 2 : 3);
  const int b = dither ? ScrRowDither(blue, 5, x, y) : Byte(blue) >> 3;
  return static_cast<uint16_t>(six ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b));
}
