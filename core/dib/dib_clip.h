// The clipping rule shared by every run access of the bitmap code.
#pragma once

#include <cstdint>

// A run x0..x1 of row y in a picture of width by height. The run is refused
// when y is outside, x1 < 0 or max(x0, 0) > width - 1. Otherwise x1 is
// clamped to the last column and a negative x0 starts the run at column 0,
// skipping -x0 entries of the caller's buffer (skip). An empty run
// (x0 > x1 inside the row) is accepted and moves nothing (count 0).
struct DibRun {
  int x0;
  int count;
  int64_t skip;
};

inline bool DibClipRun(int width, int height, int y, int x0, int x1, DibRun* run) {
  if (y < 0 || y > height - 1 || x1 < 0 || (x0 > 0 ? x0 : 0) > width - 1) return false;
  run->skip = x0 < 0 ? -static_cast<int64_t>(x0) : 0;
  if (x0 < 0) x0 = 0;
  if (x1 > width - 1) x1 = width - 1;
  run->x0 = x0;
  run->count = x1 >= x0 ? x1 - x0 + 1 : 0;
  return true;
}

// Stride of a packed row of the given width and depth, in 64 bits.
inline uint64_t DibStride(int64_t width, int bits) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32 * 4;
}
