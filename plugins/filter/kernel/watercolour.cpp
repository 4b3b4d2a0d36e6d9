// Watercolour: flat washes of colour whose pigment gathers at their edges,
// paler than the picture and grained by the paper.
//
// The washes come from the Kuwahara filter: of the four (r + 1) x (r + 1)
// squares that have the pixel at a corner, the one whose luminance varies
// least gives its mean colour (the first of top-left, top-right,
// bottom-left, bottom-right on a tie). Then, with the strength s (percent),
// each channel v of the wash is lifted by (255 - v) x s / 400, darkened by
// the wash's luminance slope x s / 100, and grained by (-7..8) x s / 100.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_planes.h"

#include <cstdlib>

namespace {
constexpr uint32_t kPaperSeed = 0x5eed0006u;

// Sums of blue, green, red, luminance and squared luminance.
constexpr int kSums = 5;

// Running sums of the columns over a band of rows, and their prefix sums
// along the row with the border continued outwards by reach columns. The
// sums wrap around 32 bits; a span's sum, at most 36 x 255^2, comes out
// exact as the difference of two prefixes all the same.
class BandSums {
 public:
  BandSums(int32_t width, int32_t reach) : m_width(width), m_reach(reach) {
    m_columns.Reset(kSums * static_cast<uint64_t>(width));
    m_prefix.Reset(kSums * (static_cast<uint64_t>(width) + 2 * reach + 1));
  }
  bool Valid() const { return m_columns.Valid() && m_prefix.Valid(); }

  void AddRow(const FilterImage& source, const FilterLumaPlane& luma, int32_t y, int32_t sign) {
    const uint8_t* p = source.At(0, y);
    const int32_t row = y < 0 ? 0 : (y >= source.height ? source.height - 1 : y);
    for (int32_t x = 0; x < m_width; ++x, p += 3) {
      const uint32_t l = static_cast<uint32_t>(luma.At(x, row));
      const uint32_t add[kSums] = {p[0], p[1], p[2], l, l * l};
      uint32_t* s = &m_columns[kSums * static_cast<size_t>(x)];
      for (int c = 0; c < kSums; ++c) s[c] += sign > 0 ? add[c] : 0u - add[c];
    }
  }
  void MakePrefix() {
    for (int c = 0; c < kSums; ++c) m_prefix[c] = 0;
    for (int32_t i = 0; i < m_width + 2 * m_reach; ++i) {
      const uint32_t* column = &m_columns[kSums * static_cast<size_t>(FilterClamp(i - m_reach, 0, m_width - 1))];
      const uint32_t* before = &m_prefix[kSums * static_cast<size_t>(i)];
      uint32_t* after = &m_prefix[kSums * static_cast<size_t>(i + 1)];
      for (int c = 0; c < kSums; ++c) after[c] = before[c] + column[c];
    }
  }
  // The sums over columns a..b (a may be negative, b beyond the width).
  void Span(int32_t a, int32_t b, int64_t* out) const {
    const uint32_t* high = &m_prefix[kSums * static_cast<size_t>(b + m_reach + 1)];
    const uint32_t* low = &m_prefix[kSums * static_cast<size_t>(a + m_reach)];
    for (int c = 0; c < kSums; ++c) out[c] = high[c] - low[c];
  }

 private:
  int32_t m_width;
  int32_t m_reach;
  FilterArray<uint32_t> m_columns;
  FilterArray<uint32_t> m_prefix;
};

// Kuwahara washes of the source into wash.
int Washes(const FilterImage& source, int32_t r, const FilterImage& wash) {
  FilterLumaPlane luma(source);
  BandSums above(source.width, r), below(source.width, r);
  if (!luma.Valid() || !above.Valid() || !below.Valid()) return 0;
  for (int32_t k = -r; k <= 0; ++k) above.AddRow(source, luma, k, 1);
  for (int32_t k = 0; k <= r; ++k) below.AddRow(source, luma, k, 1);
  const int64_t n = static_cast<int64_t>(r + 1) * (r + 1);
  for (int32_t y = 0; y < source.height; ++y) {
    above.MakePrefix();
    below.MakePrefix();
    uint8_t* out = wash.Row(y);
    for (int32_t x = 0; x < source.width; ++x, out += 3) {
      int64_t best[kSums] = {}, sums[kSums];
      int64_t bestSpread = -1;
      for (int q = 0; q < 4; ++q) {
        const BandSums& band = q < 2 ? above : below;
        if (q % 2 == 0)
          band.Span(x - r, x, sums);
        else
          band.Span(x, x + r, sums);
        const int64_t spread = n * sums[4] - sums[3] * sums[3];
        if (bestSpread < 0 || spread < bestSpread) {
          bestSpread = spread;
          for (int c = 0; c < kSums; ++c) best[c] = sums[c];
        }
      }
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((best[c] + n / 2) / n);
    }
    above.AddRow(source, luma, y - r, -1);
    above.AddRow(source, luma, y + 1, 1);
    below.AddRow(source, luma, y, -1);
    below.AddRow(source, luma, y + r + 1, 1);
  }
  return 1;
}

// flt6.dat: the brush size (byte 84; the squares' side is size / 2 + 1) and
// the strength (156), which Touch scales.
const FilterField kWatercolourFields[] = {{84, 1, 2, 10, 6}, {156, 1, 20, 100, 60}};

int Watercolour(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t r = v[0] / 2, s = v[1];
  FilterPicture source(image), wash(image.width, image.height);
  if (!source.Valid() || !wash.Valid() || !Washes(source.Image(), r, wash.Image())) return 0;
  FilterLumaPlane washLuma(wash.Image());
  if (!washLuma.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    const uint8_t* k = wash.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3, k += 3) {
      const int32_t slope = std::abs(washLuma.At(x + 1, y) - washLuma.At(x - 1, y)) +
                            std::abs(washLuma.At(x, y + 1) - washLuma.At(x, y - 1));
      const int32_t grain = static_cast<int32_t>(FilterHash(x, y, kPaperSeed) & 15) - 7;
      for (int c = 0; c < 3; ++c) {
        int32_t value = k[c];
        value += (255 - value) * s / 400;
        value -= slope * s / 100;
        value += grain * s / 100;
        p[c] = FilterByte(value);
      }
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterWatercolour = {"flt6", u8"水彩", kFilterKindScript, "flt6.dat", kWatercolourFields, 2, 1,
                                         Watercolour, nullptr};
