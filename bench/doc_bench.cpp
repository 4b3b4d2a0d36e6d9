// Compositing throughput on a 6,000 by 4,000 canvas: 1, 4 and 16 full-size
// layers in normal mode, then 16 shown layers cycling through the blend
// modes; the 4 layers also in seconds, on all workers and on one.
// Megapixels of canvas per second, composited in full-width strips of 256
// rows as a merge or a flattening does; each figure is the best of three
// passes after one warm-up.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/blend.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "core/model/plane_data.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kStrip = 256;

// Seconds of one pass over the whole canvas, strip by strip through one
// record as the merge and the flattening do.
double CompositeSeconds(CanvData* canvas, DibRec* strip) {
  uint64_t check = 0;
  Stopwatch watch;
  for (int y = 0; y < kHeight; y += kStrip) {
    CanvCompositeInto(canvas, 0, y, strip, 0, 0);
    check += strip->block[strip->bitsOffset];
  }
  const double seconds = watch.Seconds();
  if (check == 1) std::printf("#\n");
  return seconds;
}

// Seconds of the whole canvas: the best of three passes after one that
// warms the page cache.
double BestSeconds(CanvData* canvas) {
  DibRec* strip = g_DibRec.Create(kWidth, kStrip, 32);
  if (!strip) return 0;
  CompositeSeconds(canvas, strip);
  double best = 1e300;
  for (int pass = 0; pass < 3; ++pass) best = std::min(best, CompositeSeconds(canvas, strip));
  g_DibRec.Free(&strip);
  return best;
}

// Megapixels of canvas composited per second.
double Composite(CanvData* canvas) { return double(kWidth) * kHeight / 1e6 / BestSeconds(canvas); }

// Megapixels per second of the blending alone of one row by the modes that
// go through the HSV conversions (luminosity, hue and saturation), on the
// calling thread: varied colours, alphas mostly opaque, best of three.
double BlendHsv() {
  constexpr int kRow = 4096, kRepeats = 1000;
  std::vector<uint8_t> below(4 * kRow), layer(4 * kRow), alpha(kRow);
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16 & 255; };
  for (uint8_t& b : below) b = static_cast<uint8_t>(next());
  for (uint8_t& b : layer) b = static_cast<uint8_t>(next());
  for (uint8_t& a : alpha) a = next() < 192 ? 255 : static_cast<uint8_t>(next());
  uint8_t weightOf[256];
  for (int a = 0; a < 256; ++a) weightOf[a] = static_cast<uint8_t>(a);
  std::vector<uint8_t> acc(below);
  double best = 1e300;
  for (int pass = 0; pass < 4; ++pass) {
    Stopwatch watch;
    for (int r = 0; r < kRepeats; ++r) {
      acc = below;
      BlendByMode(r % 2 ? BlendHueSat : BlendLuminosity, acc.data(), layer.data(), alpha.data(), kRow, weightOf);
    }
    if (pass > 0) best = std::min(best, watch.Seconds());
  }
  if (acc[0] == 1 && acc[1] == 2) std::printf("#\n");
  return double(kRow) * kRepeats / 1e6 / best;
}

}  // namespace

int main() {
  Report("blend_hsv_mpxs", BlendHsv());
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "cannot create the %d x %d canvas\n", kWidth, kHeight);
    return 1;
  }
  Report("composite_threads", WorkPoolThreads());
  Report("composite_1_mpxs", Composite(canvas));
  if (BenchAddLayers(canvas, 4)) {
    const double seconds = BestSeconds(canvas);
    Report("composite_4_mpxs", double(kWidth) * kHeight / 1e6 / seconds);
    Report("composite_4_s", seconds);
    // The same work on the calling thread alone.
    WorkPoolSetLimit(1);
    Report("composite_4_1t_s", BestSeconds(canvas));
    WorkPoolSetLimit(0);
  }
  if (BenchAddLayers(canvas, 16)) {
    Report("composite_16_mpxs", Composite(canvas));
    // Every layer stays shown: layers 1..15 take the blending modes 1..9 and
    // then 1..6 again; the base stays normal.
    for (int l = 1; l < 16; ++l) canvas->planes[l][kPlaneColor].blendMode = 1 + (l - 1) % (kBlendModeCount - 1);
    Report("composite_modes_mpxs", Composite(canvas));
  }
  Report("peak_working_set_mb", PeakWorkingSetMb());
  BenchFreeCanvas(canvas);
  return 0;
}
