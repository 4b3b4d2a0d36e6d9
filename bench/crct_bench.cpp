// The tone corrections on a 6,000 by 4,000 paged plane without selection:
// the tone curve's Apply in the RGB channel with an S-curve, the levels'
// Apply at 20/120/230, and the brightness-contrast preview with all six
// sliders set on a 1,024 by 768 preview, from the start of its worker to
// its image handed over (the timer's 200 ms left out; it should stay under
// 50 ms to feel live). Given a folder, the corrected picture is then
// written there as crct_24mp.ppm and the two tables as curve_lut.pgm and
// levels_lut.pgm, which scripts/bench maps with `vips maplut` on one thread
// for the peer figures.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_curve.h"
#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/curve_lut.h"
#include "effects/crct/histg_model.h"
#include "effects/crct/preview_model.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kPreviewWidth = 1024, kPreviewHeight = 768;

// A table as a 256 by 1 grey image, for `vips maplut`.
void WriteLut(const std::string& path, const uint8_t* table) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P5\n256 1\n255\n");
  std::fwrite(table, 1, 256, f);
  std::fclose(f);
}

void PreviewUpdate() {
  CanvData* canvas = BenchNewCanvas(kPreviewWidth, kPreviewHeight);
  if (!canvas) return;
  PreviewImages images{};
  PreviewFitBuild(canvas, 0, kPreviewWidth, kPreviewHeight, &images);
  const int32_t sliders[kBrContSliders] = {8, 12, -8, 4, -4, 16};
  double total = 0;
  const int runs = 10;
  for (int i = 0; i < runs; ++i) {
    Stopwatch clock;
    BrContTables tables;
    BrContBuildTables(sliders, i % 2, &tables);
    c_Vms* result = nullptr;
    std::thread worker([&] {
      result = g_Vms.VmsCreate(kPreviewWidth, kPreviewHeight, 24, 255, 1);
      BrContPreviewRender(tables, images.source, result);
      PreviewComposite(result, images.alpha);
    });
    worker.join();
    g_Vms.VmsFree(&images.preview);
    images.preview = result;
    total += clock.Seconds();
  }
  Report("preview_update_ms", total / runs * 1000);
  PreviewFree(&images);
  BenchFreeCanvas(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  g_AppState.paint.opacity = 255;
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "crct_bench: the picture cannot be made\n");
    return 1;
  }
  canvas->curPlane = 0;
  const CrctData curve = BenchSCurve();
  const HistgLevels levels = {20, 120, 230, kHistgBrightness};
  uint8_t map[256];
  for (int v = 0; v < 256; ++v) map[v] = static_cast<uint8_t>(HistgMap(levels, v));
  {
    Stopwatch clock;
    CrctExec(1, canvas, &curve, nullptr, nullptr, nullptr);
    Report("curve_apply_24mp_s", clock.Seconds());
  }
  {
    Stopwatch clock;
    HistgApply(1, levels, canvas, nullptr, nullptr);
    Report("levels_apply_24mp_s", clock.Seconds());
  }
  if (argc > 1) {
    const std::string folder = std::string(argv[1]) + "/";
    if (!BenchWritePpm(canvas->planes[0][0].image, folder + "crct_24mp.ppm"))
      std::fprintf(stderr, "crct_bench: cannot write the peer's picture\n");
    WriteLut(folder + "curve_lut.pgm", curve.table1);
    WriteLut(folder + "levels_lut.pgm", map);
  }
  BenchFreeCanvas(canvas);
  PreviewUpdate();
  return 0;
}
