// The effects that change each pixel by its own colour alone: negative,
// solarization, black and white, sepia and gold.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
template <typename Each>
int EachPixel(const FilterImage& image, Each each) {
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) each(p);
  }
  return 1;
}

// zk_rev.dat: flags of red (at 0), green (4) and blue (8); a flagged
// channel turns into its negative.
const FilterField kNegativeFields[] = {{0, 4, 0, 1, 1}, {4, 4, 0, 1, 1}, {8, 4, 0, 1, 1}};
int Negative(const FilterImage& image, const int32_t* v, const FilterColour&) {
  return EachPixel(image, [v](uint8_t* p) {
    if (v[0]) p[2] = static_cast<uint8_t>(255 - p[2]);
    if (v[1]) p[1] = static_cast<uint8_t>(255 - p[1]);
    if (v[2]) p[0] = static_cast<uint8_t>(255 - p[0]);
  });
}

// zk_solr.dat: the threshold; every channel at or above it turns into its
// negative, as an over-exposed film does.
const FilterField kSolarizeFields[] = {{0, 4, 0, 255, 120}};
int Solarize(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t t = v[0];
  return EachPixel(image, [t](uint8_t* p) {
    for (int c = 0; c < 3; ++c)
      if (p[c] >= t) p[c] = static_cast<uint8_t>(255 - p[c]);
  });
}

// zk_mono_.dat: the mode (at 0) and the threshold (4). Modes 0 to 2 give
// grey as black-and-white film does plainly, behind a yellow filter and
// behind a red filter (the weights of blue, green, red of 256); mode 3
// gives pure black and white, white from the threshold's luminance up.
const FilterField kMonoFields[] = {{0, 4, 0, 3, 2}, {4, 4, 0, 255, 0}};
const int32_t kMonoWeights[3][3] = {{29, 150, 77}, {26, 128, 102}, {0, 77, 179}};
int Mono(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t mode = v[0], threshold = v[1];
  return EachPixel(image, [mode, threshold](uint8_t* p) {
    uint8_t grey;
    if (mode == 3) {
      grey = FilterLuma(p) >= threshold ? 255 : 0;
    } else {
      const int32_t* w = kMonoWeights[mode];
      grey = static_cast<uint8_t>((w[0] * p[0] + w[1] * p[1] + w[2] * p[2] + 128) >> 8);
    }
    p[0] = p[1] = p[2] = grey;
  });
}

// Sepia: the warm brown of an old print, from the usual toning matrix.
int Sepia(const FilterImage& image, const int32_t*, const FilterColour&) {
  return EachPixel(image, [](uint8_t* p) {
    const int32_t b = p[0], g = p[1], r = p[2];
    p[2] = FilterByte((393 * r + 769 * g + 189 * b) / 1000);
    p[1] = FilterByte((349 * r + 686 * g + 168 * b) / 1000);
    p[0] = FilterByte((272 * r + 534 * g + 131 * b) / 1000);
  });
}

// Gold: the luminance goes through a sheen curve that rises, falls back and
// rises again, as light does on polished metal, and the sheen picks a
// colour from dark bronze through gold to a pale highlight.
const FilterRampPoint kGoldSheen[] = {{0, 0}, {96, 210}, {160, 130}, {255, 255}};
const FilterRampPoint kGoldRed[] = {{0, 48}, {128, 212}, {255, 255}};
const FilterRampPoint kGoldGreen[] = {{0, 28}, {128, 160}, {255, 248}};
const FilterRampPoint kGoldBlue[] = {{0, 4}, {128, 48}, {255, 208}};
int Gold(const FilterImage& image, const int32_t*, const FilterColour&) {
  return EachPixel(image, [](uint8_t* p) {
    const int32_t s = FilterRamp(kGoldSheen, 4, FilterLuma(p));
    p[2] = static_cast<uint8_t>(FilterRamp(kGoldRed, 3, s));
    p[1] = static_cast<uint8_t>(FilterRamp(kGoldGreen, 3, s));
    p[0] = static_cast<uint8_t>(FilterRamp(kGoldBlue, 3, s));
  });
}
}  // namespace

const FilterPlugin kFilterNegative = {"zk_rev", u8"ネガ反転", kFilterKindBitmap, "zk_rev.dat", kNegativeFields, 3,
                                      -1, Negative, nullptr};
const FilterPlugin kFilterSolarize = {"zk_solr", u8"ソラリゼーション", kFilterKindBitmap, "zk_solr.dat",
                                      kSolarizeFields, 1, -1, Solarize, nullptr};
const FilterPlugin kFilterMono = {"zk_mono_", u8"白黒写真", kFilterKindBitmap, "zk_mono_.dat", kMonoFields, 2, -1,
                                  Mono, nullptr};
const FilterPlugin kFilterSepia = {"zk_sep", u8"セピア", kFilterKindBitmap, nullptr, nullptr, 0, -1, Sepia, nullptr};
const FilterPlugin kFilterGold = {"metal2", u8"ゴールド", kFilterKindBitmap, nullptr, nullptr, 0, -1, Gold, nullptr};
