// Dither: the picture in the eight colours whose channels are all 0 or 255,
// with each pixel's rounding error spread to its unvisited neighbours
// (7/16 right, 3/16 below left, 5/16 below, 1/16 below right), rows top to
// bottom and left to right.
#include "plugins/filter/kernel/filter_catalog.h"

#include <cstring>

namespace {
int Dither(const FilterImage& image, const int32_t*, const FilterColour&) {
  // Two rows of carried error with a spare pixel at each end.
  const uint64_t rowCells = 3 * (static_cast<uint64_t>(image.width) + 2);
  FilterArray<int32_t> errors(2 * rowCells);
  if (!errors.Valid()) return 0;
  int32_t* here = errors.Data();
  int32_t* below = here + rowCells;
  for (int32_t y = 0; y < image.height; ++y) {
    std::memset(below, 0, rowCells * sizeof(int32_t));
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const int64_t at = 3 * (static_cast<int64_t>(x) + 1);
      for (int c = 0; c < 3; ++c) {
        const int32_t value = p[c] + here[at + c];
        const int32_t out = value >= 128 ? 255 : 0;
        const int32_t e = value - out;
        p[c] = static_cast<uint8_t>(out);
        here[at + 3 + c] += e * 7 / 16;
        below[at - 3 + c] += e * 3 / 16;
        below[at + c] += e * 5 / 16;
        below[at + 3 + c] += e / 16;
      }
    }
    int32_t* t = here;
    here = below;
    below = t;
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterDither = {"zk_artd", u8"ディザ", kFilterKindBitmap, nullptr, nullptr, 0, -1, Dither,
                                    nullptr};
