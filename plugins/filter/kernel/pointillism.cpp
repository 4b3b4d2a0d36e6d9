// Pointillism: the picture painted in round dabs of pure colour on white
// paper. The dabs stand one in each cell of 2 x radius + 1 pixels, at a fixed
// random place in it, with a radius one more than the size; each takes the
// colour under its centre, its brightness moved at random by up to jitter / 3
// levels and its saturation raised by the strength (percent). A pixel shows
// the nearest dab whose circle holds it (of the nine cells around its own,
// the first in reading order on a tie), or the paper.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0141u;
constexpr uint32_t kDownSeed = 0x5eed0142u;
constexpr uint32_t kShadeSeed = 0x5eed0143u;
const uint8_t kPaper[3] = {240, 248, 250};

// flt14.dat: the dab size (byte 84), the colour jitter (156) and the
// strength (228), which Touch scales.
const FilterField kPointillismFields[] = {{84, 1, 1, 4, 2}, {156, 1, 30, 47, 41}, {228, 1, 20, 100, 60}};

int Pointillism(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t size = v[0], jitter = v[1] / 3, strength = v[2];
  const int32_t cell = 2 * size + 1, reach2 = (size + 1) * (size + 1);
  FilterPicture source(image);
  if (!source.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      int32_t best = -1, bestI = 0, bestJ = 0, bestX = 0, bestY = 0;
      for (int32_t j = y / cell - 1; j <= y / cell + 1; ++j) {
        for (int32_t i = x / cell - 1; i <= x / cell + 1; ++i) {
          const int32_t cx = i * cell + static_cast<int32_t>(FilterHash(i, j, kAcrossSeed) % cell);
          const int32_t cy = j * cell + static_cast<int32_t>(FilterHash(i, j, kDownSeed) % cell);
          const int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          if (d2 <= reach2 && (best < 0 || d2 < best)) best = d2, bestI = i, bestJ = j, bestX = cx, bestY = cy;
        }
      }
      if (best < 0) {
        p[0] = kPaper[0], p[1] = kPaper[1], p[2] = kPaper[2];
        continue;
      }
      const uint8_t* under = source.At(bestX, bestY);
      const int32_t shade = static_cast<int32_t>(FilterHash(bestI, bestJ, kShadeSeed) % (2 * jitter + 1)) - jitter;
      for (int c = 0; c < 3; ++c) p[c] = FilterByte(under[c] + shade);
      FilterSaturate(p, 100 + strength);
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterPointillism = {"flt14", u8"点描", kFilterKindScript, "flt14.dat", kPointillismFields, 3, 2,
                                         Pointillism, nullptr};
