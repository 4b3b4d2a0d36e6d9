/*
 * Computes each filter effect in the plainest way, pixel by pixel from an untouched source, as the
 * yardstick for the plug-in kernels. RefFind picks the effect by plug-in name and RefDat builds
 * the parameter file for the same name and level. The two repeat the same level formulas, so a
 * change to one must be made in the other or kernel and reference run with different settings.
 * Channels are in blue, green, red order throughout, and reads beyond the border return the
 * nearest edge pixel through RefPic::Get.
 */
#include "tests/plugins/filter/filter_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "plugins/filter/kernel/filter_pixel.h"

namespace {
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// Amount runs from 0 (from) to 255 (to), and 127 rounds to nearest. From 100 to 200 at 128 gives
// (12700 + 25600 + 127) / 255 = 150.
int Blend(int from, int to, int amount) {
  amount = std::min(255, std::max(0, amount));
  return Clamp((from * (255 - amount) + to * amount + 127) / 255);
}
// Never darkens: with b = 0 the result is a. For 100 and 200 it is 255 - 155 * 55 / 255 = 222.
int Screen(int a, int b) { return Clamp(255 - (255 - a) * (255 - b) / 255); }
// The strength as the option text's Touch changes it: 80 percent at level 0, unchanged at level 2,
// 120 percent at level 4.
int Touched(int strength, int level) { return strength * (100 + 5 * (2 * level - 4)) / 100; }
// Uses the kernels' own hash, since random effects can match only if both sides draw the same
// numbers. RefFixture draws from it too, so changing FilterHash also changes the test picture.
uint32_t Hash(int x, int y, uint32_t seed) { return FilterHash(x, y, seed); }

// Smooth noise: the four lattice values around the point weighted by the
// areas of the opposite rectangles.
int Noise(int x, int y, int s, uint32_t seed) {
  // Floor keeps fx and fy within 0 to s - 1 for negative coordinates too: x = -1 with s = 4 gives
  // i = -1 and fx = 3.
  const int i = static_cast<int>(std::floor(static_cast<double>(x) / s));
  const int j = static_cast<int>(std::floor(static_cast<double>(y) / s));
  const int64_t fx = x - i * s, fy = y - j * s;
  int64_t sum = 0;
  sum += static_cast<int64_t>(Hash(i, j, seed) & 255) * (s - fx) * (s - fy);
  sum += static_cast<int64_t>(Hash(i + 1, j, seed) & 255) * fx * (s - fy);
  sum += static_cast<int64_t>(Hash(i, j + 1, seed) & 255) * (s - fx) * fy;
  sum += static_cast<int64_t>(Hash(i + 1, j + 1, seed) & 255) * fx * fy;
  // The four weights add up to s * s, so the result stays within 0 to 255. With s = 4, fx = 1 and
  // fy = 0 they are 12, 4, 0 and 0 of 16.
  return static_cast<int>(sum / (static_cast<int64_t>(s) * s));
}

// A straight-line curve through the points.
int Ramp(const std::vector<std::pair<int, int>>& points, int x) {
  // Outside the points the end values hold. The first numbers must rise strictly, or the division
  // below could be by zero. Between (0, 0) and (96, 210), x = 48 gives 105.
  if (x <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& a = points[i - 1];
    const auto& b = points[i];
    if (x <= b.first) return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
  }
  return points.back().second;
}

// Moves each channel away from the grey value, so 100 percent changes nothing. Pure red 200 has
// grey 60; at 150 percent red becomes 60 + 210, cut to 255, and blue 60 - 90, cut to 0.
void Saturate(int* bgr, int percent) {
  const int y = (29 * bgr[0] + 150 * bgr[1] + 77 * bgr[2] + 128) >> 8;
  for (int c = 0; c < 3; ++c) bgr[c] = Clamp(y + (bgr[c] - y) * percent / 100);
}

// The callback gets the pixel as integers and may read neighbours from its own source, because
// results go to a separate picture. It has to leave values within 0 to 255, since Set keeps just
// the low byte.
template <typename Each>
RefPic EachPixel(const RefPic& src, Each each) {
  RefPic out = src;
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      int p[3] = {src.Get(x, y, 0), src.Get(x, y, 1), src.Get(x, y, 2)};
      each(x, y, p);
      for (int c = 0; c < 3; ++c) out.Set(x, y, c, p[c]);
    }
  return out;
}

// The mean of the (2r + 1)^2 square around each pixel, rounded.
RefPic BoxMean(const RefPic& src, int r) {
  RefPic out(src.w, src.h);
  // The divisor stays the full square at the border too, where edge pixels are counted again. For
  // r = 1 it is 9 and the rounding term 4.
  const int n = (2 * r + 1) * (2 * r + 1);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) sum += src.Get(x + dx, y + dy, c);
        out.Set(x, y, c, (sum + n / 2) / n);
      }
  return out;
}

// The Gaussian of the square around each pixel, straight in two dimensions.
RefPic Gaussian(const RefPic& src, int reach, double sigma) {
  std::vector<double> w(2 * reach + 1);
  double total = 0;
  // The assignment inside the sum fills the weights and their total together. Dividing by total
  // squared below makes the two-dimensional weights add up to 1, so a flat area keeps its value.
  for (int k = -reach; k <= reach; ++k) total += w[k + reach] = std::exp(-(k * k) / (2 * sigma * sigma));
  RefPic out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx)
            sum += w[dy + reach] * w[dx + reach] / (total * total) * src.Get(x + dx, y + dy, c);
        out.Set(x, y, c, Clamp(static_cast<int>(sum + 0.5)));
      }
  return out;
}

// Sizes a disc so that its share of the cell equals the ink's share of 255. Above 127 the disc is
// the white part and the ink lies around it. With cell 4 and ink 64 the limit is about 1.28: the
// four middle pixels at 0.5 are inked, the next ones at 2.5 are not.
bool HalftoneInked(double d2, int ink, int cell) {
  const double area = static_cast<double>(cell) * cell / (255.0 * 3.14159265358979323846);
  return ink <= 127 ? d2 <= area * ink : d2 > area * (255 - ink);
}

// --- the effects, by DLL name ---

RefPic Shade(const RefPic& src, int, const RefColour& k) {
  const int ink[3] = {k.b, k.g, k.r};
  return EachPixel(src, [&](int x, int y, int* p) {
    // A pixel is tinted when the one three up and three left is lighter. Lumas of 200 there and
    // 150 here give an amount of 100; Blend cuts amounts above 255.
    const int shadow = 2 * (src.Luma(x - 3, y - 3) - src.Luma(x, y));
    if (shadow > 0)
      for (int c = 0; c < 3; ++c) p[c] = Blend(p[c], ink[c], shadow);
  });
}

RefPic RandomDots(const RefPic& src, int, const RefColour& k) {
  // A dot is 2 x 2 pixels, so a pixel is covered if it or its left, upper or upper-left neighbour
  // is a corner. Negative corners are excluded, so no dot enters from outside the picture.
  auto corner = [](int x, int y) { return x >= 0 && y >= 0 && Hash(x, y, 0x5eed0001u) % 25 == 0; };
  return EachPixel(src, [&](int x, int y, int* p) {
    if (corner(x, y) || corner(x - 1, y) || corner(x, y - 1) || corner(x - 1, y - 1)) p[0] = k.b, p[1] = k.g, p[2] = k.r;
  });
}

RefPic Halftone(const RefPic& src, int level, const RefColour&) {
  // The middle value is the one RefDat stores for zk_half: 90 at level 0 and 50 at level 4, which
  // make cells of 4 and 12 pixels.
  const int middle = 100 - (100 * level + 100) / 10;
  const int cell = (100 - middle) / 5 + 2;
  return EachPixel(src, [&](int x, int y, int* p) {
    const int left = x / cell * cell, top = y / cell * cell;
    int sum = 0, n = 0;
    for (int yy = top; yy < std::min(top + cell, src.h); ++yy)
      for (int xx = left; xx < std::min(left + cell, src.w); ++xx) sum += src.Luma(xx, yy), ++n;
    // Cells at the right and bottom may be cut, so n counts the pixels really summed.
    const int ink = 255 - (sum + n / 2) / n;
    // Measured between pixel centre and cell centre, from -1.5 to 1.5 for a cell of 4. A cut cell
    // keeps the centre of the full one.
    const double dx = x - left + 0.5 - cell / 2.0, dy = y - top + 0.5 - cell / 2.0;
    p[0] = p[1] = p[2] = HalftoneInked(dx * dx + dy * dy, ink, cell) ? 0 : 255;
  });
}

int Sobel(const RefPic& s, int x, int y) {
  int gx = 0, gy = 0;
  const int k[3] = {1, 2, 1};
  for (int i = -1; i <= 1; ++i) {
    gx += k[i + 1] * (s.Luma(x + 1, y + i) - s.Luma(x - 1, y + i));
    gy += k[i + 1] * (s.Luma(x + i, y + 1) - s.Luma(x + i, y - 1));
  }
  return std::abs(gx) + std::abs(gy);
}

RefPic EdgeLines(const RefPic& src, int level, const RefColour&) {
  const int widths[5] = {0, 0, 1, 2, 3}, overs[5] = {0, 1, 1, 1, 1};
  const int width = widths[level], over = overs[level];
  std::vector<int> slopes;
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) slopes.push_back(Sobel(src, x, y));
  // Lowers the threshold until one more step would mark over 8 percent of the pixels, 15 of the
  // 192 in a 16 x 12 picture. It starts at 2041 because a Sobel sum is at most 2040, and equal
  // slopes are taken or left together.
  const int most = src.w * src.h * 8 / 100;
  int threshold = 2041;
  while (threshold > 0 && std::count_if(slopes.begin(), slopes.end(), [&](int s) { return s >= threshold - 1; }) <= most)
    --threshold;
  // The floor keeps faint noise in a nearly flat picture from being drawn as lines.
  threshold = std::max(threshold, 48);
  // Squared pen radii: the pixel alone, with its four neighbours, the 3 x 3 square, and the 5 x 5
  // square without its corners.
  const int pen2[4] = {0, 1, 2, 5};
  return EachPixel(src, [&](int x, int y, int* p) {
    bool line = false;
    // Searches the whole picture for every pixel, so the time grows with the square of the pixel
    // count.
    for (int ey = 0; ey < src.h; ++ey)
      for (int ex = 0; ex < src.w; ++ex)
        if ((ex - x) * (ex - x) + (ey - y) * (ey - y) <= pen2[width] && slopes[ey * src.w + ex] >= threshold) line = true;
    if (line)
      p[0] = p[1] = p[2] = 0;
    else if (!over)
      p[0] = p[1] = p[2] = 255;
  });
}

RefPic Relief(const RefPic& src, int level, const RefColour&) {
  const int depths[5] = {0, 0, 1, 2, 3}, colours[5] = {0, 1, 1, 1, 1};
  const int depth = depths[level] + 1, colour = colours[level];
  return EachPixel(src, [&](int x, int y, int* p) {
    // A fall in brightness from upper left to lower right lifts the pixel. Lumas of 120 and 100 at
    // level 2, where depth is 2, add 40; without colour the same lift is applied to mid-grey 128.
    const int lift = (src.Luma(x - 1, y - 1) - src.Luma(x + 1, y + 1)) * depth;
    for (int c = 0; c < 3; ++c) p[c] = colour ? Clamp(p[c] + lift) : Clamp(128 + lift);
  });
}

RefPic Mosaic(const RefPic& src, int level, const RefColour&) {
  // Tiles of 8, 16, 32, 64 and 128 pixels; those cut by the border average just the pixels they
  // have.
  const int tile = 8 << level;
  return EachPixel(src, [&](int x, int y, int* p) {
    const int left = x / tile * tile, top = y / tile * tile;
    for (int c = 0; c < 3; ++c) {
      int sum = 0, n = 0;
      for (int yy = top; yy < std::min(top + tile, src.h); ++yy)
        for (int xx = left; xx < std::min(left + tile, src.w); ++xx) sum += src.Get(xx, yy, c), ++n;
      p[c] = (sum + n / 2) / n;
    }
  });
}

RefPic Negative(const RefPic& src, int level, const RefColour&) {
  const int flags[5][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}};  // red, green, blue
  return EachPixel(src, [&](int, int, int* p) {
    // Channel 0 is blue but flag 0 is red, hence 2 - c.
    for (int c = 0; c < 3; ++c)
      if (flags[level][2 - c]) p[c] = 255 - p[c];
  });
}

RefPic Solarize(const RefPic& src, int level, const RefColour&) {
  const int t = 160 - 20 * level;
  return EachPixel(src, [&](int, int, int* p) {
    for (int c = 0; c < 3; ++c) p[c] = p[c] >= t ? 255 - p[c] : p[c];
  });
}

RefPic Mono(const RefPic& src, int level, const RefColour&) {
  // Modes 0 to 2 pick a row of weights and mode 3 compares with the threshold instead, so the
  // first three thresholds are not used.
  const int modes[5] = {0, 1, 2, 3, 3}, thresholds[5] = {0, 0, 0, 100, 200};
  // Weights of red, green, blue of 256: plain, behind a yellow and a red filter.
  const int weights[3][3] = {{77, 150, 29}, {102, 128, 26}, {179, 77, 0}};
  return EachPixel(src, [&](int x, int y, int* p) {
    int grey;
    if (modes[level] == 3) {
      grey = src.Luma(x, y) >= thresholds[level] ? 255 : 0;
    } else {
      const int* w = weights[modes[level]];
      // Each row of weights adds up to 256, which keeps white at 255.
      grey = (w[0] * p[2] + w[1] * p[1] + w[2] * p[0] + 128) / 256;
    }
    p[0] = p[1] = p[2] = grey;
  });
}

RefPic Dither(const RefPic& src, int, const RefColour&) {
  // Integers, because the errors carried over can push a value below 0 or above 255 before its
  // turn comes.
  std::vector<int> value(src.px.begin(), src.px.end());
  auto at = [&](int x, int y, int c) -> int* {
    // Takes the shares that fall off the sides or the bottom. It is static because its address
    // leaves the lambda.
    static int spill;
    if (x < 0 || x >= src.w || y >= src.h) return &spill;
    return &value[3 * (y * src.w + x) + c];
  };
  RefPic out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        // Reads the value with the errors of earlier pixels already added, so the scan must run
        // left to right and top to bottom. For 200 the output is 255 and the error -55, shared out
        // as -24, -10, -17 and -3; the remainder is dropped.
        const int v = *at(x, y, c);
        const int o = v >= 128 ? 255 : 0;
        const int e = v - o;
        out.Set(x, y, c, o);
        *at(x + 1, y, c) += e * 7 / 16;
        *at(x - 1, y + 1, c) += e * 3 / 16;
        *at(x, y + 1, c) += e * 5 / 16;
        *at(x + 1, y + 1, c) += e * 1 / 16;
      }
  return out;
}

RefPic Gold(const RefPic& src, int, const RefColour&) {
  return EachPixel(src, [&](int x, int y, int* p) {
    // The first curve rises, falls between 96 and 160 and rises again, so mid-tones fold over into
    // bands. The folded value then picks the colour: luma 96 becomes 210, which gives red 239.
    const int s = Ramp({{0, 0}, {96, 210}, {160, 130}, {255, 255}}, src.Luma(x, y));
    p[2] = Ramp({{0, 48}, {128, 212}, {255, 255}}, s);
    p[1] = Ramp({{0, 28}, {128, 160}, {255, 248}}, s);
    p[0] = Ramp({{0, 4}, {128, 48}, {255, 208}}, s);
  });
}

RefPic Sepia(const RefPic& src, int, const RefColour&) {
  return EachPixel(src, [&](int, int, int* p) {
    // Copies are needed because the channels are overwritten while the later sums still use the
    // old values. Red and green weights exceed 1000 in total, so bright pixels are cut at 255.
    const int b = p[0], g = p[1], r = p[2];
    p[2] = Clamp((393 * r + 769 * g + 189 * b) / 1000);
    p[1] = Clamp((349 * r + 686 * g + 168 * b) / 1000);
    p[0] = Clamp((272 * r + 534 * g + 131 * b) / 1000);
  });
}

RefPic Watercolour(const RefPic& src, int level, const RefColour&) {
  // Level 2 gives r = 3 and s = 60. Touch acts on the strength alone, not on the radius.
  const int r = (10 * level + 10) / 5 / 2, s = Touched((100 * level + 100) / 5, level);
  RefPic wash(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      int64_t bestSpread = -1;
      int best[3] = {0, 0, 0};
      // Four squares of r + 1 pixels a side that share this pixel as a corner. The mean of the
      // most even one is taken, which smooths areas without mixing across an edge; on a tie the
      // earlier square stays.
      const int lefts[4] = {x - r, x, x - r, x}, tops[4] = {y - r, y - r, y, y};
      for (int q = 0; q < 4; ++q) {
        int64_t sum[3] = {0, 0, 0}, l = 0, l2 = 0;
        for (int yy = tops[q]; yy <= tops[q] + r; ++yy)
          for (int xx = lefts[q]; xx <= lefts[q] + r; ++xx) {
            for (int c = 0; c < 3; ++c) sum[c] += src.Get(xx, yy, c);
            l += src.Luma(xx, yy);
            l2 += src.Luma(xx, yy) * src.Luma(xx, yy);
          }
        const int64_t n = (r + 1) * (r + 1);
        // The variance times n squared, which orders the squares exactly without fractions.
        const int64_t spread = n * l2 - l * l;
        if (bestSpread < 0 || spread < bestSpread) {
          bestSpread = spread;
          for (int c = 0; c < 3; ++c) best[c] = static_cast<int>((sum[c] + n / 2) / n);
        }
      }
      for (int c = 0; c < 3; ++c) wash.Set(x, y, c, best[c]);
    }
  return EachPixel(wash, [&](int x, int y, int* p) {
    // Slopes come from the finished wash, not the source, so this pass has to follow the first.
    const int slope = std::abs(wash.Luma(x + 1, y) - wash.Luma(x - 1, y)) + std::abs(wash.Luma(x, y + 1) - wash.Luma(x, y - 1));
    // Grain runs from -7 to 8.
    const int grain = static_cast<int>(Hash(x, y, 0x5eed0006u) & 15) - 7;
    for (int c = 0; c < 3; ++c) {
      int v = p[c];
      // Three steps in order: paler towards white, darker along slopes, then grain. At s = 60 a
      // value of 100 first gains 155 * 60 / 400 = 23.
      v += (255 - v) * s / 400;
      v -= slope * s / 100;
      v += grain * s / 100;
      p[c] = Clamp(v);
    }
  });
}

RefPic Pastel(const RefPic& src, int level, const RefColour&) {
  const int half = (10 * level + 10) / 5 / 2, s = Touched((100 * level + 100) / 5, level);
  return EachPixel(src, [&](int x, int y, int* p) {
    const int lift = s * (16 + static_cast<int>(Hash(x, y, 0x5eed0008u) & 63));
    for (int c = 0; c < 3; ++c) {
      int sum = 0;
      // Averages along a diagonal from lower left to upper right, which makes the strokes.
      for (int t = -half; t <= half; ++t) sum += src.Get(x + t, y - t, c);
      const int n = 2 * half + 1, mean = (sum + n / 2) / n;
      // The lift is a share of the distance to white. With s = 60 and a hash of 0 it is 960, so a
      // mean of 100 gains 155 * 960 / 16000 = 9.
      p[c] = Clamp(mean + (255 - mean) * lift / 16000);
    }
  });
}

RefPic Glass(const RefPic& src, int level, const RefColour&) {
  const double reach = Touched((50 * level + 50) / 5, level) / 5.0;
  const int spacing = 4 * ((5 * level + 5) / 5);
  // Turns noise of 0 to 255 into a shift from -reach to just under reach. Level 2 has a reach of 6
  // pixels and noise cells of 12.
  auto push = [&](int noise) { return static_cast<int>(std::lround((noise - 128) / 128.0 * reach)); };
  return EachPixel(src, [&](int x, int y, int* p) {
    const int dx = push(Noise(x, y, spacing, 0x5eed0071u));
    const int dy = push(Noise(x, y, spacing, 0x5eed0072u));
    for (int c = 0; c < 3; ++c) p[c] = src.Get(x + dx, y + dy, c);
  });
}

RefPic Highlights(const RefPic& src, int level, const RefColour&) {
  const int strength = Touched((100 * level + 100) / 5, level), reach = (100 * level + 100) / 5;
  // From 220 at level 0 down to 140 at level 4, so the divisor 255 - threshold stays positive.
  const int threshold = 240 - reach;
  RefPic bright(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        // Keeps a pixel in proportion to how far it passes the threshold. At level 2 the threshold
        // is 180, so a luma of 210 keeps 30 / 75 of each channel.
        const int over = src.Luma(x, y) - threshold;
        bright.Set(x, y, c, over > 0 ? src.Get(x, y, c) * over / (255 - threshold) : 0);
      }
  const RefPic glow = BoxMean(bright, 2 + reach / 10);
  return EachPixel(src, [&](int x, int y, int* p) {
    for (int c = 0; c < 3; ++c) p[c] = Screen(p[c], Clamp(glow.Get(x, y, c) * 2 * strength / 100));
  });
}

RefPic Bumps(const RefPic& src, int level, const RefColour&) {
  const int d = (100 * level + 100) / 5;
  // Touch changes the depth alone; count and irregularity stay as in the file.
  const int depth = Touched(d, level), count = d, irregularity = d;
  // At least 3, since a picture narrower than the count would give 0: 16 / 60 becomes 3.
  const int grid = std::max(3, src.w / count), jitter = grid * irregularity / 200;
  auto height = [&](int x, int y) {
    int best = 0;
    const int r2 = grid * grid / 2;
    // Jitter can move a bump's centre, so the neighbouring grid cells are searched too and the
    // highest bump wins. Ground between bumps stays at 0.
    for (int j = y / grid - 1; j <= y / grid + 1; ++j)
      for (int i = x / grid - 1; i <= x / grid + 1; ++i) {
        const int bx = i * grid + grid / 2 + static_cast<int>(Hash(i, j, 0x5eed0011u) % (2 * jitter + 1)) - jitter;
        const int by = j * grid + grid / 2 + static_cast<int>(Hash(i, j, 0x5eed0012u) % (2 * jitter + 1)) - jitter;
        best = std::max(best, r2 - (x - bx) * (x - bx) - (y - by) * (y - by));
      }
    return best * 255 / r2;
  };
  return EachPixel(src, [&](int x, int y, int* p) {
    // Brightens where the surface falls towards the lower right and darkens where it rises.
    const int slope = height(x - 1, y - 1) - height(x + 1, y + 1);
    for (int c = 0; c < 3; ++c) p[c] = Clamp(p[c] + slope * depth / 200);
  });
}

RefPic Terracotta(const RefPic& src, int level, const RefColour&) {
  const int cover = Touched((100 * level + 100) / 5, level) * 255 / 100;
  return EachPixel(src, [&](int x, int y, int* p) {
    const int l = src.Luma(x, y);
    // Grain runs from -32 to 31. Its 5 and 50 are the fixed values that RefDat writes for flt9.
    const int grain = (Noise(x, y, 5, 0x5eed0009u) - 128) * 50 / 200;
    const int model = (src.Luma(x - 1, y - 1) - src.Luma(x + 1, y + 1)) / 4;
    const int clay[3] = {Ramp({{0, 12}, {110, 45}, {200, 105}, {255, 185}}, l),
                         Ramp({{0, 24}, {110, 80}, {200, 150}, {255, 215}}, l),
                         Ramp({{0, 60}, {110, 170}, {200, 222}, {255, 245}}, l)};
    for (int c = 0; c < 3; ++c) p[c] = Blend(p[c], Clamp(clay[c] + grain + model), cover);
  });
}

RefPic Pointillism(const RefPic& src, int level, const RefColour&) {
  // Level 2 gives size 2, jitter 13 and cells of 5 pixels. RefDat stores the jitter before the
  // division by 3, as 41.
  const int size = (5 * level + 5) / 8 + 1, jitter = (level >= 2 ? 3 * level + 35 : 3 * level + 30) / 3;
  const int strength = Touched((100 * level + 100) / 5, level), cell = 2 * size + 1;
  return EachPixel(src, [&](int x, int y, int* p) {
    int best = -1, bi = 0, bj = 0, bx = 0, by = 0;
    for (int j = y / cell - 1; j <= y / cell + 1; ++j)
      for (int i = x / cell - 1; i <= x / cell + 1; ++i) {
        const int cx = i * cell + static_cast<int>(Hash(i, j, 0x5eed0141u) % cell);
        const int cy = j * cell + static_cast<int>(Hash(i, j, 0x5eed0142u) % cell);
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // The nearest centre within size + 1 wins, and on a tie the one found first.
        if (d2 <= (size + 1) * (size + 1) && (best < 0 || d2 < best)) best = d2, bi = i, bj = j, bx = cx, by = cy;
      }
    if (best < 0) {
      p[0] = 240, p[1] = 248, p[2] = 250;
      return;
    }
    const int shade = static_cast<int>(Hash(bi, bj, 0x5eed0143u) % (2 * jitter + 1)) - jitter;
    // Colour and shade depend on the dot, not the pixel, so a dot is of one colour. A centre may
    // lie outside the picture, where Get supplies the edge pixel.
    for (int c = 0; c < 3; ++c) p[c] = Clamp(src.Get(bx, by, c) + shade);
    Saturate(p, 100 + strength);
  });
}

RefPic Bleed(const RefPic& src, int level, const RefColour&) {
  const int distance = (20 * level + 20) / 5;
  const int cover = Touched((100 * level + 100) / 5, level) * 255 / 100, radius = 1 + (100 * level + 100) / 5 / 25;
  RefPic spread = EachPixel(src, [&](int x, int y, int* p) {
    // At level 2 the distance is 12 and the shift runs from -12 to 11.
    const int dx = (Noise(x, y, distance, 0x5eed0151u) - 128) * distance / 128;
    const int dy = (Noise(x, y, distance, 0x5eed0152u) - 128) * distance / 128;
    // Taking the smaller value lets dark colours spread into light ones and never the reverse.
    for (int c = 0; c < 3; ++c) p[c] = std::min(p[c], src.Get(x + dx, y + dy, c));
  });
  const RefPic soft = BoxMean(spread, radius);
  return EachPixel(src, [&](int x, int y, int* p) {
    for (int c = 0; c < 3; ++c) p[c] = Blend(p[c], soft.Get(x, y, c), cover);
  });
}

RefPic DotScreen(const RefPic& src, int level, const RefColour&) {
  // The lower limit matters at level 0, where Touched(2, 0) is 1.
  const int cell = std::max(2, Touched((10 * level + 10) / 5, level));
  const double pi = 3.14159265358979323846;
  const double degrees[3] = {0.0, 75.0, 15.0};  // blue (yellow), green (magenta), red (cyan)
  return EachPixel(src, [&](int x, int y, int* p) {
    for (int c = 0; c < 3; ++c) {
      const double co = std::cos(degrees[c] * pi / 180.0), si = std::sin(degrees[c] * pi / 180.0);
      // Turns the pixel's centre into the channel's own rotated grid. The cell's centre is found
      // there and turned back to choose the source pixel, so a whole dot takes its ink from one
      // place.
      const double u = (x + 0.5) * co + (y + 0.5) * si, w = -(x + 0.5) * si + (y + 0.5) * co;
      const double cu = (std::floor(u / cell) + 0.5) * cell, cw = (std::floor(w / cell) + 0.5) * cell;
      const int sx = static_cast<int>(std::floor(cu * co - cw * si)), sy = static_cast<int>(std::floor(cu * si + cw * co));
      const int ink = 255 - src.Get(sx, sy, c);
      p[c] = HalftoneInked((u - cu) * (u - cu) + (w - cw) * (w - cw), ink, cell) ? 0 : 255;
    }
  });
}

RefPic Gauss(const RefPic& src, int level, const RefColour&) {
  // Same value as in RefDat; sigma is a third of it.
  const int radius = 2 * level + 2;
  return Gaussian(src, radius, radius / 3.0);
}

RefPic Shuffle(const RefPic& src, int level, const RefColour&) {
  const int reach = 4 << level;
  return EachPixel(src, [&](int x, int y, int* p) {
    // Offsets cover -reach to reach inclusive, -4 to 4 at level 0. The two seeds make the
    // directions independent.
    const int dx = static_cast<int>(Hash(x, y, 0x5eed0091u) % (2 * reach + 1)) - reach;
    const int dy = static_cast<int>(Hash(x, y, 0x5eed0092u) % (2 * reach + 1)) - reach;
    for (int c = 0; c < 3; ++c) p[c] = src.Get(x + dx, y + dy, c);
  });
}

RefPic StainedGlass(const RefPic& src, int level, const RefColour&) {
  const int v = (50 * level + 50) / 5;
  const int size = std::max(4, src.w / v);
  const double lead = std::max(1.0, size * v / 400.0);
  // Rounded up so that a strip cut by the border still has a seed.
  const int columns = (src.w + size - 1) / size, rows = (src.h + size - 1) / size;
  // Every pixel's pane, and the distances to its nearest and next seed.
  std::vector<int> pane(src.w * src.h);
  std::vector<double> gap(src.w * src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      std::vector<std::pair<int64_t, int>> seeds;
      for (int j = y / size - 1; j <= y / size + 1; ++j)
        for (int i = x / size - 1; i <= x / size + 1; ++i) {
          // Must come before the seed is placed: the hash is unsigned, so a negative i or j would
          // wrap round in the sums below.
          if (i < 0 || j < 0 || i >= columns || j >= rows) continue;
          const int64_t sx = i * size + Hash(i, j, 0x5eed0101u) % size, sy = j * size + Hash(i, j, 0x5eed0102u) % size;
          seeds.push_back({(x - sx) * (x - sx) + (y - sy) * (y - sy), j * columns + i});
        }
      // A stable sort settles equal distances by cell order, which decides the pane.
      std::stable_sort(seeds.begin(), seeds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      pane[y * src.w + x] = seeds[0].second;
      // With a single seed there is no second pane, so the infinite gap keeps lead from being
      // drawn.
      gap[y * src.w + x] = seeds.size() < 2 ? HUGE_VAL
                                            : std::sqrt(static_cast<double>(seeds[1].first)) -
                                                  std::sqrt(static_cast<double>(seeds[0].first));
    }
  return EachPixel(src, [&](int x, int y, int* p) {
    if (gap[y * src.w + x] < lead) {
      p[0] = 16, p[1] = 20, p[2] = 24;
      return;
    }
    int64_t sum[3] = {0, 0, 0}, n = 0;
    // Averages the pane over the whole picture, with the pixels under the lead included. The pixel
    // itself always counts, so n is at least 1.
    for (int yy = 0; yy < src.h; ++yy)
      for (int xx = 0; xx < src.w; ++xx)
        if (pane[yy * src.w + xx] == pane[y * src.w + x]) {
          for (int c = 0; c < 3; ++c) sum[c] += src.Get(xx, yy, c);
          ++n;
        }
    for (int c = 0; c < 3; ++c) p[c] = static_cast<int>((sum[c] + n / 2) / n);
    Saturate(p, 100 + v);
  });
}

RefPic Shake(const RefPic& src, int level, const RefColour&) {
  const int d = (8 * level + 8) / 5;
  return EachPixel(src, [&](int x, int y, int* p) {
    for (int c = 0; c < 3; ++c) {
      int sum = 0;
      // The division cuts towards zero: with d = 1 the five offsets are -1, 0, 0, 0 and 1.
      for (int t = -2; t <= 2; ++t) sum += src.Get(x + t * d / 2, y + t * d / 2, c);
      p[c] = (sum + 2) / 5;
    }
  });
}

RefPic SoftGlow(const RefPic& src, int level, const RefColour&) {
  // Level 2 gives a cover of 153 and a reach of 12. Touch has no part here.
  const int cover = (100 * level + 100) / 5 * 255 / 100, reach = 2 * ((10 * level + 10) / 5);
  const RefPic blur = Gaussian(src, reach, reach / 3.0);
  return EachPixel(src, [&](int x, int y, int* p) {
    for (int c = 0; c < 3; ++c) {
      const int b = blur.Get(x, y, c);
      // The glow is the rounded mean of the blur and the blur screened over the pixel.
      p[c] = Blend(p[c], (b + Screen(p[c], b) + 1) / 2, cover);
    }
  });
}

std::vector<uint8_t> Int32s(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  return out;
}

// Everything but the three value bytes is zero; a plug-in with fewer fields gets 0 in the rest.
std::vector<uint8_t> Template(int b84, int b156, int b228) {
  std::vector<uint8_t> out(500, 0);
  out[84] = static_cast<uint8_t>(b84);
  out[156] = static_cast<uint8_t>(b156);
  out[228] = static_cast<uint8_t>(b228);
  return out;
}
}  // namespace

// Repeats the edge pixels outwards, so effects need no border checks. The picture must have at
// least one pixel.
int RefPic::Get(int x, int y, int c) const {
  x = std::min(std::max(x, 0), w - 1);
  y = std::min(std::max(y, 0), h - 1);
  return px[3 * (y * w + x) + c];
}

// Does not check the position and keeps the low byte: 256 would be stored as 0.
void RefPic::Set(int x, int y, int c, int value) { px[3 * (y * w + x) + c] = static_cast<uint8_t>(value); }

// The weights add up to 256, so white stays 255.
int RefPic::Luma(int x, int y) const { return (29 * Get(x, y, 0) + 150 * Get(x, y, 1) + 77 * Get(x, y, 2) + 128) / 256; }

RefPic RefFixture(int width, int height) {
  RefPic pic(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Slopes in all channels give smooth areas, and the light and the dark block give hard
      // edges. Noise of -10 to 10 from a seed per channel breaks up flats. On small pictures the
      // blocks just fall outside.
      int bgr[3] = {200 - 6 * x - 4 * y, 30 + 18 * y, 20 + 14 * x};
      if (x >= 3 && x <= 6 && y >= 2 && y <= 5) bgr[0] = 235, bgr[1] = 245, bgr[2] = 250;
      if (x >= 9 && x <= 13 && y >= 6 && y <= 9) bgr[0] = 40, bgr[1] = 20, bgr[2] = 10;
      for (int c = 0; c < 3; ++c) pic.Set(x, y, c, Clamp(bgr[c] + static_cast<int>(Hash(x, y, 77u + c) % 21) - 10));
    }
  return pic;
}

RefEffect RefFind(const std::string& name) {
  static const std::map<std::string, RefEffect> kEffects = {
      {"zk_shdw", Shade},       {"zk_randd", RandomDots}, {"zk_half", Halftone},     {"op_edge", EdgeLines},
      {"op_rlf", Relief},       {"zk_mos", Mosaic},       {"zk_rev", Negative},      {"zk_solr", Solarize},
      {"zk_mono_", Mono},       {"zk_artd", Dither},      {"metal2", Gold},          {"zk_sep", Sepia},
      {"flt6", Watercolour},    {"flt8", Pastel},         {"flt7", Glass},           {"flt2", Highlights},
      {"flt1", Bumps},          {"flt9", Terracotta},     {"flt14", Pointillism},    {"flt15", Bleed},
      {"flt13", DotScreen},     {"zk_lowp2", Gauss},      {"zk_kaki", Shuffle},      {"flt10", StainedGlass},
      {"flt12", Shake},         {"soft", SoftGlow},
  };
  const auto it = kEffects.find(name);
  // An unknown name gives null, which the caller has to check before the call.
  return it == kEffects.end() ? nullptr : it->second;
}

std::vector<uint8_t> RefDat(const std::string& name, int L) {
  // The dialog's parameter files, level by level.
  if (name == "zk_lowp2") return Int32s({2 * L + 2});
  if (name == "zk_half") return Int32s({0, 100 - (100 * L + 100) / 10, 0});
  if (name == "op_edge" || name == "op_rlf") {
    const int a[5] = {0, 0, 1, 2, 3}, b[5] = {0, 1, 1, 1, 1};
    // Fourteen zeros put the two values at bytes 56 and 60.
    return Int32s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, a[L], b[L]});
  }
  if (name == "zk_mos") return Int32s({8 << L, 8 << L});
  if (name == "zk_kaki") return Int32s({4 << L, 4 << L});
  if (name == "flt6" || name == "flt8") return Template((10 * L + 10) / 5, (100 * L + 100) / 5, 0);
  if (name == "flt1") return Template((100 * L + 100) / 5, (100 * L + 100) / 5, (100 * L + 100) / 5);
  if (name == "flt7") return Template((50 * L + 50) / 5, (5 * L + 5) / 5, 0);
  if (name == "flt9") return Template((100 * L + 100) / 5, 50, 5);
  if (name == "flt10") return Template((50 * L + 50) / 5, (50 * L + 50) / 5, (50 * L + 50) / 5);
  if (name == "flt12") return Template((8 * L + 8) / 5, (8 * L + 8) / 5, 0);
  if (name == "flt13") return Template((10 * L + 10) / 5, 0, 0);
  if (name == "flt14") return Template((5 * L + 5) / 8 + 1, L >= 2 ? 3 * L + 35 : 3 * L + 30, (100 * L + 100) / 5);
  if (name == "flt15") return Template((20 * L + 20) / 5, (100 * L + 100) / 5, (100 * L + 100) / 5);
  if (name == "zk_rev") {
    const int t[5][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}};
    return Int32s({t[L][0], t[L][1], t[L][2]});
  }
  if (name == "soft") return Template((100 * L + 100) / 5, (10 * L + 10) / 5, 0);
  if (name == "flt2") return Template((100 * L + 100) / 5, (100 * L + 100) / 5, 0);
  if (name == "zk_solr") return Int32s({160 - 20 * L});
  if (name == "zk_mono_") {
    const int t[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 100, 0}, {3, 200, 0}};
    return Int32s({t[L][0], t[L][1], t[L][2]});
  }
  // Names without a parameter file end here with no bytes.
  return {};
}
