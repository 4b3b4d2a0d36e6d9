// Glass: the picture seen through rippled glass. Two smooth noise fields
// (lattice spacing 4 x scale) push each pixel's sample point by up to
// distortion / 5 pixels across and down, rounded to whole pixels.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0071u;
constexpr uint32_t kDownSeed = 0x5eed0072u;

// flt7.dat: the distortion (byte 84), which Touch scales, and the ripples'
// scale (156).
const FilterField kGlassFields[] = {{84, 1, 10, 50, 30}, {156, 1, 1, 5, 3}};

int Glass(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t distortion = v[0], spacing = 4 * v[1];
  // (noise - 128) / 128 of distortion / 5, rounded half away from zero.
  auto push = [distortion](int32_t noise) {
    const int32_t scaled = (noise - 128) * distortion;
    return (scaled + (scaled >= 0 ? 320 : -320)) / 640;
  };
  FilterPicture source(image);
  if (!source.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const int32_t dx = push(FilterValueNoise(x, y, spacing, kAcrossSeed));
      const int32_t dy = push(FilterValueNoise(x, y, spacing, kDownSeed));
      const uint8_t* q = source.At(x + dx, y + dy);
      p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterGlass = {"flt7", u8"ガラス", kFilterKindScript, "flt7.dat", kGlassFields, 2, 0, Glass,
                                   nullptr};
