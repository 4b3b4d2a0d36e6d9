// Shake: the picture as a camera moving while the shutter was open, the
// mean of five copies along the path from (-across, -down) to (+across,
// +down), each t x (across, down) / 2 away for t = -2..2.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_row_window.h"

namespace {
// flt12.dat: the shake across (byte 84) and down (156).
const FilterField kShakeFields[] = {{84, 1, 1, 8, 4}, {156, 1, 1, 8, 4}};

int Shake(const FilterRows& rows, const int32_t* v) {
  const int32_t across = v[0], down = v[1];
  return FilterMapRows(rows, down, [&](const FilterRowWindow& window, int32_t y, uint8_t* p) {
    for (int32_t x = 0; x < rows.width; ++x, p += 3) {
      int32_t sum[3] = {2, 2, 2};
      for (int32_t t = -2; t <= 2; ++t) {
        const uint8_t* q = window.At(x + t * across / 2, y + t * down / 2);
        sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / 5);
    }
  });
}
}  // namespace

const FilterPlugin kFilterShake = {"flt12", u8"ぶれ", kFilterKindLine, "flt12.dat", kShakeFields, 2, -1, nullptr,
                                   Shake};
