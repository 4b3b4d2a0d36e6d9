// Bleed: the colours run as ink does on wet paper. Dark ink creeps into the
// lighter paper around it along smooth random paths (each channel the darker
// of the pixel and the one the path reaches, up to the distance away), the
// wet paper softens it (a box mean of radius 1 + wetness / 25), and the
// result covers the picture by the amount (percent of full cover).
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_planes.h"

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0151u;
constexpr uint32_t kDownSeed = 0x5eed0152u;

// flt15.dat: the distance (byte 84), the amount (156), which Touch scales,
// and the wetness (228).
const FilterField kBleedFields[] = {{84, 1, 4, 20, 12}, {156, 1, 20, 100, 60}, {228, 1, 20, 100, 60}};

int Bleed(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t distance = v[0], cover = v[1] * 255 / 100, radius = 1 + v[2] / 25;
  FilterPicture spread(image.width, image.height), soft(image.width, image.height);
  if (!spread.Valid() || !soft.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* p = image.Row(y);
    uint8_t* s = spread.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3, s += 3) {
      const int32_t dx = (FilterValueNoise(x, y, distance, kAcrossSeed) - 128) * distance / 128;
      const int32_t dy = (FilterValueNoise(x, y, distance, kDownSeed) - 128) * distance / 128;
      const uint8_t* q = image.At(x + dx, y + dy);
      for (int c = 0; c < 3; ++c) s[c] = p[c] < q[c] ? p[c] : q[c];
    }
  }
  if (!FilterBoxBlur(spread.Image(), radius, soft.Image())) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    const uint8_t* s = soft.Row(y);
    for (int32_t x = 0; x < 3 * image.width; ++x) p[x] = FilterBlend(p[x], s[x], cover);
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterBleed = {"flt15", u8"にじみ", kFilterKindScript, "flt15.dat", kBleedFields, 3, 1, Bleed,
                                   nullptr};
