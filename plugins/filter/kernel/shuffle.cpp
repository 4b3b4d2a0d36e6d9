// Shuffle: the picture stirred, each pixel taken from a fixed random place
// up to the distance away across and down (the border continues outwards).
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_row_window.h"

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0091u;
constexpr uint32_t kDownSeed = 0x5eed0092u;

// zk_kaki.dat: the distance (at 0).
const FilterField kShuffleFields[] = {{0, 4, 4, 64, 16}};

int Shuffle(const FilterRows& rows, const int32_t* v) {
  const int32_t reach = v[0];
  const uint32_t span = static_cast<uint32_t>(2 * reach + 1);
  return FilterMapRows(rows, reach, [&](const FilterRowWindow& window, int32_t y, uint8_t* p) {
    for (int32_t x = 0; x < rows.width; ++x, p += 3) {
      const int32_t dx = static_cast<int32_t>(FilterHash(x, y, kAcrossSeed) % span) - reach;
      const int32_t dy = static_cast<int32_t>(FilterHash(x, y, kDownSeed) % span) - reach;
      const uint8_t* q = window.At(x + dx, y + dy);
      p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
  });
}
}  // namespace

const FilterPlugin kFilterShuffle = {"zk_kaki", u8"かきまぜ", kFilterKindLine, "zk_kaki.dat", kShuffleFields, 1, -1,
                                     nullptr, Shuffle};
