// The filter host on a 6,000 by 4,000 paged plane without selection: the
// Gaussian blur plug-in (zk_lowp2.dll, the line form) at the effect
// dialog's default level (radius 6) through FilterRunPaste, so that every
// row is read through the callbacks from the paged plane and written back
// through the selection mask, the gradation mask and the row blender.
//
// Given a folder, the picture is also written there as gauss_24mp.ppm before
// the run, for the peer figure that scripts/bench takes with vips.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/filter/filter_host.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int32_t kDefaultRadius = 6;

// A program folder of the run's own in the temporary folder, whose
// "filter" folder holds the plug-in and its parameter file.
std::string MakeProgramFolder(const std::string& shipped) {
  char temp[MAX_PATH];
  if (!GetTempPathA(sizeof(temp), temp)) return "";
  const std::string folder = std::string(temp) + "lumivo_gauss_bench_" + std::to_string(GetCurrentProcessId()) + "\\";
  const std::string filters = folder + "filter\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA(filters.c_str(), nullptr);
  if (!CopyFileA((shipped + "zk_lowp2.dll").c_str(), (filters + "zk_lowp2.dll").c_str(), FALSE)) return "";
  FILE* dat = std::fopen((filters + "zk_lowp2.dat").c_str(), "wb");
  if (!dat) return "";
  std::fwrite(&kDefaultRadius, sizeof(kDefaultRadius), 1, dat);
  std::fclose(dat);
  return folder;
}

void RemoveProgramFolder(const std::string& folder) {
  DeleteFileA((folder + "filter\\zk_lowp2.dll").c_str());
  DeleteFileA((folder + "filter\\zk_lowp2.dat").c_str());
  RemoveDirectoryA((folder + "filter").c_str());
  RemoveDirectoryA(folder.c_str());
}

// The shipped plug-ins: "filter" beside the build's programs, one folder
// above the benchmarks.
std::string ShippedFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string exe(path, n);
  exe = exe.substr(0, exe.find_last_of('\\'));
  return exe.substr(0, exe.find_last_of('\\') + 1) + "filter\\";
}

}  // namespace

int main(int argc, char** argv) {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "no canvas\n");
    return 1;
  }
  if (argc > 1 && !BenchWritePpm(canvas->planes[0][kPlaneColor].image, std::string(argv[1]) + "\\gauss_24mp.ppm"))
    std::fprintf(stderr, "cannot write the peer's picture\n");
  const std::string folder = MakeProgramFolder(ShippedFolder());
  if (folder.empty()) {
    std::fprintf(stderr, "no plug-in folder\n");
    return 1;
  }
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.c_str());
  g_AppState.paint.opacity = 255;
  g_AppState.paint.density = 255;
  for (int32_t& may : g_AppState.channelMayChange) may = 1;
  canvas->curPlane = 0;

  HMODULE module = FilterLoad("zk_lowp2.dll");
  if (!module) {
    std::fprintf(stderr, "zk_lowp2.dll does not load\n");
    return 1;
  }
  c_Vms* image = canvas->planes[0][kPlaneColor].image;
  std::vector<uint8_t> before(static_cast<size_t>(kWidth) * 4), after(before.size());
  g_Vms.VmsReadRow(image, kHeight / 2, 0, kWidth - 1, before.data());
  Stopwatch watch;
  FilterRunPaste(canvas, 2, module);
  const double seconds = watch.Seconds();
  g_Vms.VmsReadRow(image, kHeight / 2, 0, kWidth - 1, after.data());
  // A run that changed nothing measured nothing.
  if (before == after || !canvas->modified) {
    std::fprintf(stderr, "the blur did not reach the plane\n");
    return 1;
  }
  Report("gauss_blur_24mp_s", seconds);
  FreeLibrary(module);
  Report("gauss_blur_peak_working_set_mb", PeakWorkingSetMb());
  RemoveProgramFolder(folder);
  BenchFreeCanvas(canvas);
  return 0;
}
