// The Gaussian blur of the rows and the soft glow built on it. The blur is
// separable: each row is blurred across once it is read, kept in a ring of
// blurred rows, and the ring is blurred down for the rows that are put.
// Batches of rows are read, blurred on several threads and put in turn;
// every value is summed in the same order on any thread.
// Weights exp(-k^2 / 2 sigma^2) for k = -reach..reach, normalised; the
// border continues outwards; results round to nearest.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_workers.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Makes each row out of its unprocessed pixels and its blurred ones.
using FinishRow = void (*)(const uint8_t* original, const uint8_t* blurred, uint8_t* out, int32_t width,
                           const int32_t* params);

// The weighted sum of the taps around each of n values, in single
// precision and always in the same order, four values at a time:
// weights[0] x centre, then + weights[k] x (before[k] + after[k]) for
// k = 1 .. reach, where before[k] and after[k] point at the values k taps
// away on either side.
void SumTaps(const float* weights, int32_t reach, const float* centre, const float* const* before,
             const float* const* after, int64_t n, float* out) {
  int64_t i = 0;
  const __m128 w0 = _mm_set1_ps(weights[0]);
  for (; i + 4 <= n; i += 4) {
    __m128 sum = _mm_mul_ps(w0, _mm_loadu_ps(centre + i));
    for (int32_t k = 1; k <= reach; ++k) {
      const __m128 pair = _mm_add_ps(_mm_loadu_ps(before[k] + i), _mm_loadu_ps(after[k] + i));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[k]), pair));
    }
    _mm_storeu_ps(out + i, sum);
  }
  for (; i < n; ++i) {
    float sum = weights[0] * centre[i];
    for (int32_t k = 1; k <= reach; ++k) sum += weights[k] * (before[k][i] + after[k][i]);
    out[i] = sum;
  }
}

// Batches of this many rows are made on the threads at once.
constexpr int32_t kBatchRows = 32;
// Pictures of fewer pixels are made on the calling thread alone.
constexpr int64_t kThreadedPixels = 1 << 18;

int GaussRows(const FilterRows& rows, int32_t reach, double sigma, FinishRow finish, const int32_t* params) {
  if (rows.Empty() || reach < 0) return 0;
  const int32_t w = rows.width, h = rows.height;
  const uint64_t plane = static_cast<uint64_t>(w), span = plane + 2 * static_cast<uint64_t>(reach);
  // Rings of the unprocessed rows (those of the batch blurred down, of the
  // next one blurred across and of the one after it being read, with the
  // reach below), of their blurred-across rows (by channel; the batch blurred
  // down and the next one, with the reach around them) and of the finished
  // rows (two batches).
  const int32_t rawSlots = 3 * kBatchRows + reach, acrossSlots = 2 * kBatchRows + 2 * reach;
  FilterArray<uint8_t> raw(3 * plane * rawSlots), out(3 * plane * 2 * kBatchRows);
  FilterArray<float> acrossRing(3 * plane * acrossSlots), weights(reach + 1);
  if (!raw.Valid() || !out.Valid() || !acrossRing.Valid() || !weights.Valid()) return 0;
  // weights[k] is the weight of the taps k away from the centre.
  double total = 0;
  for (int32_t k = -reach; k <= reach; ++k) total += std::exp(-(k * k) / (2.0 * sigma * sigma));
  for (int32_t k = 0; k <= reach; ++k) weights[k] = static_cast<float>(std::exp(-(k * k) / (2.0 * sigma * sigma)) / total);

  FilterWorkers workers(static_cast<int64_t>(w) * h < kThreadedPixels ? 1 : 0);
  const int threads = workers.Threads();
  // Each thread's work rows.
  FilterArray<float> padded(3 * span * threads), down(3 * plane * threads);
  FilterArray<uint8_t> blurred(3 * plane * threads);
  FilterArray<const float*> pointers(2 * (reach + 1) * static_cast<uint64_t>(threads));
  if (!padded.Valid() || !down.Valid() || !blurred.Valid() || !pointers.Valid()) return 0;
  // Rows outside the picture are its first or last.
  auto slot = [&](int32_t y, int32_t slots) { return static_cast<uint64_t>(FilterClamp(y, 0, h - 1) % slots); };
  auto rawRow = [&](int32_t y) { return raw.Data() + 3 * plane * slot(y, rawSlots); };
  auto acrossRow = [&](int32_t y) { return acrossRing.Data() + 3 * plane * slot(y, acrossSlots); };

  // Row y blurred across, each channel apart, the border continued outwards.
  auto blurAcross = [&](int32_t y, int thread) {
    float* pad = padded.Data() + 3 * span * thread;
    const float** before = pointers.Data() + 2 * (reach + 1) * static_cast<uint64_t>(thread);
    const float** after = before + reach + 1;
    const uint8_t* row = rawRow(y);
    for (int32_t i = 0; i < w + 2 * reach; ++i) {
      const uint8_t* px = row + 3 * static_cast<int64_t>(FilterClamp(i - reach, 0, w - 1));
      for (int c = 0; c < 3; ++c) pad[span * c + i] = px[c];
    }
    float* target = acrossRow(y);
    for (int c = 0; c < 3; ++c) {
      const float* centre = pad + span * c + reach;
      for (int32_t k = 1; k <= reach; ++k) {
        before[k] = centre - k;
        after[k] = centre + k;
      }
      SumTaps(weights.Data(), reach, centre, before, after, w, target + plane * c);
    }
  };
  // Row y blurred down from the rows across, finished into out's row.
  auto blurDown = [&](int32_t y, uint8_t* result, int thread) {
    float* sum = down.Data() + 3 * plane * thread;
    uint8_t* bytes = blurred.Data() + 3 * plane * thread;
    const float** before = pointers.Data() + 2 * (reach + 1) * static_cast<uint64_t>(thread);
    const float** after = before + reach + 1;
    for (int32_t k = 1; k <= reach; ++k) {
      before[k] = acrossRow(y - k);
      after[k] = acrossRow(y + k);
    }
    SumTaps(weights.Data(), reach, acrossRow(y), before, after, static_cast<int64_t>(3 * plane), sum);
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        bytes[3 * static_cast<uint64_t>(x) + c] = FilterByte(static_cast<int32_t>(sum[plane * c + x] + 0.5f));
    finish(rawRow(y), bytes, result, w, params);
  };

  // One job for each batch: the threads blur the batch down from the rows
  // across made by the job before, and blur the next batch's rows across
  // meanwhile; the calling thread reads the rows of the batch after that
  // and puts the batch before.
  int32_t read = 0;  // rows 0 .. read - 1 have been read
  auto readTo = [&](int32_t last) {
    for (last = std::min(h - 1, last); read <= last; ++read) rows.Get(read, rawRow(read));
  };
  auto outRow = [&](int32_t y) { return out.Data() + 3 * plane * (y % (2 * kBatchRows)); };
  // A job of the rows across first .. end - 1 and the rows down y0 .. y1 - 1.
  // Each part takes the next row of the job until none is left, so that a
  // thread that starts late or is held up leaves its rows to the others.
  std::atomic<int32_t> next{0};
  auto start = [&](int32_t first, int32_t end, int32_t y0, int32_t y1) {
    const int32_t downs = y1 - y0, count = downs + end - first;
    next = 0;
    workers.Start(std::min(threads, std::max<int32_t>(1, count)), [&, first, y0, downs, count](int32_t part) {
      for (int32_t k; (k = next++) < count;) {
        if (k < downs)
          blurDown(y0 + k, outRow(y0 + k), part);
        else
          blurAcross(first + k - downs, part);
      }
    });
  };
  // The rows across that the first batch needs (down to its reach below)
  // are made on their own; from then on each job makes those of the next.
  readTo(kBatchRows - 1 + reach);
  int32_t across = read;  // rows 0 .. across - 1 are blurred across once the job ends
  start(0, across, 0, 0);
  readTo(2 * kBatchRows - 1 + reach);
  workers.Wait();
  for (int32_t y0 = 0; y0 < h; y0 += kBatchRows) {
    const int32_t y1 = std::min(h, y0 + kBatchRows);
    start(across, read, y0, y1);
    across = read;
    readTo(y1 + 2 * kBatchRows - 1 + reach);
    for (int32_t y = std::max(0, y0 - kBatchRows); y < y0; ++y) rows.Put(y, outRow(y));
    workers.Wait();
  }
  for (int32_t y = std::max(0, (h - 1) / kBatchRows * kBatchRows); y < h; ++y) rows.Put(y, outRow(y));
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
