// Mosaic: the picture in tiles of one colour each, the mean of the tile,
// laid from the top-left corner; tiles at the right and bottom edges are cut.
#include "plugins/filter/kernel/filter_catalog.h"

namespace {
// zk_mos.dat: tile width (at 0) and height (4).
const FilterField kMosaicFields[] = {{0, 4, 8, 128, 32}, {4, 4, 8, 128, 32}};

// Works in place, one band of tiles at a time: sum, average, then write back. Both tile sides must
// be above zero, as they divide and step the loops.
int Mosaic(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t tileW = v[0], tileH = v[1];
  // Rounds up so a cut tile gets its own sums: width 100 with tiles of 32 gives 4 columns, the
  // last 4 pixels wide.
  const int32_t columns = (image.width + tileW - 1) / tileW;
  FilterArray<uint32_t> sums(3 * static_cast<uint64_t>(columns));
  if (!sums.Valid()) return 0;
  for (int32_t top = 0; top < image.height; top += tileH) {
    const int32_t bottom = top + tileH < image.height ? top + tileH : image.height;
    // The array still holds the previous band's means.
    for (uint64_t i = 0; i < sums.Count(); ++i) sums[i] = 0;
    for (int32_t y = top; y < bottom; ++y) {
      const uint8_t* p = image.Row(y);
      for (int32_t x = 0; x < image.width; ++x, p += 3) {
        // A full 128 x 128 tile of 255s adds up to 4177920, well within 32 bits.
        uint32_t* s = &sums[3 * static_cast<uint64_t>(x / tileW)];
        s[0] += p[0], s[1] += p[1], s[2] += p[2];
      }
    }
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t left = column * tileW;
      const int32_t right = left + tileW < image.width ? left + tileW : image.width;
      // Counts only pixels inside the picture, so cut tiles keep their true mean.
      const uint32_t n = static_cast<uint32_t>((right - left) * (bottom - top));
      uint32_t* s = &sums[3 * static_cast<uint64_t>(column)];
      // The mean replaces the sum, rounded to nearest: 10 over 4 pixels gives 3.
      for (int c = 0; c < 3; ++c) s[c] = (s[c] + n / 2) / n;
    }
    for (int32_t y = top; y < bottom; ++y) {
      uint8_t* p = image.Row(y);
      for (int32_t x = 0; x < image.width; ++x, p += 3) {
        const uint32_t* s = &sums[3 * static_cast<uint64_t>(x / tileW)];
        p[0] = static_cast<uint8_t>(s[0]), p[1] = static_cast<uint8_t>(s[1]), p[2] = static_cast<uint8_t>(s[2]);
      }
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterMosaic = {"zk_mos", u8"モザイク", kFilterKindBitmap, "zk_mos.dat", kMosaicFields, 2, -1,
                                    Mosaic, nullptr};
