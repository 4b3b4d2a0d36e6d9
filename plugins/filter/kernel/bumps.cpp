// Bumps: the picture pressed onto a field of round bumps lit from the top
// left. The bumps stand on a grid of width / count pixels (at least 3),
// each moved from its cell's centre by up to irregularity / 200 of the grid
// at fixed random; a pixel's height is the highest dome over it (0..255,
// the dome's radius the grid / sqrt 2), and the slope towards the light
// times depth / 200 lightens or darkens it.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"

namespace {
constexpr uint32_t kAcrossSeed = 0x5eed0011u;
constexpr uint32_t kDownSeed = 0x5eed0012u;

// flt1.dat: the depth (byte 84), which Touch scales, the count of bumps
// across the picture (156; a preview writes it in proportion to its region)
// and their irregularity (228).
const FilterField kBumpFields[] = {{84, 1, 20, 100, 60}, {156, 1, 1, 100, 60}, {228, 1, 20, 100, 60}};

int32_t Height(int32_t x, int32_t y, int32_t grid, int32_t jitter) {
  const int32_t radius2 = grid * grid / 2;
  const int32_t ci = x / grid, cj = y / grid;
  int32_t best = 0;
  for (int32_t j = cj - 1; j <= cj + 1; ++j) {
    for (int32_t i = ci - 1; i <= ci + 1; ++i) {
      const int32_t span = 2 * jitter + 1;
      const int32_t bx = i * grid + grid / 2 + static_cast<int32_t>(FilterHash(i, j, kAcrossSeed) % span) - jitter;
      const int32_t by = j * grid + grid / 2 + static_cast<int32_t>(FilterHash(i, j, kDownSeed) % span) - jitter;
      const int32_t d2 = (x - bx) * (x - bx) + (y - by) * (y - by);
      if (radius2 - d2 > best) best = radius2 - d2;
    }
  }
  return best * 255 / radius2;
}

int Bumps(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t depth = v[0];
  const int32_t grid = image.width / v[1] < 3 ? 3 : image.width / v[1];
  const int32_t jitter = grid * v[2] / 200;
  const int32_t w = image.width, h = image.height;
  FilterArray<uint8_t> heights(static_cast<uint64_t>(w + 2) * (h + 2));
  if (!heights.Valid()) return 0;
  // Heights with a one-pixel frame, so that the slope reads outside.
  for (int32_t y = -1; y <= h; ++y)
    for (int32_t x = -1; x <= w; ++x)
      heights[static_cast<uint64_t>(y + 1) * (w + 2) + x + 1] = static_cast<uint8_t>(Height(x, y, grid, jitter));
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t slope = heights[static_cast<uint64_t>(y) * (w + 2) + x] -
                            heights[static_cast<uint64_t>(y + 2) * (w + 2) + x + 2];
      for (int c = 0; c < 3; ++c) p[c] = FilterByte(p[c] + slope * depth / 200);
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterBumps = {"flt1", u8"でこぼこ", kFilterKindScript, "flt1.dat", kBumpFields, 3, 0, Bumps,
                                   nullptr};
