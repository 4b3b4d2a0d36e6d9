// The tone corrections on a 6,000 by 4,000 paged plane without selection:
// the tone curve's Apply in the RGB channel with an S-curve, the levels'
// Apply at 20/120/230, and the brightness-contrast preview with all six
// sliders set on a 1,024 by 768 preview, from the start of its worker to
// its image handed over (the timer's 200 ms left out; it should stay under
// 50 ms to feel live). When the vips command is installed the same table
// is also mapped by `vips maplut` on one thread over the same picture.
#include <cstdio>
#include <cstdlib>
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

#ifndef _WIN32
// The peer: the plane written as a PPM file, the table as a 256 by 1 grey
// image, `vips maplut` timed on one thread. Nothing is reported without vips.
void VipsPeer(CanvData* canvas, const char* name, const uint8_t* table) {
  if (std::system("command -v vips >/dev/null 2>&1") != 0) return;
  const std::string folder = "/tmp/crct_bench_vips";
  if (std::system(("mkdir -p " + folder).c_str()) != 0) return;
  FILE* f = std::fopen((folder + "/in.ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
  std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 4), rgb(static_cast<size_t>(kWidth) * 3);
  c_Vms* image = canvas->planes[0][0].image;
  for (int y = 0; y < kHeight; ++y) {
    g_Vms.VmsReadRow(image, y, 0, kWidth - 1, row.data());
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) rgb[static_cast<size_t>(x) * 3 + c] = row[static_cast<size_t>(x) * 4 + 2 - c];
    std::fwrite(rgb.data(), 1, rgb.size(), f);
  }
  std::fclose(f);
  f = std::fopen((folder + "/lut.pgm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P5\n256 1\n255\n");
  std::fwrite(table, 1, 256, f);
  std::fclose(f);
  const std::string command = "cd " + folder + " && VIPS_CONCURRENCY=1 vips maplut in.ppm out.v lut.pgm";
  Stopwatch clock;
  const int status = std::system(command.c_str());
  if (status == 0) Report(name, clock.Seconds());
  std::system(("rm -rf " + folder).c_str());
}
#else
void VipsPeer(CanvData*, const char*, const uint8_t*) {}
#endif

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

int main() {
  g_AppState.paint.opacity = 255;
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "crct_bench: the picture cannot be made\n");
    return 1;
  }
  canvas->curPlane = 0;
  const CrctData curve = BenchSCurve();
  {
    Stopwatch clock;
    CrctExec(1, canvas, &curve, nullptr, nullptr, nullptr);
    Report("curve_apply_24mp_s", clock.Seconds());
  }
  VipsPeer(canvas, "vips_maplut_24mp_s", curve.table1);
  const HistgLevels levels = {20, 120, 230, kHistgBrightness};
  {
    Stopwatch clock;
    HistgApply(1, levels, canvas, nullptr, nullptr);
    Report("levels_apply_24mp_s", clock.Seconds());
  }
  uint8_t map[256];
  for (int v = 0; v < 256; ++v) map[v] = static_cast<uint8_t>(HistgMap(levels, v));
  VipsPeer(canvas, "vips_maplut_levels_24mp_s", map);
  BenchFreeCanvas(canvas);
  PreviewUpdate();
  return 0;
}
