/*
 * Computes a luminance byte for each pixel, and a box mean whose work per pixel grows with the
 * window's width, not its area. The blur keeps running sums per column and channel over the
 * window's rows, adds neighbouring columns for each pixel, then moves the sums down a row.
 */
#include "plugins/filter/kernel/filter_planes.h"

#include "plugins/filter/kernel/filter_pixel.h"

FilterLumaPlane::FilterLumaPlane(const FilterImage& image) {
  if (image.Empty() || !m_values.Reset(static_cast<uint64_t>(image.width) * image.height)) return;
  m_width = image.width;
  m_height = image.height;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* p = image.Row(y);
    uint8_t* out = &m_values[static_cast<uint64_t>(y) * image.width];
    for (int32_t x = 0; x < image.width; ++x, p += 3) out[x] = static_cast<uint8_t>(FilterLuma(p));
  }
}

int FilterBoxBlur(const FilterImage& src, int32_t radius, const FilterImage& dst) {
  const int32_t w = src.width, h = src.height;
  // Column sums over the window's rows, kept for every column.
  FilterArray<uint32_t> columns(3 * static_cast<uint64_t>(w));
  if (!columns.Valid()) return 0;
  const uint32_t n = static_cast<uint32_t>((2 * radius + 1) * (2 * radius + 1));
  for (int32_t k = -radius; k <= radius; ++k) {
    const uint8_t* p = src.At(0, k);
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(w); ++i) columns[i] += p[i];
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* out = dst.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      for (int32_t k = -radius; k <= radius; ++k) {
        const int64_t at = 3 * static_cast<int64_t>(FilterClamp(x + k, 0, w - 1));
        sum[0] += columns[at], sum[1] += columns[at + 1], sum[2] += columns[at + 2];
      }
      // Adding half of n rounds to nearest: radius 1 gives n = 9, and a sum of 14 gives (14 + 4) /
      // 9 = 2.
      for (int c = 0; c < 3; ++c) out[3 * static_cast<int64_t>(x) + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
    // Slide the window down a row.
    const uint8_t* leaving = src.At(0, y - radius);
    const uint8_t* coming = src.At(0, y + radius + 1);
    // A negative difference wraps in unsigned arithmetic and the sum still comes out right. The
    // leaving row must still hold its source values, so dst cannot share src's pixels.
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(w); ++i) columns[i] += coming[i] - leaving[i];
  }
  return 1;
}
