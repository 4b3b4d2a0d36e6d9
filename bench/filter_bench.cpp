// The filter plug-ins' kernels on a 6,000 by 4,000 picture held in memory,
// at the dialog's default level: the row kernels through rows served from
// memory (the host's paging and masks are not part of this), the bitmap
// kernels on the packed bitmap's pixels.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_util.h"
#include "plugins/filter/kernel/filter_catalog.h"

namespace {
// Times seven filter plug-ins on one generated picture and reports seconds for each, then the peak
// working set. Time chooses between a plug-in's two forms: the row form goes through GetRow and
// PutRow, the bitmap form gets the pixels directly. All runs share one buffer and nothing restores
// it between them, so a later filter starts from what the earlier ones left and the order of calls
// in main affects its input.
constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients, hard edges and fine grain, top row first.
std::vector<uint8_t> MakePicture() {
  std::vector<uint8_t> bgr(3 * static_cast<size_t>(kWidth) * kHeight);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Unsigned arithmetic wraps, and the fixed seed gives the same grain on every run. Bits 16
      // to 19 yield a grain of -8 to 7.
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>((noise >> 16) & 15) - 8;
      const double fx = x / static_cast<double>(kWidth), fy = y / static_cast<double>(kHeight);
      int r = static_cast<int>(255 * fx), g = static_cast<int>(255 * fy);
      const int b = static_cast<int>(128 + 100 * std::sin(fx * 20 + fy * 7));
      // Inverts red in some 400-pixel squares to make the hard edges. At x = 4500, y = 1600 the
      // sum is 11 + 4 = 15, so red 191 becomes 64.
      if ((x / 400 + y / 400) % 5 == 0) r = 255 - r;
      uint8_t* p = &bgr[3 * (static_cast<size_t>(y) * kWidth + x)];
      // Bytes are stored blue, green, red. Without the clamp, dark grain such as -8 would wrap to
      // 248.
      p[0] = static_cast<uint8_t>(std::min(255, std::max(0, b + grain)));
      p[1] = static_cast<uint8_t>(std::min(255, std::max(0, g + grain)));
      p[2] = static_cast<uint8_t>(std::min(255, std::max(0, r + grain)));
    }
  return bgr;
}

// The context is the first byte of the picture, whose rows are 18000 bytes apart without padding.
void GetRow(void* context, int32_t y, uint8_t* row) {
  std::memcpy(row, static_cast<uint8_t*>(context) + 3 * static_cast<size_t>(y) * kWidth, 3 * kWidth);
}
void PutRow(void* context, int32_t y, const uint8_t* row) {
  std::memcpy(static_cast<uint8_t*>(context) + 3 * static_cast<size_t>(y) * kWidth, row, 3 * kWidth);
}

void Time(const char* name, const FilterPlugin& plugin, std::vector<uint8_t>& picture) {
  int32_t values[kFilterMaxFields];
  FilterReadFields(plugin.fields, plugin.fieldCount, nullptr, 0, values);
  Stopwatch watch;
  // A plug-in without a row kernel is run through its bitmap kernel instead.
  if (plugin.lines) {
    FilterRows rows;
    rows.width = kWidth;
    rows.height = kHeight;
    rows.context = picture.data();
    rows.get = GetRow;
    rows.put = PutRow;
    plugin.lines(rows, values);
  } else {
    FilterImage image;
    image.top = picture.data();
    image.stride = 3 * kWidth;
    image.width = kWidth;
    image.height = kHeight;
    plugin.bitmap(image, values, FilterColour());
  }
  Report(name, watch.Seconds());
}
}  // namespace

int main() {
  std::vector<uint8_t> picture = MakePicture();
  Time("filter_gauss_24mp_s", kFilterGauss, picture);
  Time("filter_soft_glow_24mp_s", kFilterSoftGlow, picture);
  Time("filter_shuffle_24mp_s", kFilterShuffle, picture);
  Time("filter_stained_glass_24mp_s", kFilterStainedGlass, picture);
  Time("filter_mosaic_24mp_s", kFilterMosaic, picture);
  Time("filter_watercolour_24mp_s", kFilterWatercolour, picture);
  Time("filter_dot_screen_24mp_s", kFilterDotScreen, picture);
  // The peak covers the whole process, including the 72 MB picture, and can't be assigned to a
  // single filter.
  Report("filter_peak_working_set_mb", PeakWorkingSetMb());
  return 0;
}
