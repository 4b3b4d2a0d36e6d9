#include "core/doc/blend.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/color_models.h"
#include "core/doc/mul_table.h"
#include "core/model/plane_data.h"

namespace {

// The overlay colour of a layer value L over a value A below:
// A < 128: min(255, 2AL / 255); else max(0, 255 - 2(255 - A)(255 - L) / 255).
uint8_t g_overlay[256][256];  // [A][L]

void FillOverlay() {
  for (int a = 0; a < 256; ++a)
    for (int l = 0; l < 256; ++l)
      g_overlay[a][l] = static_cast<uint8_t>(a < 128 ? std::min(255, 2 * a * l / 255)
                                                     : std::max(0, 255 - 2 * (255 - a) * (255 - l) / 255));
}
const int g_overlayFilled = (FillOverlay(), 1);

// Pixels travel as 32-bit words: blue in the low byte, then green, red and
// the fourth byte, which blending never touches.
inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline int Channel(uint32_t pixel, int c) { return (pixel >> (8 * c)) & 255; }

constexpr uint32_t kColorBits = 0x00FFFFFFu;

// The blended colour F of a layer pixel L over the pixel A below, per mode,
// channel by channel.
template <int Mode>
inline uint32_t ModeColor(uint32_t L, uint32_t A) {
  if (Mode == BlendNormal) return L;
  uint32_t F = 0;
  for (int c = 0; c < 3; ++c) {
    const int l = Channel(L, c), a = Channel(A, c);
    int f;
    switch (Mode) {
      case BlendMultiply: f = MulTable[l][a]; break;
      case BlendLighter: f = std::max(l, a); break;
      case BlendDarker: f = std::min(l, a); break;
      case BlendHighlight: f = std::min(255, l + a); break;
      case BlendDifference: f = std::abs(l - a); break;
      case BlendOverlay: f = g_overlay[a][l]; break;
      default: f = l; break;
    }
    F |= static_cast<uint32_t>(f) << (8 * c);
  }
  return F;
}

// Luminosity: hue and saturation of the pixel below with the layer's value;
// hue and saturation: the layer's with the value below. Both through the
// scaled-hue conversions, whose value is the largest channel.
inline uint32_t HsvMix(uint32_t hueSat, uint32_t value) {
  int h, s, v;
  RgbToHsv(Channel(hueSat, 2), Channel(hueSat, 1), Channel(hueSat, 0), &h, &s, &v, 1);
  const int level = std::max(Channel(value, 0), std::max(Channel(value, 1), Channel(value, 2)));
  int r, g, b;
  HsvToRgb(h, s, level, &r, &g, &b, 1);
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16;
}

template <>
inline uint32_t ModeColor<BlendLuminosity>(uint32_t L, uint32_t A) {
  return HsvMix(A, L);
}

template <>
inline uint32_t ModeColor<BlendHueSat>(uint32_t L, uint32_t A) {
  return HsvMix(L, A);
}

// The same products four pixels at a time in 16-bit lanes, exactly:
// (a * b + 128) / 255 == ((a * b + 129) * 257) >> 16 for a, b in 0..255.
inline __m128i Products(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(129));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// x / 255, truncated, for 0 <= x <= 65,025 (255 * 255) in 16-bit lanes.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), _mm_set1_epi16(1)), 8);
}

// The overlay colour in 16-bit lanes: below 128, 2AL / 255 (at most 254);
// from 128, 255 - 2(255 - A)(255 - L) / 255 (at least 1). Each product fits
// 16 bits in the lanes where it is used.
inline __m128i Overlay8(__m128i L, __m128i A) {
  const __m128i full = _mm_set1_epi16(255);
  const __m128i dark = Div255(_mm_slli_epi16(_mm_mullo_epi16(A, L), 1));
  const __m128i light = _mm_sub_epi16(
      full, Div255(_mm_slli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, A), _mm_sub_epi16(full, L)), 1)));
  const __m128i low = _mm_cmplt_epi16(A, _mm_set1_epi16(128));
  return _mm_or_si128(_mm_and_si128(low, dark), _mm_andnot_si128(low, light));
}

// floor(num / den) in 16-bit lanes for 0 <= num <= 65,025 and
// 1 <= den <= 255, through single precision: a quotient that is not a whole
// number lies at least 1/255 below the next one, farther than half a unit in
// the last place of any quotient below 65,536, so the rounded quotient
// truncates to the exact one.
inline __m128i Quotients(__m128i num, __m128i den) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 low = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(num, zero)),
                                _mm_cvtepi32_ps(_mm_unpacklo_epi16(den, zero)));
  const __m128 high = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(num, zero)),
                                 _mm_cvtepi32_ps(_mm_unpackhi_epi16(den, zero)));
  return _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
}

// mask ? a : b, lane by lane.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// One channel (0 blue, 1 green, 2 red) of eight pixels in 16-bit lanes.
inline __m128i Plane8(__m128i p0, __m128i p1, int c) {
  const __m128i byte = _mm_set1_epi32(255);
  return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(p0, _mm_cvtsi32_si128(8 * c)), byte),
                         _mm_and_si128(_mm_srl_epi32(p1, _mm_cvtsi32_si128(8 * c)), byte));
}

// The largest channel of eight pixels in 16-bit lanes.
inline __m128i Level8(__m128i p0, __m128i p1) {
  const __m128i byte = _mm_set1_epi32(255);
  const __m128i m0 = _mm_max_epu8(p0, _mm_max_epu8(_mm_srli_epi32(p0, 8), _mm_srli_epi32(p0, 16)));
  const __m128i m1 = _mm_max_epu8(p1, _mm_max_epu8(_mm_srli_epi32(p1, 8), _mm_srli_epi32(p1, 16)));
  return _mm_packs_epi32(_mm_and_si128(m0, byte), _mm_and_si128(m1, byte));
}

// HsvMix of eight pixels: the hue and saturation of hs0, hs1 with the value
// of v0, v1, step by step as the scalar conversions compute them, into the
// colours of F0, F1 (fourth byte 0). Every constant division is a product
// exact over the range it meets; the divisions by a pixel's own channels go
// through Quotients.
inline void HsvMix8(__m128i hs0, __m128i hs1, __m128i v0, __m128i v1, __m128i* F0, __m128i* F1) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i b = Plane8(hs0, hs1, 0), g = Plane8(hs0, hs1, 1), r = Plane8(hs0, hs1, 2);
  const __m128i v = Level8(v0, v1);
  const __m128i max = _mm_max_epi16(r, _mm_max_epi16(g, b));
  const __m128i d = _mm_sub_epi16(max, _mm_min_epi16(r, _mm_min_epi16(g, b)));
  // Saturation 255d / max: 0 exactly for grey (d = 0), at least 1 otherwise.
  const __m128i s = Quotients(_mm_mullo_epi16(d, full), _mm_max_epi16(max, one));
  // The hue from the distances of two channels to the largest, which the
  // first largest of blue, green and red chooses: 1020 + D(g) - D(r),
  // 510 + D(r) - D(b) or D(b) - D(g), with D(c) = 255 (max - c) / d.
  const __m128i blueTop = _mm_cmpeq_epi16(b, max);
  const __m128i greenTop = _mm_andnot_si128(blueTop, _mm_cmpeq_epi16(g, max));
  const __m128i first = Select(blueTop, g, Select(greenTop, r, b));
  const __m128i second = Select(blueTop, r, Select(greenTop, b, g));
  const __m128i base = Select(blueTop, _mm_set1_epi16(1020), _mm_and_si128(greenTop, _mm_set1_epi16(510)));
  const __m128i dd = _mm_max_epi16(d, one);
  const __m128i distance1 = Quotients(_mm_mullo_epi16(_mm_sub_epi16(max, first), full), dd);
  const __m128i distance2 = Quotients(_mm_mullo_epi16(_mm_sub_epi16(max, second), full), dd);
  // Grey has hue 0; otherwise -255..1275.
  const __m128i hue = _mm_andnot_si128(_mm_cmpeq_epi16(d, zero),
                                       _mm_add_epi16(_mm_sub_epi16(distance1, distance2), base));
  // Degrees: hue * 60 / 255 truncated toward zero, 360 added below zero;
  // |hue| * 60 / 255 is (|hue| * 61,684) >> 18 for |hue| <= 1275.
  const __m128i negative = _mm_cmplt_epi16(hue, zero);
  const __m128i size = _mm_sub_epi16(_mm_xor_si128(hue, negative), negative);
  const __m128i part = _mm_srli_epi16(_mm_mulhi_epu16(size, _mm_set1_epi16(static_cast<short>(61684))), 2);
  const __m128i wraps = _mm_and_si128(negative, _mm_cmpgt_epi16(part, zero));
  const __m128i degrees = Select(wraps, _mm_sub_epi16(_mm_set1_epi16(360), part), part);
  // Scaled to 0..255, degrees * 255 / 359 = (degrees * 46,551) >> 16 for
  // degrees <= 359, and back: scaled * 359 / 255 = scaled + scaled * 104 / 255.
  const __m128i scaled = _mm_mulhi_epu16(degrees, _mm_set1_epi16(static_cast<short>(46551)));
  const __m128i h = _mm_add_epi16(scaled, Div255(_mm_mullo_epi16(scaled, _mm_set1_epi16(104))));
  // The sector h / 60 = (h * 1,093) >> 16 and the fraction
  // h * 255 / 60 - 255 * sector, where h * 255 / 60 = h * 17 / 4.
  const __m128i sector = _mm_mulhi_epu16(h, _mm_set1_epi16(1093));
  const __m128i f = _mm_sub_epi16(_mm_srli_epi16(_mm_mullo_epi16(h, _mm_set1_epi16(17)), 2),
                                  _mm_mullo_epi16(sector, full));
  const __m128i p = Div255(_mm_mullo_epi16(_mm_sub_epi16(full, s), v));
  const __m128i q = Div255(_mm_mullo_epi16(_mm_sub_epi16(full, Div255(_mm_mullo_epi16(s, f))), v));
  const __m128i t =
      Div255(_mm_mullo_epi16(_mm_sub_epi16(full, Div255(_mm_mullo_epi16(_mm_sub_epi16(full, f), s))), v));
  // Red, green and blue by sector: v t p, q v p, p v t, p q v, t p v, v p q.
  // Grey (s = 0, sector 0) gives v for each.
  const __m128i* const bySector[3][6] = {{&v, &q, &p, &p, &t, &v}, {&t, &v, &v, &q, &p, &p}, {&p, &p, &t, &v, &v, &q}};
  __m128i rgb[3] = {zero, zero, zero};
  for (int k = 0; k < 6; ++k) {
    const __m128i in = _mm_cmpeq_epi16(sector, _mm_set1_epi16(static_cast<short>(k)));
    for (int c = 0; c < 3; ++c) rgb[c] = _mm_or_si128(rgb[c], _mm_and_si128(in, *bySector[c][k]));
  }
  const __m128i red = rgb[0], green = rgb[1], blue = rgb[2];
  const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
  *F0 = _mm_unpacklo_epi16(blueGreen, red);
  *F1 = _mm_unpackhi_epi16(blueGreen, red);
}

// F of the eight layer pixels L0, L1 over A0, A1 by the two HSV modes.
template <int Mode>
inline void HsvModeColor8(__m128i L0, __m128i L1, __m128i A0, __m128i A1, __m128i* F0, __m128i* F1) {
  if (Mode == BlendLuminosity)
    HsvMix8(A0, A1, L0, L1, F0, F1);
  else
    HsvMix8(L0, L1, A0, A1, F0, F1);
}

// F of four pixels; the HSV modes fill half the lanes of their eight.
template <int Mode>
inline __m128i ModeColor4(__m128i L, __m128i A) {
  const __m128i zero = _mm_setzero_si128();
  switch (Mode) {
    case BlendNormal: return L;
    case BlendLighter: return _mm_max_epu8(L, A);
    case BlendDarker: return _mm_min_epu8(L, A);
    case BlendHighlight: return _mm_adds_epu8(L, A);
    case BlendDifference: return _mm_or_si128(_mm_subs_epu8(L, A), _mm_subs_epu8(A, L));
    case BlendMultiply:
      return _mm_packus_epi16(Products(_mm_unpacklo_epi8(L, zero), _mm_unpacklo_epi8(A, zero)),
                              Products(_mm_unpackhi_epi8(L, zero), _mm_unpackhi_epi8(A, zero)));
    case BlendOverlay:
      return _mm_packus_epi16(Overlay8(_mm_unpacklo_epi8(L, zero), _mm_unpacklo_epi8(A, zero)),
                              Overlay8(_mm_unpackhi_epi8(L, zero), _mm_unpackhi_epi8(A, zero)));
    case BlendLuminosity:
    case BlendHueSat: {
      __m128i F, same;
      HsvModeColor8<Mode>(L, L, A, A, &F, &same);
      return F;
    }
    default: return L;
  }
}

// The colour of F with the fourth byte of A.
inline __m128i Keep4th(__m128i A, __m128i F) {
  const __m128i colour = _mm_set1_epi32(static_cast<int>(kColorBits));
  return _mm_or_si128(_mm_and_si128(F, colour), _mm_andnot_si128(colour, A));
}

// Weighs four pixels: below * (255 - w) + F * w as products, the fourth
// byte of below kept.
inline __m128i Weigh4(__m128i A, __m128i F, uint32_t weights) {
  const __m128i zero = _mm_setzero_si128();
  __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(weights)), zero);  // w0 w1 w2 w3
  w = _mm_unpacklo_epi16(w, w);                                                      // w0 w0 w1 w1 ...
  const __m128i wLow = _mm_unpacklo_epi32(w, w), wHigh = _mm_unpackhi_epi32(w, w);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i low = _mm_add_epi16(Products(_mm_unpacklo_epi8(A, zero), _mm_sub_epi16(full, wLow)),
                                    Products(_mm_unpacklo_epi8(F, zero), wLow));
  const __m128i high = _mm_add_epi16(Products(_mm_unpackhi_epi8(A, zero), _mm_sub_epi16(full, wHigh)),
                                     Products(_mm_unpackhi_epi8(F, zero), wHigh));
  return Keep4th(A, _mm_packus_epi16(low, high));
}

// The weights of four pixels, the first in the low byte.
inline uint32_t Weights4(const uint8_t* alpha, const uint8_t* weightOf) {
  return static_cast<uint32_t>(weightOf[alpha[0]]) | static_cast<uint32_t>(weightOf[alpha[1]]) << 8 |
         static_cast<uint32_t>(weightOf[alpha[2]]) << 16 | static_cast<uint32_t>(weightOf[alpha[3]]) << 24;
}

// Blends F into the four pixels A at below by their weights.
inline void Put4(uint8_t* below, __m128i A, __m128i F, uint32_t weights) {
  if (weights == 0) return;  // nothing of the layer shows here
  // Fully weighted pixels take F as it is (the products give exactly that).
  const __m128i out = weights == 0xFFFFFFFFu ? Keep4th(A, F) : Weigh4(A, F, weights);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(below), out);
}

// The modes through the HSV conversions, eight pixels at a time; returns the
// number of pixels done, a multiple of eight.
template <int Mode>
int BlendHsvSpan(uint8_t* acc, const uint8_t* layer, const uint8_t* alpha, int n, const uint8_t* weightOf) {
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const uint32_t w0 = Weights4(alpha + k, weightOf), w1 = Weights4(alpha + k + 4, weightOf);
    if ((w0 | w1) == 0) continue;
    uint8_t* below = acc + 4 * k;
    const __m128i A0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below));
    const __m128i A1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + 16));
    const __m128i L0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + 4 * k));
    const __m128i L1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + 4 * k + 16));
    __m128i F0, F1;
    HsvModeColor8<Mode>(L0, L1, A0, A1, &F0, &F1);
    Put4(below, A0, F0, w0);
    Put4(below + 16, A1, F1, w1);
  }
  return k;
}

template <int Mode>
void BlendSpan(uint8_t* acc, const uint8_t* layer, const uint8_t* alpha, int n, const uint8_t* weightOf) {
  int k = Mode == BlendLuminosity || Mode == BlendHueSat ? BlendHsvSpan<Mode>(acc, layer, alpha, n, weightOf) : 0;
  for (; k + 4 <= n; k += 4) {
    const uint32_t weights = Weights4(alpha + k, weightOf);
    if (weights == 0) continue;
    uint8_t* below = acc + 4 * k;
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below));
    Put4(below, A, ModeColor4<Mode>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + 4 * k)), A), weights);
  }
  for (; k < n; ++k) {
    const int w = weightOf[alpha[k]];
    if (w == 0) continue;
    const uint32_t A = Load(acc + 4 * k);
    const uint32_t F = ModeColor<Mode>(Load(layer + 4 * k), A);
    const uint8_t* keep = MulTable[255 - w];
    const uint8_t* put = MulTable[w];
    const uint32_t out = static_cast<uint32_t>(keep[A & 255] + put[F & 255]) |
                         static_cast<uint32_t>(keep[(A >> 8) & 255] + put[(F >> 8) & 255]) << 8 |
                         static_cast<uint32_t>(keep[(A >> 16) & 255] + put[(F >> 16) & 255]) << 16;
    Store(acc + 4 * k, (A & ~kColorBits) | out);
  }
}

}  // namespace

void BlendByMode(int mode, uint8_t* acc, const uint8_t* layer, const uint8_t* alpha, int n, const uint8_t* weightOf) {
  switch (mode) {
    case BlendMultiply: return BlendSpan<BlendMultiply>(acc, layer, alpha, n, weightOf);
    case BlendLighter: return BlendSpan<BlendLighter>(acc, layer, alpha, n, weightOf);
    case BlendDarker: return BlendSpan<BlendDarker>(acc, layer, alpha, n, weightOf);
    case BlendLuminosity: return BlendSpan<BlendLuminosity>(acc, layer, alpha, n, weightOf);
    case BlendHueSat: return BlendSpan<BlendHueSat>(acc, layer, alpha, n, weightOf);
    case BlendHighlight: return BlendSpan<BlendHighlight>(acc, layer, alpha, n, weightOf);
    case BlendDifference: return BlendSpan<BlendDifference>(acc, layer, alpha, n, weightOf);
    case BlendOverlay: return BlendSpan<BlendOverlay>(acc, layer, alpha, n, weightOf);
    // Normal, and any mode a file may bring that the program does not know.
    default: return BlendSpan<BlendNormal>(acc, layer, alpha, n, weightOf);
  }
}
