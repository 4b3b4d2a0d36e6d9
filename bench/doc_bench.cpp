// Compositing throughput on a 6,000 by 4,000 canvas: 1, 4 and 16 full-size
// layers in normal mode, then 16 layers cycling through the ten blend modes.
// Megapixels of canvas per second, composited in full-width strips of 256
// rows as a merge or a flattening does.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_util.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "frame/canv_data.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kStrip = 256;

// Fills a layer with a colour pattern of its own and an alpha that takes
// every value, the base opaque.
void Paint(CanvData* canvas, int layer) {
  PlaneData* planes = canvas->planes[layer];
  std::vector<uint32_t> colour(kWidth);
  std::vector<uint8_t> alpha(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t seed = static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u + layer * 977u);
      colour[x] = (seed >> 8) & 0x00FFFFFFu;
      alpha[x] = layer == 0 ? 255 : static_cast<uint8_t>((x + y + 37 * layer) & 255);
    }
    g_Vms.VmsWriteRow(planes[kPlaneColor].image, y, 0, kWidth - 1, colour.data());
    g_Vms.VmsWriteRow(planes[kPlaneAlpha].image, y, 0, kWidth - 1, alpha.data());
  }
}

bool AddLayers(CanvData* canvas, int count) {
  while (CanvLayerCount(canvas) < count) {
    const int index = LayerAdd(canvas, 0, 0, kWidth, kHeight);
    if (index < 0) return false;
    Paint(canvas, PlaneLayerOf(index));
  }
  return true;
}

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
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  const CanvLayerGeom base = {0, 0, kWidth, kHeight, 24};
  CanvDataInit(canvas, nullptr, &base, 1);
  canvas->planes[0][kPlaneColor].image = g_Vms.VmsCreate(kWidth, kHeight, 24, 255, 1);
  canvas->planes[0][kPlaneAlpha].image = g_Vms.VmsCreate(kWidth, kHeight, 8, 255, 1);
  if (!canvas->planes[0][kPlaneAlpha].image) {
    std::fprintf(stderr, "cannot create the %d x %d canvas\n", kWidth, kHeight);
    return 1;
  }
  Paint(canvas, 0);
  Report("composite_1_mpxs", Composite(canvas));
  if (AddLayers(canvas, 4)) Report("composite_4_mpxs", Composite(canvas));
  if (AddLayers(canvas, 16)) {
    Report("composite_16_mpxs", Composite(canvas));
    // Layers 1..15 take the modes 1..9, 0 (hidden), 1..5; the base stays normal.
    for (int l = 1; l < 16; ++l) canvas->planes[l][kPlaneColor].blendMode = l % kBlendModeCount;
    Report("composite_modes_mpxs", Composite(canvas));
  }
  Report("peak_working_set_mb", PeakWorkingSetMb());
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
  return 0;
}
