// Integer conversions between RGB and the colour models of the user
// interface: HSV, HLS, the program's CMY with its ink correction, and CMYK.
// Every value is a 32-bit int and every division truncates toward zero.
// Channels run 0..255; hues run 0..359 degrees, or 0..255 when `scaled` is
// set (scaled = degrees * 255 / 359). The functions keep no state and may be
// called from any thread.
#pragma once

#include <algorithm>
#include <cstdint>

// The HSV conversions are defined inline at the end of this file, since the
// blend modes call them for every pixel:
// RgbToHsv(r, g, b, out h, out s, out v, scaled) and
// HsvToRgb(h, s, v, out r, out g, out b, scaled), which takes any hue modulo
// 360 and clamps s and v to 0..255, so every output is always set.

// r, g and b are clamped to 0..255.
void RgbToHls(int r, int g, int b, int* h, int* l, int* s, int scaled);
// l and s are clamped to 0..255; the hue is taken modulo 360 per channel.
void HlsToRgb(int h, int l, int s, int* r, int* g, int* b, int scaled);
// One channel of HlsToRgb: the hue (any value, taken modulo 360) between the
// two levels m1 and m2 (each clamped to 0..255).
int HlsValue(int hue, int m1, int m2);

// The results are clamped to 0..255. RgbToCmy also clamps its inputs, which
// keeps the divisors of the ink correction positive.
void RgbToCmy(int r, int g, int b, int* c, int* m, int* y);
void CmyToRgb(int c, int m, int y, int* r, int* g, int* b);
void RgbToCmyk(int r, int g, int b, int* c, int* m, int* y, int* k);

// ---------------------------------------------------------------------------
namespace color_detail {

inline int Clamp255(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// Any hue into 0..359 degrees; a scaled hue is turned into degrees first.
// Far outside their range hues go through 64 bits, so none overflows.
inline int NormalHue(int hue, int scaled) {
  // Hues in their own range, the usual case, need no more than this.
  if (scaled && hue >= 0 && hue <= 255) return hue * 359 / 255;
  if (!scaled && hue >= 0 && hue < 360) return hue;
  int64_t degrees = scaled ? static_cast<int64_t>(hue) * 359 / 255 : hue;
  degrees %= 360;
  return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

// x / d for the quotients of channel values, which the blend modes compute
// for every pixel: a multiplication by 2^32 / d rounded up is exact for
// 0 <= x < 65536 and 2 <= d <= 255, since x / 2^32 stays below 1 / d.
struct Reciprocals {
  uint32_t of[256];
};
constexpr Reciprocals MakeReciprocals() {
  Reciprocals r{};
  for (uint32_t d = 2; d < 256; ++d) r.of[d] = static_cast<uint32_t>((uint64_t(1) << 32) / d + 1);
  return r;
}
inline constexpr Reciprocals kReciprocals = MakeReciprocals();

inline int Divide(int x, int d) {
  if (x >= 0 && x < 65536 && d >= 2 && d <= 255)
    return static_cast<int>((static_cast<uint64_t>(x) * kReciprocals.of[d]) >> 32);
  return x / d;
}

// The hue of a colour whose channels differ (d = max - min > 0), in degrees
// or scaled. When channels tie for the maximum the later test wins: blue,
// then green, then red; each case needs two of the three distances.
inline int HueOf(int r, int g, int b, int max, int d, int scaled) {
  auto distance = [max, d](int c) { return Divide((max - c) * 255, d); };
  int h;
  if (b == max)
    h = distance(g) - distance(r) + 1020;
  else if (g == max)
    h = distance(r) - distance(b) + 510;
  else
    h = distance(b) - distance(g);
  h = h * 60 / 255;
  if (h < 0) h += 360;
  return scaled ? h * 255 / 359 : h;
}

}  // namespace color_detail

inline void RgbToHsv(int r, int g, int b, int* h, int* s, int* v, int scaled) {
  using namespace color_detail;
  const int max = std::max(r, std::max(g, b));
  const int min = std::min(r, std::min(g, b));
  *v = max;
  *s = max == 0 ? 0 : Divide((max - min) * 255, max);
  *h = *s == 0 ? 0 : HueOf(r, g, b, max, max - min, scaled);
}

inline void HsvToRgb(int h, int s, int v, int* r, int* g, int* b, int scaled) {
  using namespace color_detail;
  h = NormalHue(h, scaled);
  s = Clamp255(s);
  v = Clamp255(v);
  if (s == 0) {
    *r = *g = *b = v;
    return;
  }
  const int i = h / 60;
  const int f = h * 255 / 60 - 255 * i;
  const int p = (255 - s) * v / 255;
  const int q = (255 - s * f / 255) * v / 255;
  const int t = (255 - (255 - f) * s / 255) * v / 255;
  switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
  }
}

