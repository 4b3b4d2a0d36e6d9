// Random dots: 2 x 2 dots of the current colour strewn over the picture at
// fixed places, one dot corner in every 25 pixels on average.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
constexpr uint32_t kDotSeed = 0x5eed0001u;

bool DotCorner(int32_t x, int32_t y) { return x >= 0 && y >= 0 && FilterHash(x, y, kDotSeed) % 25 == 0; }

int RandomDots(const FilterImage& image, const int32_t*, const FilterColour& colour) {
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      if (DotCorner(x, y) || DotCorner(x - 1, y) || DotCorner(x, y - 1) || DotCorner(x - 1, y - 1)) {
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
      }
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterRandomDots = {"zk_randd", u8"ランダム", kFilterKindColourDots, nullptr, nullptr, 0, -1,
                                        RandomDots, nullptr};
