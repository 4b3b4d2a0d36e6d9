// Blending spans by mode against the per-pixel rule: each mode's colour of
// the layer pixel over the pixel below, weighed by the products table. The
// blender computes several pixels at a time and the rest one by one, so the
// cases reach every colour the conversions meet and every length of tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/base/color_models.h"
#include "core/doc/blend.h"
#include "core/doc/mul_table.h"
#include "core/model/plane_data.h"

namespace {

// The colour (blue, green, red) of the hue and saturation of hs with the
// value of the largest channel of v, through the scaled-hue conversions.
void HsvRule(const uint8_t* hs, const uint8_t* v, int* F) {
  int h, s, value;
  RgbToHsv(hs[2], hs[1], hs[0], &h, &s, &value, 1);
  HsvToRgb(h, s, std::max<int>(v[0], std::max(v[1], v[2])), &F[2], &F[1], &F[0], 1);
}

// Mode's colour F of the layer pixel L over the pixel A below.
void ModeRule(int mode, const uint8_t* L, const uint8_t* A, int* F) {
  if (mode == BlendLuminosity) return HsvRule(A, L, F);
  if (mode == BlendHueSat) return HsvRule(L, A, F);
  for (int c = 0; c < 3; ++c) {
    const int l = L[c], a = A[c];
    switch (mode) {
      case BlendMultiply: F[c] = MulTable[l][a]; break;
      case BlendLighter: F[c] = std::max(l, a); break;
      case BlendDarker: F[c] = std::min(l, a); break;
      case BlendHighlight: F[c] = std::min(255, l + a); break;
      case BlendDifference: F[c] = std::abs(l - a); break;
      case BlendOverlay:
        F[c] = a < 128 ? std::min(255, 2 * a * l / 255) : std::max(0, 255 - 2 * (255 - a) * (255 - l) / 255);
        break;
      default: F[c] = l; break;
    }
  }
}

// The pixel below after the blend of L by the weight w; the fourth byte is
// kept.
std::vector<int> Blended(int mode, const uint8_t* L, const uint8_t* A, int w) {
  int F[3];
  ModeRule(mode, L, A, F);
  std::vector<int> out(4);
  for (int c = 0; c < 3; ++c) out[c] = MulTable[A[c]][255 - w] + MulTable[F[c]][w];
  out[3] = A[3];
  return out;
}

std::vector<int> Pixel(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }

}  // namespace

// Every colour as the one whose hue and saturation are kept, at full
// weight: each of the 2^24 colours once, the two modes taking turns by rows,
// with values from the other pixel that run over all levels; greys, ties for
// the largest channel and every hue sector are among them.
TEST(BlendSpan, HueAndSaturationOfEveryColour) {
  std::vector<uint8_t> hueSat(4 * 65536), value(4 * 65536), acc(4 * 65536), layer(4 * 65536);
  const std::vector<uint8_t> alpha(65536, 255);
  uint8_t weightOf[256];
  for (int a = 0; a < 256; ++a) weightOf[a] = static_cast<uint8_t>(a);
  for (int red = 0; red < 256; ++red) {
    const int mode = red % 2 ? BlendHueSat : BlendLuminosity;
    for (int k = 0; k < 65536; ++k) {
      uint8_t* hs = &hueSat[4 * k];
      hs[0] = static_cast<uint8_t>(k), hs[1] = static_cast<uint8_t>(k >> 8), hs[2] = static_cast<uint8_t>(red);
      hs[3] = static_cast<uint8_t>(k * 7);
      uint8_t* v = &value[4 * k];
      // The largest channel takes every level; which channel it is varies.
      const int level = (k + red * 3) & 255;
      for (int c = 0; c < 3; ++c) v[c] = static_cast<uint8_t>((level * (c + 2)) / 4);
      v[(k + red) % 3] = static_cast<uint8_t>(level);
      v[3] = static_cast<uint8_t>(k * 3);
    }
    const std::vector<uint8_t>& below = mode == BlendLuminosity ? hueSat : value;
    layer = mode == BlendLuminosity ? value : hueSat;
    acc = below;
    BlendByMode(mode, acc.data(), layer.data(), alpha.data(), 65536, weightOf);
    for (int k = 0; k < 65536; ++k) {
      int F[3];
      HsvRule(&hueSat[4 * k], &value[4 * k], F);
      const uint8_t* got = &acc[4 * k];
      if (got[0] != F[0] || got[1] != F[1] || got[2] != F[2] || got[3] != below[4 * k + 3])
        FAIL() << "mode " << mode << " colour r" << red << " g" << (k >> 8) << " b" << (k & 255) << " level "
               << ((k + red * 3) & 255) << ": got " << int(got[2]) << "," << int(got[1]) << "," << int(got[0])
               << " want " << F[2] << "," << F[1] << "," << F[0];
    }
  }
}

// Random spans of every mode and of every length up to twenty (and longer),
// at random starts, alphas and layer transparencies, pixel by pixel against
// the rule; the pixels around the span stay as they were.
TEST(BlendSpan, RandomSpansMatchTheRulePixelByPixel) {
  std::mt19937 random(20261219);
  auto byte = [&random] { return static_cast<uint8_t>(random() & 255); };
  std::vector<int> lengths;
  for (int n = 1; n <= 20; ++n) lengths.push_back(n);
  lengths.insert(lengths.end(), {31, 33, 64, 259});
  for (int mode = BlendNormal; mode < kBlendModeCount; ++mode)
    for (int n : lengths)
      for (int round = 0; round < 8; ++round) {
        const int start = static_cast<int>(random() % 4);
        const int transparency = round % 4 == 0 ? 0 : byte();
        uint8_t weightOf[256];
        for (int a = 0; a < 256; ++a) weightOf[a] = MulTable[a][255 - transparency];
        const int total = start + n + 2;
        std::vector<uint8_t> below(4 * total), layer(4 * total), alpha(total);
        for (uint8_t& b : below) b = byte();
        for (uint8_t& b : layer) b = byte();
        for (int k = 0; k < total; ++k) {
          // Runs of clear and of opaque pixels as well as anything between.
          const int kind = static_cast<int>(random() % 4);
          alpha[k] = kind == 0 ? 0 : kind == 1 ? 255 : byte();
        }
        if (round == 1) std::fill(alpha.begin(), alpha.end(), 255);
        // Greys and ties for the largest channel, which the hue treats apart.
        if (round == 2)
          for (int k = 0; k < total; ++k) {
            uint8_t* p = &(k % 2 ? below : layer)[4 * k];
            p[k % 3] = p[(k + 1) % 3];
            if (k % 5 == 0) p[0] = p[1] = p[2];
          }
        std::vector<uint8_t> acc = below;
        BlendByMode(mode, acc.data() + 4 * start, layer.data() + 4 * start, alpha.data() + start, n,
                    weightOf);
        for (int k = 0; k < total; ++k) {
          const bool inside = k >= start && k < start + n;
          const std::vector<int> want = inside ? Blended(mode, &layer[4 * k], &below[4 * k], weightOf[alpha[k]])
                                               : Pixel(&below[4 * k]);
          ASSERT_EQ(Pixel(&acc[4 * k]), want)
              << "mode " << mode << " n " << n << " start " << start << " pixel " << k << " alpha " << int(alpha[k])
              << " transparency " << transparency;
        }
      }
}
