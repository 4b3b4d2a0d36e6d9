// Pastel: chalk strokes laid from the lower left to the upper right, each
// pixel the mean of the stroke through it, lifted towards the paper's white
// where the chalk skips over its grain.
//
// With the stroke length n (a stroke covers n / 2 pixels each way) and the
// strength s (percent): lift = s x (16 + grain 0..63), and each channel v
// becomes v + (255 - v) x lift / 16000.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
constexpr uint32_t kChalkSeed = 0x5eed0008u;

// flt8.dat: the stroke length (byte 84) and the strength (156), which Touch
// scales.
const FilterField kPastelFields[] = {{84, 1, 2, 10, 6}, {156, 1, 20, 100, 60}};

int Pastel(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t half = v[0] / 2, s = v[1];
  const int32_t n = 2 * half + 1;
  FilterPicture source(image);
  if (!source.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      int32_t sum[3] = {0, 0, 0};
      for (int32_t t = -half; t <= half; ++t) {
        const uint8_t* q = source.At(x + t, y - t);
        sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
      }
      const int32_t lift = s * (16 + static_cast<int32_t>(FilterHash(x, y, kChalkSeed) & 63));
      for (int c = 0; c < 3; ++c) {
        const int32_t mean = (sum[c] + n / 2) / n;
        p[c] = FilterByte(mean + (255 - mean) * lift / 16000);
      }
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterPastel = {"flt8", u8"パステル", kFilterKindScript, "flt8.dat", kPastelFields, 2, 1, Pastel,
                                    nullptr};
