// The effects drawn from the slopes of the luminance: edge lines, relief and
// shading in the current colour. The light falls from the top left.
#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_planes.h"

#include <cstdlib>

namespace {
// The Sobel slope |gx| + |gy| of the luminance, 0..2040.
int32_t Slope(const FilterLumaPlane& l, int32_t x, int32_t y) {
  const int32_t gx = l.At(x + 1, y - 1) + 2 * l.At(x + 1, y) + l.At(x + 1, y + 1) - l.At(x - 1, y - 1) -
                     2 * l.At(x - 1, y) - l.At(x - 1, y + 1);
  const int32_t gy = l.At(x - 1, y + 1) + 2 * l.At(x, y + 1) + l.At(x + 1, y + 1) - l.At(x - 1, y - 1) -
                     2 * l.At(x, y - 1) - l.At(x + 1, y - 1);
  return std::abs(gx) + std::abs(gy);
}
constexpr int32_t kMaxSlope = 2040;

// Edges are the steepest pixels of the picture, at most 8 percent of them,
// and never a slope below 48: the lowest slope that at most that share of
// the pixels reaches.
constexpr int32_t kEdgePercent = 8;
constexpr int32_t kEdgeSlopeMin = 48;
const int32_t kPenReach2[4] = {0, 1, 2, 5};

// op_edge.dat: the line width (at 56; 0..3) and whether the lines lie over
// the picture (60; otherwise on white). Width w draws every edge pixel with
// a round pen holding the offsets whose squared length is at most
// kPenReach2[w]: a dot, a cross, a 3 x 3 square, a 5 x 5 disc.
const FilterField kEdgeFields[] = {{56, 4, 0, 3, 1}, {60, 4, 0, 1, 1}};

int EdgeLines(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t width = v[0], over = v[1];
  const int32_t w = image.width, h = image.height;
  FilterLumaPlane luma(image);
  FilterArray<uint16_t> slopes(static_cast<uint64_t>(w) * h);
  FilterArray<uint64_t> counts(kMaxSlope + 1);
  if (!luma.Valid() || !slopes.Valid() || !counts.Valid()) return 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t slope = Slope(luma, x, y);
      slopes[static_cast<uint64_t>(y) * w + x] = static_cast<uint16_t>(slope);
      ++counts[slope];
    }
  }
  const uint64_t most = static_cast<uint64_t>(w) * h * kEdgePercent / 100;
  int32_t threshold = kMaxSlope + 1;
  for (uint64_t reached = 0; threshold > 0 && reached + counts[threshold - 1] <= most;)
    reached += counts[--threshold];
  if (threshold < kEdgeSlopeMin) threshold = kEdgeSlopeMin;
  const int32_t pen2 = kPenReach2[width], reach = width == 3 ? 2 : (width ? 1 : 0);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      bool line = false;
      for (int32_t dy = -reach; dy <= reach && !line; ++dy) {
        for (int32_t dx = -reach; dx <= reach && !line; ++dx) {
          const int32_t ex = x + dx, ey = y + dy;
          line = dx * dx + dy * dy <= pen2 && ex >= 0 && ex < w && ey >= 0 && ey < h &&
                 slopes[static_cast<uint64_t>(ey) * w + ex] >= threshold;
        }
      }
      if (line)
        p[0] = p[1] = p[2] = 0;
      else if (!over)
        p[0] = p[1] = p[2] = 255;
    }
  }
  return 1;
}

// op_rlf.dat: the depth (at 56; 0..3, the slope times 1..4) and whether the
// relief keeps the colours (60; otherwise grey stone).
const FilterField kReliefFields[] = {{56, 4, 0, 3, 1}, {60, 4, 0, 1, 1}};

int Relief(const FilterImage& image, const int32_t* v, const FilterColour&) {
  const int32_t depth = v[0] + 1, colour = v[1];
  FilterLumaPlane luma(image);
  if (!luma.Valid()) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const int32_t lift = (luma.At(x - 1, y - 1) - luma.At(x + 1, y + 1)) * depth;
      if (colour) {
        for (int c = 0; c < 3; ++c) p[c] = FilterByte(p[c] + lift);
      } else {
        p[0] = p[1] = p[2] = FilterByte(128 + lift);
      }
    }
  }
  return 1;
}

// Shading: a pixel lower (darker) than the picture three pixels towards the
// light lies in that ground's shadow and takes the current colour by twice
// the difference; flat ground keeps its colour.
constexpr int32_t kShadeReach = 3;

int Shade(const FilterImage& image, const int32_t*, const FilterColour& colour) {
  FilterLumaPlane luma(image);
  if (!luma.Valid()) return 0;
  const uint8_t ink[3] = {colour.blue, colour.green, colour.red};
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x, p += 3) {
      const int32_t shadow = 2 * (luma.At(x - kShadeReach, y - kShadeReach) - luma.At(x, y));
      if (shadow <= 0) continue;
      for (int c = 0; c < 3; ++c) p[c] = FilterBlend(p[c], ink[c], shadow);
    }
  }
  return 1;
}
}  // namespace

const FilterPlugin kFilterEdgeLines = {"op_edge", u8"輪郭線", kFilterKindBitmap, "op_edge.dat", kEdgeFields, 2, -1,
                                       EdgeLines, nullptr};
const FilterPlugin kFilterRelief = {"op_rlf", u8"レリーフ", kFilterKindBitmap, "op_rlf.dat", kReliefFields, 2, -1,
                                    Relief, nullptr};
const FilterPlugin kFilterShade = {"zk_shdw", u8"陰影", kFilterKindColour, nullptr, nullptr, 0, -1, Shade, nullptr};
