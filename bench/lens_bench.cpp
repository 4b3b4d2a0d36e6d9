// The lens correction at its defaults on a 6,000 by 4,000 paged plane with
// its layer alpha (every pixel read through its four neighbours, the work
// images written and the interior copied back), and one preview render of
// 288 by 192 as the dialog's worker makes it.
#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/geometry/lens_model.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

}  // namespace

int main() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) return 1;
  c_Lens model;
  LensInit(&model);
  const LensParams params = kLensDefaults;
  {
    Stopwatch watch;
    if (!LensApply(&model, canvas, &params)) return 1;
    const double seconds = watch.Seconds();
    Report("lens_apply_6000x4000_s", seconds);
    Report("lens_apply_mpixel_per_s", kWidth * double(kHeight) / 1e6 / seconds);
  }
  c_Vms *preview = nullptr, *source = nullptr;
  LensBuildPreview(canvas, 0, 288, 448, &preview, &source);
  if (!source) return 1;
  {
    Stopwatch watch;
    c_Vms* rendered = LensPreviewRender(params, source);
    Report("lens_preview_render_ms", watch.Seconds() * 1000);
    g_Vms.VmsFree(&rendered);
  }
  g_Vms.VmsFree(&preview);
  g_Vms.VmsFree(&source);
  Report("lens_peak_working_set_mb", PeakWorkingSetMb());
  BenchFreeCanvas(canvas);
  return 0;
}
