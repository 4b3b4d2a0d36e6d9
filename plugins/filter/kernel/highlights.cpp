// Highlights: the bright parts of the picture bloom into a glow over their
// surroundings, as strong lights do on film.
//
// With the reach b (percent) the parts brighter than 240 - b, scaled by how
// far they pass it, are spread by a box mean of radius 2 + b / 10; the glow
// times 2 x strength / 100 is laid over the picture as a screen.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_planes.h"

namespace {
// flt2.dat: the strength (byte 84), which Touch scales, and the reach (156).
const FilterField kHighlightFields[] = {{84, 1, 20, 100, 60}, {156, 1, 20, 100, 60}};

int Highlights(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t strength = v[0], threshold = 240 - v[1], radius = 2 + v[1] / 10;
  FilterPicture bright(image.width, image.height), glow(image.width, image.height);
  if (!bright.Valid() || !glow.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* p = image.Row(y);
    uint8_t* b = bright.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3, b += 3) {
      const int32_t over = FilterLuma(p) - threshold;
      if (over > 0)
        for (int c = 0; c < 3; ++c) b[c] = static_cast<uint8_t>(p[c] * over / (255 - threshold));
    }
  }
  if (!FilterBoxBlur(bright.Image(), radius, glow.Image())) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    const uint8_t* g = glow.Row(y);
    for (int32_t x = 0; x < 3 * image.width; ++x) p[x] = FilterScreen(p[x], FilterByte(g[x] * 2 * strength / 100));
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterHighlights = {"flt2", u8"ハイライト", kFilterKindScript, "flt2.dat", kHighlightFields, 2, 0,
                                        Highlights, nullptr};
