// Compositing throughput on a 6,000 by 4,000 canvas: 1, 4 and 16 full-size
// layers in normal mode, then 16 layers cycling through the ten blend modes.
// Megapixels of canvas per second, composited in full-width strips of 256
// rows as a merge or a flattening does.
#include <cstdint>
#include <cstdio>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/model/canv_data.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kStrip = 256;

// Megapixels of canvas composited per second, strip by strip through one
// record as the merge and the flattening do.
double Composite(CanvData* canvas) {
  DibRec* strip = g_DibRec.Create(kWidth, kStrip, 32);
  if (!strip) return 0;
  uint64_t check = 0;
  Stopwatch watch;
  for (int y = 0; y < kHeight; y += kStrip) {
    CanvCompositeInto(canvas, 0, y, strip, 0, 0);
    check += strip->block[strip->bitsOffset];
  }
  const double seconds = watch.Seconds();
  if (check == 1) std::printf("#\n");
  g_DibRec.Free(&strip);
  return double(kWidth) * kHeight / 1e6 / seconds;
}

}  // namespace

int main() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "cannot create the %d x %d canvas\n", kWidth, kHeight);
    return 1;
  }
  Report("composite_1_mpxs", Composite(canvas));
  if (BenchAddLayers(canvas, 4)) Report("composite_4_mpxs", Composite(canvas));
  if (BenchAddLayers(canvas, 16)) {
    Report("composite_16_mpxs", Composite(canvas));
    // Layers 1..15 take the modes 1..9, 0 (hidden), 1..5; the base stays normal.
    for (int l = 1; l < 16; ++l) canvas->planes[l][kPlaneColor].blendMode = l % kBlendModeCount;
    Report("composite_modes_mpxs", Composite(canvas));
  }
  Report("peak_working_set_mb", PeakWorkingSetMb());
  BenchFreeCanvas(canvas);
  return 0;
}
