// The rim around the letters from the exact Euclidean distance of every
// pixel to the nearest letter pixel, computed in two one-dimensional passes
// (columns, then rows) over the lower envelope of parabolas. Distances are
// kept only up to a little beyond the rim, so the work plane holds 16 bits
// a pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plugins/sticker/sticker_draw.h"

namespace {

// Far from every letter, and beyond every bound of the envelope.
constexpr double kFar = 1e10;
constexpr double kBound = 1e20;

// d[q] = min over p of (f[p] + (q - p)^2), for q = 0..n-1; v and z hold the
// envelope's parabolas and their bounds.
void Distance1d(const double* f, int n, double* d, int* v, double* z) {
  int k = 0;
  v[0] = 0;
  z[0] = -kBound;
  z[1] = kBound;
  for (int q = 1; q < n; ++q) {
    double s;
    for (;;) {
      const int p = v[k];
      s = ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * (q - p));
      if (s > z[k]) break;
      --k;  // z[0] is below every s, so k stays at 0 or above
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kBound;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const double dq = q - v[k];
    d[q] = dq * dq + f[v[k]];
  }
}

struct Scratch {
  double* f = nullptr;
  double* d = nullptr;
  double* z = nullptr;
  int* v = nullptr;
  uint16_t* plane = nullptr;
  ~Scratch() {
    std::free(f);
    std::free(d);
    std::free(z);
    std::free(v);
    std::free(plane);
  }
};

}  // namespace

int StickerRim(uint8_t* plane, int width, int height, int radius) {
  if (width < 1 || height < 1 || radius < 1) return 1;
  const int n = std::max(width, height);
  const double cap = (radius + 2.0) * (radius + 2.0);
  Scratch s;
  s.f = static_cast<double*>(std::malloc(sizeof(double) * n));
  s.d = static_cast<double*>(std::malloc(sizeof(double) * n));
  s.z = static_cast<double*>(std::malloc(sizeof(double) * (n + 1)));
  s.v = static_cast<int*>(std::malloc(sizeof(int) * n));
  s.plane = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(width) * height));
  if (!s.f || !s.d || !s.z || !s.v || !s.plane) return 0;
  const size_t w = static_cast<size_t>(width);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) s.f[y] = plane[y * w + x] >= 128 ? 0 : kFar;
    Distance1d(s.f, height, s.d, s.v, s.z);
    for (int y = 0; y < height; ++y) s.plane[y * w + x] = static_cast<uint16_t>(std::min(cap, s.d[y]));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) s.f[x] = s.plane[y * w + x];
    Distance1d(s.f, width, s.d, s.v, s.z);
    uint8_t* row = plane + y * w;
    for (int x = 0; x < width; ++x) {
      // Covered within the radius, fading over the half pixel on each side.
      const double cover = std::min(1.0, std::max(0.0, radius + 0.5 - std::sqrt(s.d[x])));
      row[x] = std::max(row[x], static_cast<uint8_t>(cover * 255 + 0.5));
    }
  }
  return 1;
}
