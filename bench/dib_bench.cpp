// Bitmap operations on a 6,000 by 4,000 colour picture: quality resizing up
// and down, free and quarter-turn rotation, BMP writing and reading.
// With --keep DIR the source picture (bench-src.bmp) and every result are
// written there as BMP files, for comparison with other tools.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/dib/dib.h"
#include "core/plat/plat.h"

namespace {
constexpr int kWidth = 6000, kHeight = 4000;

// A photograph-like picture: smooth gradients, a few hard edges and fine noise.
c_Vms* MakeSource() {
  c_Vms* image = g_Vms.VmsCreate(kWidth, kHeight, 24, 0, 1);
  if (!image) return nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 4);
  // The fixed seed gives the same grain on each run, so timings and kept files can be compared
  // between runs.
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The product wraps modulo 2^32. Bits 16 to 19 of it give 0..15, so the grain is -8..7.
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>((noise >> 16) & 15) - 8;
      const double fx = x / static_cast<double>(kWidth), fy = y / static_cast<double>(kHeight);
      int r = static_cast<int>(255 * fx), g = static_cast<int>(255 * fy), b = static_cast<int>(128 + 100 * std::sin(fx * 20 + fy * 7));
      // Inverts red in 400-pixel tiles along diagonals, which makes the hard edges: tile sums 0,
      // 5, 10 and so on, such as x = 2000 with y = 0.
      if ((x / 400 + y / 400) % 5 == 0) r = 255 - r;
      uint8_t* p = &row[static_cast<size_t>(x) * 4];
      // The grain can push a channel past a byte: an inverted red of 255 plus 7 is 262, which the
      // cast alone would wrap to 6.
      p[0] = static_cast<uint8_t>(std::min(255, std::max(0, b + grain)));
      p[1] = static_cast<uint8_t>(std::min(255, std::max(0, g + grain)));
      p[2] = static_cast<uint8_t>(std::min(255, std::max(0, r + grain)));
      p[3] = 0;
    }
    g_Vms.VmsWriteRow(image, y, 0, kWidth - 1, row.data());
  }
  image->resX = image->resY = 300;
  return image;
}

// Empty means no results are kept; otherwise it ends in a separator, so file names are appended
// directly.
std::string g_keep;

// Writes a result when asked, then frees it.
void Finish(c_Vms** image, const char* name) {
  if (*image && !g_keep.empty()) {
    const std::string path = g_keep + name;
    if (!g_Dib.SaveBmp(*image, path.c_str())) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
  g_Vms.VmsFree(image);
}

template <typename Op>
void Time(const char* figure, const char* keepName, Op op) {
  Stopwatch watch;
  c_Vms* result = op();
  // Read before Finish, so saving a kept result is not part of the figure.
  const double seconds = watch.Seconds();
  // A failed operation prints no figure, and main goes on to the next one.
  if (!result) {
    std::fprintf(stderr, "%s failed\n", figure);
    return;
  }
  Report(figure, seconds);
  Finish(&result, keepName);
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // A trailing --keep without a folder is ignored.
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      g_keep = argv[++i];
      if (!g_keep.empty() && g_keep.back() != '/' && g_keep.back() != '\\') g_keep += '/';
    }
  }
  c_Vms* source = MakeSource();
  if (!source) {
    std::fprintf(stderr, "cannot create the %d x %d picture\n", kWidth, kHeight);
    return 1;
  }
  char temp[kPlatMaxPath];
  PlatTempFolder(temp, sizeof(temp));
  // Without a folder to keep, the prefixed file in the temp folder serves only the write and read
  // timings and is deleted after them.
  const std::string bmp = (g_keep.empty() ? std::string(temp) + "lumivo-bench-" : g_keep) + "bench-src.bmp";

  Stopwatch write;
  if (!g_Dib.SaveBmp(source, bmp.c_str())) {
    std::fprintf(stderr, "cannot write %s\n", bmp.c_str());
    return 1;
  }
  Report("bmp_write_s", write.Seconds());
  Stopwatch read;
  c_Vms* loaded = g_Dib.LoadBmp(bmp.c_str());
  if (loaded) Report("bmp_read_s", read.Seconds());
  g_Vms.VmsFree(&loaded);
  if (g_keep.empty()) PlatFileDelete(bmp.c_str());

  // Each operation starts from the generated picture in memory, not from the reloaded file or an
  // earlier result, so source must live until the last one.
  Time("resize_up_s", "bench-up.bmp", [&] { return g_Dib.ResizeQuality(source, 12000, 8000, 2); });
  Time("resize_down_s", "bench-down.bmp", [&] { return g_Dib.ResizeQuality(source, 3000, 2000, 2); });
  Time("rotate30_s", "bench-rotate30.bmp", [&] { return g_Dib.Rotate(source, 30.0); });
  Time("rotate90_s", "bench-rotate90.bmp", [&] { return g_Dib.Rotate(source, 90.0); });
  g_Vms.VmsFree(&source);
  return 0;
}
