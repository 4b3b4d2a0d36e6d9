// The keystone's quad warp on a 6,000 by 4,000 paged plane with its layer
// alpha: the Apply of a trapezoid with vertical sides (the affine engine) and
// of a quad with its top-left corner pulled in (the inverse-bilinear engine),
// both from copies as the dialog takes them; and the preview of a 288 by 448
// fitted picture, which runs on the worker 500 ms after a change and should
// stay well under 50 ms to feel live.
#include <cstdio>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/geometry/quad_warp.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kPreviewWidth = 288, kPreviewHeight = 448;

c_Vms* CopyOf(c_Vms* image) {
  c_Vms* copy = g_Vms.VmsCreate(image->width, image->height, image->bits == 8 ? 8 : 24, 0, 1);
  if (copy && !g_Vms.VmsCopy(copy, image)) g_Vms.VmsFree(&copy);
  return copy;
}

void Preview() {
  c_Vms* source = g_Vms.VmsCreate(kPreviewWidth, kPreviewHeight, 24, 128, 1);
  c_Vms* target = source ? CopyOf(source) : nullptr;
  if (!target) return;
  const TrpCorners corners = {{40, -20, 0, 30}, {30, 0, -10, 0}};
  const int runs = 20;
  Stopwatch clock;
  for (int i = 0; i < runs; ++i) WarpQuad(corners, {source, nullptr, target, nullptr}, kWarpPreview);
  Report("warp_preview_ms", clock.Seconds() / runs * 1000);
  g_Vms.VmsFree(&source);
  g_Vms.VmsFree(&target);
}

}  // namespace

int main() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "warp_bench: the picture cannot be made\n");
    return 1;
  }
  PlaneData& colour = canvas->planes[0][0];
  PlaneData& alpha = canvas->planes[0][1];
  c_Vms* colourCopy = CopyOf(colour.image);
  c_Vms* alphaCopy = alpha.image ? CopyOf(alpha.image) : nullptr;
  if (!colourCopy) {
    std::fprintf(stderr, "warp_bench: the copy cannot be made\n");
    return 1;
  }
  const WarpImages images = {colourCopy, alphaCopy, colour.image, alpha.image};
  {
    const TrpCorners trapezoid = {{0, 0, 0, 0}, {0, 0, -40, 40}};
    Stopwatch clock;
    WarpQuad(trapezoid, images, kWarpApply);
    Report("warp_affine_apply_24mp_s", clock.Seconds());
  }
  {
    const TrpCorners pulled = {{60, 0, 0, 0}, {60, 0, 0, 0}};
    Stopwatch clock;
    WarpQuad(pulled, images, kWarpApply);
    Report("warp_bilinear_apply_24mp_s", clock.Seconds());
  }
  g_Vms.VmsFree(&colourCopy);
  g_Vms.VmsFree(&alphaCopy);
  BenchFreeCanvas(canvas);
  Preview();
  return 0;
}
