// Pixel effects on 32-bit colour images (blue, green, red, a fourth byte
// that carries nothing): 3 by 3 mean and sharpening, dodge and burn, the
// colour-temperature curves, grain reduction and grain.
//
// Every operation keeps its rows in buffers of its own call, never in the
// object's scratch rows, so that a preview worker and the user-interface
// thread may run them at the same time on different images.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/color_models.h"
#include "core/dib/dib.h"
#include "core/port/status_msg.h"

namespace {

constexpr int kMaxLightening = 140;  // dodge and burn strengths
constexpr int kMaxTemperature = 20;  // colour-temperature slider

bool ColourImage(const c_Vms* image) { return image && image->bits == 32; }

void Report(DibProgressFn progress, int code, intptr_t value) {
  if (progress)
    progress(code, value);
  else
    StatusMsg(kStatusToFrame, code, value);
}

// Code 3 with the row's percentage before every row that is a multiple of
// `every`.
void ReportRow(DibProgressFn progress, int y, int h, int every) {
  if (y % every == 0) Report(progress, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(y) * 100 / h));
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The gamma table that moves level 128 to `level`: t[i] = 255 (i / 255)^g
// with g = ln(level / 255) / ln(128 / 255), truncated.
void GammaTable(int level, uint8_t* table) {
  const double u = 1.0 / 255.0;
  const double g = std::log(level * u) / std::log(128.0 / 255.0);
  for (int i = 0; i < 256; ++i) {
    const double v = 255.0 * std::pow(i * u, g);
    table[i] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, v)));
  }
}

// The generator of the grain: the C library's linear congruence, kept per
// call.
struct GrainRandom {
  uint32_t s;
  int Next() {
    s = s * 214013u + 2531011u;
    return static_cast<int>((s >> 16) & 0x7fff);
  }
};

}  // namespace

// A window of three unprocessed rows (above, current, below) slides down the
// image; each new row is computed into a fourth buffer and written, so no
// written row is ever read again.
template <typename Kernel>
int c_Dib::Filter3x3(c_Vms* image, Kernel kernel) {
  if (!ColourImage(image)) return 0;
  const int w = image->width, h = image->height;
  if (h <= 2 || w <= 2) return 1;
  const size_t bytes = static_cast<size_t>(w) * 4;
  DibBuffer rows(static_cast<uint64_t>(bytes) * 4);
  if (!rows) return 0;
  uint8_t* above = rows.get();
  uint8_t* current = above + bytes;
  uint8_t* below = current + bytes;
  uint8_t* out = below + bytes;
  m_vms.VmsReadRow(image, 0, 0, w - 1, above);
  m_vms.VmsReadRow(image, 1, 0, w - 1, current);
  for (int y = 1; y <= h - 2; ++y) {
    m_vms.VmsReadRow(image, y + 1, 0, w - 1, below);
    std::memcpy(out, current, bytes);  // columns 0 and w - 1 keep their values
    for (int x = 1; x <= w - 2; ++x)
      for (int c = 0; c < 3; ++c) {
        const int l = (x - 1) * 4 + c, m = x * 4 + c, r = (x + 1) * 4 + c;
        const int corners = above[l] + above[r] + below[l] + below[r];
        const int edges = above[m] + below[m] + current[l] + current[r];
        out[m] = kernel(corners, edges, current[m]);
      }
    m_vms.VmsWriteRow(image, y, 0, w - 1, out);
    std::swap(above, current);  // above := current
    std::swap(current, below);  // current := below; below is refilled next
  }
  return 1;
}

int c_Dib::Blur3x3(c_Vms* image) {
  return Filter3x3(image, [](int corners, int edges, int centre) {
    return static_cast<uint8_t>((corners + edges + centre + 4) / 9);
  });
}

int c_Dib::Sharpen3x3(c_Vms* image) {
  return Filter3x3(image, [](int corners, int edges, int centre) {
    return Clamp255((2 * corners - 94 * edges + 488 * centre) / 120);
  });
}

// Every row through one table per channel, with code 3 every 20 rows and
// code 0 at the end.
int c_Dib::MapChannels(c_Vms* image, const uint8_t* blue, const uint8_t* green, const uint8_t* red,
                       DibProgressFn progress) {
  if (!ColourImage(image)) return 0;
  const int w = image->width, h = image->height;
  DibBuffer row(static_cast<uint64_t>(w) * 4);
  if (!row) return 0;
  for (int y = 0; y < h; ++y) {
    ReportRow(progress, y, h, 20);
    uint8_t* p = row.get();
    m_vms.VmsReadRow(image, y, 0, w - 1, p);
    for (int x = 0; x < w; ++x, p += 4) {
      p[0] = blue[p[0]];
      p[1] = green[p[1]];
      p[2] = red[p[2]];
    }
    m_vms.VmsWriteRow(image, y, 0, w - 1, row.get());
  }
  Report(progress, kStatusDone, 0);
  return 1;
}

int c_Dib::Dodge(c_Vms* image, int b, DibProgressFn progress) {
  const int d = 255 - std::clamp(b, 0, kMaxLightening);
  uint8_t t[256];
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(std::min(255, v * 255 / d));
  return MapChannels(image, t, t, t, progress);
}

int c_Dib::Burn(c_Vms* image, int b, DibProgressFn progress) {
  const int d = 255 - std::clamp(b, 0, kMaxLightening);
  uint8_t t[256];
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(std::max(0, 255 - (255 - v) * 255 / d));
  return MapChannels(image, t, t, t, progress);
}

int c_Dib::ColorTemp(c_Vms* image, int value, DibProgressFn progress) {
  const int a = 4 * std::clamp(value, -kMaxTemperature, kMaxTemperature);
  uint8_t red[256], green[256], blue[256];
  GammaTable(128 - a, red);
  GammaTable(128 + a, blue);
  for (int i = 0; i < 256; ++i) green[i] = static_cast<uint8_t>(i);
  return MapChannels(image, blue, green, red, progress);
}

int c_Dib::NoiseReduce(c_Vms* image, int threshold, DibProgressFn progress) {
  if (!ColourImage(image)) return 0;
  const int w = image->width, h = image->height;
  const size_t bytes = static_cast<size_t>(w) * 4;
  DibBuffer rows(static_cast<uint64_t>(bytes) * 4);
  if (!rows) return 0;
  uint8_t* above = rows.get();
  uint8_t* current = above + bytes;
  uint8_t* below = current + bytes;
  uint8_t* out = below + bytes;
  m_vms.VmsReadRow(image, 0, 0, w - 1, current);
  std::memcpy(above, current, bytes);
  auto near = [threshold](const uint8_t* centre, const uint8_t* other) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(centre[c] - other[c]) >= threshold) return false;
    return true;
  };
  for (int y = 0; y < h; ++y) {
    ReportRow(progress, y, h, 10);
    if (y + 1 < h) m_vms.VmsReadRow(image, y + 1, 0, w - 1, below);
    for (int x = 0; x < w; ++x) {
      const uint8_t* centre = current + x * 4;
      const uint8_t* neighbours[4] = {x > 0 ? centre - 4 : nullptr, x + 1 < w ? centre + 4 : nullptr,
                                      y > 0 ? above + x * 4 : nullptr, y + 1 < h ? below + x * 4 : nullptr};
      int sum[3] = {centre[0], centre[1], centre[2]}, count = 1;
      for (const uint8_t* n : neighbours)
        if (n && near(centre, n)) {
          for (int c = 0; c < 3; ++c) sum[c] += n[c];
          ++count;
        }
      uint8_t* o = out + x * 4;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / count);
      o[3] = centre[3];
    }
    m_vms.VmsWriteRow(image, y, 0, w - 1, out);
    std::swap(above, current);  // above := current
    std::swap(current, below);  // current := below; below is refilled next
  }
  Report(progress, kStatusDone, 0);
  return 1;
}

int c_Dib::AddNoise(c_Vms* image, int amount, uint32_t seed) {
  if (!ColourImage(image)) return 0;
  if (amount < 1) return 1;
  const int w = image->width, h = image->height;
  DibBuffer row(static_cast<uint64_t>(w) * 4);
  if (!row) return 0;
  GrainRandom random{seed};
  for (int y = 0; y < h; ++y) {
    uint8_t* p = row.get();
    m_vms.VmsReadRow(image, y, 0, w - 1, p);
    for (int x = 0; x < w; ++x, p += 4) {
      int hue, saturation, value, r, g, b;
      RgbToHsv(p[2], p[1], p[0], &hue, &saturation, &value, 1);
      value += random.Next() % amount - amount / 2;
      HsvToRgb(hue, saturation, value, &r, &g, &b, 1);  // limits the value to 0..255
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
    m_vms.VmsWriteRow(image, y, 0, w - 1, row.get());
  }
  return 1;
}
