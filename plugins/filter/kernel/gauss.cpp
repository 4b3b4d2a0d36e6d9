// The Gaussian blur of the rows and the soft glow built on it. The blur is
// separable: each row is blurred across as it is read, kept in a window of
// blurred rows, and the window is blurred down for the row that is put.
// Weights exp(-k^2 / 2 sigma^2) for k = -reach..reach, normalised; the
// border continues outwards; results round to nearest.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_row_window.h"

#include <cmath>

namespace {
// Makes each row out of its unprocessed pixels and its blurred ones.
using FinishRow = void (*)(const uint8_t* original, const uint8_t* blurred, uint8_t* out, int32_t width,
                           const int32_t* params);

int GaussRows(const FilterRows& rows, int32_t reach, double sigma, FinishRow finish, const int32_t* params) {
  const int32_t w = rows.width, taps = 2 * reach + 1;
  FilterRowWindow window(rows, reach);
  // The blurred-across rows of the window, by channel, and the work rows.
  const uint64_t plane = static_cast<uint64_t>(w);
  FilterArray<float> across(3 * plane * taps), padded(plane + 2 * reach), down(3 * plane), weights(taps);
  FilterArray<uint8_t> blurred(3 * plane), out(3 * plane);
  if (!window.Valid() || !across.Valid() || !padded.Valid() || !down.Valid() || !weights.Valid() ||
      !blurred.Valid() || !out.Valid())
    return 0;
  double total = 0;
  for (int32_t k = -reach; k <= reach; ++k) total += std::exp(-(k * k) / (2.0 * sigma * sigma));
  for (int32_t k = -reach; k <= reach; ++k)
    weights[k + reach] = static_cast<float>(std::exp(-(k * k) / (2.0 * sigma * sigma)) / total);

  for (int32_t y = 0; y < rows.height; ++y) {
    const int32_t first = window.ReadCount();
    window.MoveTo(y);
    for (int32_t r = first; r < window.ReadCount(); ++r) {
      const uint8_t* row = window.Row(r);
      float* target = &across[3 * plane * window.Slot(r)];
      for (int c = 0; c < 3; ++c) {
        for (int32_t i = 0; i < w + 2 * reach; ++i) padded[i] = row[3 * static_cast<int64_t>(FilterClamp(i - reach, 0, w - 1)) + c];
        // The weights are symmetric: each pair of taps shares one product.
        float* dst = target + plane * c;
        const float* centre = padded.Data() + reach;
        for (int32_t x = 0; x < w; ++x) dst[x] = weights[reach] * centre[x];
        for (int32_t k = 1; k <= reach; ++k) {
          const float wk = weights[reach + k];
          const float* left = centre - k;
          const float* right = centre + k;
          for (int32_t x = 0; x < w; ++x) dst[x] += wk * (left[x] + right[x]);
        }
      }
    }
    const float* centre = &across[3 * plane * window.Slot(y)];
    for (uint64_t i = 0; i < 3 * plane; ++i) down[i] = weights[reach] * centre[i];
    for (int32_t k = 1; k <= reach; ++k) {
      const float wk = weights[reach + k];
      const float* above = &across[3 * plane * window.Slot(y - k)];
      const float* below = &across[3 * plane * window.Slot(y + k)];
      for (uint64_t i = 0; i < 3 * plane; ++i) down[i] += wk * (above[i] + below[i]);
    }
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        blurred[3 * static_cast<uint64_t>(x) + c] = FilterByte(static_cast<int32_t>(down[plane * c + x] + 0.5f));
    finish(window.Row(y), blurred.Data(), out.Data(), w, params);
    rows.Put(y, out.Data());
  }
  return 1;
}

void KeepBlurred(const uint8_t*, const uint8_t* blurred, uint8_t* out, int32_t width, const int32_t*) {
  for (int64_t i = 0; i < 3 * static_cast<int64_t>(width); ++i) out[i] = blurred[i];
}

// zk_lowp2.dat: the radius (at 0); sigma is a third of it.
const FilterField kGaussFields[] = {{0, 4, 2, 10, 6}};

int Gauss(const FilterRows& rows, const int32_t* v) { return GaussRows(rows, v[0], v[0] / 3.0, KeepBlurred, v); }

// Soft glow: the picture seen through a soft-focus lens. The blur (reach
// twice the radius) and its screen over the picture are averaged into a
// glow, which covers the picture by the strength (percent of full cover).
void Glow(const uint8_t* original, const uint8_t* blurred, uint8_t* out, int32_t width, const int32_t* v) {
  const int32_t cover = v[0] * 255 / 100;
  for (int64_t i = 0; i < 3 * static_cast<int64_t>(width); ++i) {
    const int32_t glow = (blurred[i] + FilterScreen(original[i], blurred[i]) + 1) / 2;
    out[i] = FilterBlend(original[i], glow, cover);
  }
}

// Soft.dat: the strength (byte 84) and the radius (156).
const FilterField kSoftFields[] = {{84, 1, 20, 100, 60}, {156, 1, 2, 10, 6}};

int SoftGlow(const FilterRows& rows, const int32_t* v) {
  return GaussRows(rows, 2 * v[1], 2 * v[1] / 3.0, Glow, v);
}
}  // namespace

const FilterPlugin kFilterGauss = {"zk_lowp2", u8"ぼかし", kFilterKindLine, "zk_lowp2.dat", kGaussFields, 1, -1,
                                   nullptr, Gauss};
const FilterPlugin kFilterSoftGlow = {"soft", u8"ソフトフォーカス", kFilterKindLine, "Soft.dat", kSoftFields, 2, -1,
                                      nullptr, SoftGlow};
