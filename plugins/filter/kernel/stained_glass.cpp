// Stained glass: the picture cut into irregular panes of one colour each,
// set in dark lead. The panes are the cells of seeds laid one in each square
// of width / count pixels (at least 4), at a fixed random place in it; a
// pixel belongs to the nearest seed of the nine squares around its own (the
// first in reading order on a tie). A pane takes the mean colour of its
// pixels with the saturation raised by the colour value (percent), and a
// pixel lies in the lead where the second-nearest seed is less than
// size x lead / 400 pixels (at least 1) farther than the nearest, so the lead
// is that wide whatever the size of the panes.
//
// The rows are read twice: once to gather each pane's colour, once to put
// the panes.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

#include <cmath>

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0101u;
constexpr uint32_t kDownSeed = 0x5eed0102u;
const uint8_t kLead[3] = {16, 20, 24};

struct Panes {
  int32_t size;
  int32_t columns;
  int32_t rows;
  FilterArray<int32_t> seeds;  // x, y of each pane's seed, row by row

  bool Place() {
    if (!seeds.Reset(2 * static_cast<uint64_t>(columns) * rows)) return false;
    for (int32_t j = 0; j < rows; ++j)
      for (int32_t i = 0; i < columns; ++i) {
        int32_t* seed = &seeds[2 * (static_cast<uint64_t>(j) * columns + i)];
        seed[0] = i * size + static_cast<int32_t>(FilterHash(i, j, kAcrossSeed) % size);
        seed[1] = j * size + static_cast<int32_t>(FilterHash(i, j, kDownSeed) % size);
      }
    return true;
  }

  // The pane of (x, y) and the squared distances to its seed and to the
  // next one (-1 when there is none), exact in double precision.
  int32_t Nearest(int32_t x, int32_t y, double* nearest, double* second) const {
    double best = -1, next = -1;
    int32_t pane = 0;
    for (int32_t j = y / size - 1; j <= y / size + 1; ++j) {
      for (int32_t i = x / size - 1; i <= x / size + 1; ++i) {
        if (i < 0 || j < 0 || i >= columns || j >= rows) continue;
        const int32_t* seed = &seeds[2 * (static_cast<uint64_t>(j) * columns + i)];
        const double dx = x - seed[0], dy = y - seed[1];
        const double d2 = dx * dx + dy * dy;
        if (best < 0 || d2 < best) {
          next = best;
          best = d2;
          pane = j * columns + i;
        } else if (next < 0 || d2 < next) {
          next = d2;
        }
      }
    }
    *nearest = best;
    *second = next;
    return pane;
  }
};

// flt10.dat: the lead (byte 84), the colour (156) and the count of panes
// across the picture (228; a preview writes it in proportion to its region).
const FilterField kStainedGlassFields[] = {{84, 1, 10, 50, 30}, {156, 1, 10, 50, 30}, {228, 1, 1, 50, 30}};

int StainedGlass(const FilterRows& rows, const int32_t* v) {
  const int32_t saturation = 100 + v[1];
  Panes panes;
  panes.size = rows.width / v[2] < 4 ? 4 : rows.width / v[2];
  const double lead = panes.size * v[0] / 400 < 1 ? 1.0 : panes.size * v[0] / 400.0;
  panes.columns = (rows.width + panes.size - 1) / panes.size;
  panes.rows = (rows.height + panes.size - 1) / panes.size;
  const uint64_t count = static_cast<uint64_t>(panes.columns) * panes.rows;
  FilterArray<uint64_t> sums(4 * count);
  FilterArray<uint8_t> colours(3 * count), row(3 * static_cast<uint64_t>(rows.width));
  if (!sums.Valid() || !colours.Valid() || !row.Valid() || !panes.Place()) return 0;
  double nearest, second;
  for (int32_t y = 0; y < rows.height; ++y) {
    rows.Get(y, row.Data());
    for (int32_t x = 0; x < rows.width; ++x) {
      uint64_t* s = &sums[4 * static_cast<uint64_t>(panes.Nearest(x, y, &nearest, &second))];
      const uint8_t* p = &row[3 * static_cast<uint64_t>(x)];
      s[0] += p[0], s[1] += p[1], s[2] += p[2], s[3] += 1;
    }
  }
  for (uint64_t k = 0; k < count; ++k) {
    const uint64_t* s = &sums[4 * k];
    uint8_t* c = &colours[3 * k];
    if (s[3] == 0) continue;
    for (int i = 0; i < 3; ++i) c[i] = static_cast<uint8_t>((s[i] + s[3] / 2) / s[3]);
    FilterSaturate(c, saturation);
  }
  for (int32_t y = 0; y < rows.height; ++y) {
    uint8_t* p = row.Data();
    for (int32_t x = 0; x < rows.width; ++x, p += 3) {
      const int32_t pane = panes.Nearest(x, y, &nearest, &second);
      const bool inLead =
          second >= 0 && std::sqrt(second) - std::sqrt(nearest) < lead;
      const uint8_t* c = inLead ? kLead : &colours[3 * static_cast<uint64_t>(pane)];
      p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    rows.Put(y, row.Data());
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterStainedGlass = {"flt10", u8"ステンドグラス", kFilterKindLine, "flt10.dat",
                                          kStainedGlassFields, 3, -1, nullptr, StainedGlass};
