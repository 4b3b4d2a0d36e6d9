// Small pixel helpers shared by the kernels.
#pragma once

#include <cstdint>

inline int32_t FilterClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }
inline uint8_t FilterByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Luminance of a blue, green, red pixel with the weights 29, 150, 77 of 256.
inline int32_t FilterLuma(const uint8_t* bgr) { return (29 * bgr[0] + 150 * bgr[1] + 77 * bgr[2] + 128) >> 8; }

// from mixed with to by amount / 255 (amount 0..255, clamped), rounded.
inline uint8_t FilterBlend(int32_t from, int32_t to, int32_t amount) {
  amount = FilterClamp(amount, 0, 255);
  return FilterByte((from * (255 - amount) + to * amount + 127) / 255);
}

// 255 - (255 - a) x (255 - b) / 255: the lighter of two layers seen
// through each other.
inline uint8_t FilterScreen(int32_t a, int32_t b) { return FilterByte(255 - (255 - a) * (255 - b) / 255); }

// Pushes a pixel's channels away from its luminance by percent / 100 (100
// keeps it, 200 doubles the saturation).
inline void FilterSaturate(uint8_t* bgr, int32_t percent) {
  const int32_t y = FilterLuma(bgr);
  for (int c = 0; c < 3; ++c) bgr[c] = FilterByte(y + (bgr[c] - y) * percent / 100);
}

// A piecewise-linear curve through points (x, y), x rising; values before
// the first and after the last point take their ends.
struct FilterRampPoint {
  int32_t x;
  int32_t y;
};
inline int32_t FilterRamp(const FilterRampPoint* points, int32_t count, int32_t x) {
  if (x <= points[0].x) return points[0].y;
  for (int32_t i = 1; i < count; ++i) {
    if (x <= points[i].x) {
      const FilterRampPoint& a = points[i - 1];
      const FilterRampPoint& b = points[i];
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return points[count - 1].y;
}

// The fixed pseudo-random value of a position: every effect that scatters
// takes its chance from the place of the pixel and a seed of its own, so a
// run gives the same picture every time, whatever order the rows come in.
inline uint32_t FilterHash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth noise 0..255: the fixed values of a lattice of the given spacing
// (at least 1), blended bilinearly between its points.
inline int32_t FilterValueNoise(int32_t x, int32_t y, int32_t spacing, uint32_t seed) {
  const int32_t s = spacing < 1 ? 1 : spacing;
  const int32_t i = (x >= 0 ? x : x - s + 1) / s, j = (y >= 0 ? y : y - s + 1) / s;
  const int32_t fx = x - i * s, fy = y - j * s;
  const int32_t v00 = FilterHash(i, j, seed) & 255, v10 = FilterHash(i + 1, j, seed) & 255;
  const int32_t v01 = FilterHash(i, j + 1, seed) & 255, v11 = FilterHash(i + 1, j + 1, seed) & 255;
  const int64_t top = static_cast<int64_t>(v00) * (s - fx) + static_cast<int64_t>(v10) * fx;
  const int64_t bottom = static_cast<int64_t>(v01) * (s - fx) + static_cast<int64_t>(v11) * fx;
  return static_cast<int32_t>((top * (s - fy) + bottom * fy) / (static_cast<int64_t>(s) * s));
}
