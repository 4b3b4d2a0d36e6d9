// Terracotta: the picture as unglazed fired clay: its luminance picks a clay
// colour from dark brown to pale buff, the clay is grained (smooth noise of
// the grain size, contrast / 200 of its swing) and modelled by the slope of
// the luminance towards the light, and the clay covers the picture by the
// strength (percent of full cover).
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_planes.h"

namespace {
constexpr uint32_t kGrainSeed = 0x5eed0009u;

const FilterRampPoint kClayRed[] = {{0, 60}, {110, 170}, {200, 222}, {255, 245}};
const FilterRampPoint kClayGreen[] = {{0, 24}, {110, 80}, {200, 150}, {255, 215}};
const FilterRampPoint kClayBlue[] = {{0, 12}, {110, 45}, {200, 105}, {255, 185}};

// flt9.dat: the strength (byte 84), which Touch scales, the grain's
// contrast (156) and the grain's size (228).
const FilterField kTerracottaFields[] = {{84, 1, 20, 100, 60}, {156, 1, 0, 100, 50}, {228, 1, 1, 20, 5}};

int Terracotta(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t cover = v[0] * 255 / 100, contrast = v[1], grainSize = v[2];
  FilterLumaPlane luma(image);
  if (!luma.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const int32_t l = luma.At(x, y);
      const int32_t grain = (FilterValueNoise(x, y, grainSize, kGrainSeed) - 128) * contrast / 200;
      const int32_t model = (luma.At(x - 1, y - 1) - luma.At(x + 1, y + 1)) / 4;
      const int32_t clay[3] = {FilterRamp(kClayBlue, 4, l), FilterRamp(kClayGreen, 4, l), FilterRamp(kClayRed, 4, l)};
      for (int c = 0; c < 3; ++c) p[c] = FilterBlend(p[c], FilterByte(clay[c] + grain + model), cover);
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterTerracotta = {"flt9", u8"素焼き", kFilterKindScript, "flt9.dat", kTerracottaFields, 3, 0,
                                        Terracotta, nullptr};
