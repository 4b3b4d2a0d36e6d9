// The plug-in path of opening and saving pictures: a 6,000 x 4,000
// photo-like picture (shading, edges, noise) in a paged canvas, saved as
// JPEG and PNG through the writers (with the PNG file's size) and opened
// again through the readers into a new paged canvas, as the open command
// builds it. Then, in a process
// of its own, a 30,000 x 30,000 JPEG opened into a canvas, whose working set
// stays within the fixed page cache.
//
// The saved files stay in the folder given as the first argument (the
// system temporary folder by default), where scripts/bench hands them to
// vips and gm for comparison.
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_jpeg.h"
#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plugin.h"
#include "tests/io/open_document.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = kBenchPhotoHeight;
constexpr int kHugeSide = 30000;

// The size of a file in bytes, -1 when it cannot be opened.
long long FileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  long long bytes = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) bytes = std::ftell(file);
  std::fclose(file);
  return bytes;
}

// The build folder: the one above this program's.
std::string BuildFolder() {
  char path[kPlatMaxPath] = "";
#if defined(_WIN32)
  GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
#else
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n > 0) path[n] = 0;
#endif
  std::string folder = path;
  folder = folder.substr(0, folder.find_last_of("\\/"));
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The benchmarks' canvas with its colour plane repainted photo-like.
CanvData* NewPicture() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) return nullptr;
  canvas->resolution = 300;
  std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 4);
  for (int y = 0; y < kHeight; ++y) {
    BenchPhotoRow(y, kWidth, row.data());
    g_Vms.VmsWriteRow(canvas->planes[0][kPlaneColor].image, y, 0, kWidth - 1, row.data());
  }
  return canvas;
}

std::string PlugInFolder(const char* folder, const char* name) {
  return BuildFolder() + folder + kPlatPathSeparator + name + kPlugModuleSuffix;
}

// A 30,000 x 30,000 JPEG of the photo-like picture.
bool WriteHugeJpeg(const std::string& path) {
  return BenchWritePhotoJpeg(PlugInFolder("file_w", "s_jpg"), path, kHugeSide, kHugeSide);
}

int OpenHuge(const std::string& path) {
  Stopwatch watch;
  auto canvas = OpenDocument(path);
  if (!canvas || !canvas->ok()) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  Report("open_30k_s", watch.Seconds());
  Report("open_30k_peak_mb", PeakWorkingSetMb());
  return 0;
}

// Runs this program again on the huge file, so that its working set is the
// open's alone.
void OpenHugeApart(const std::string& path) {
#if defined(_WIN32)
  char exe[kPlatMaxPath] = "";
  GetModuleFileNameA(nullptr, exe, sizeof(exe) - 1);
  std::string line = "\"" + std::string(exe) + "\" --open-30k \"" + path + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(exe, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
#else
  // The shell that runs the command has a /proc/self/exe of its own, so the
  // program's path is read here.
  char exe[kPlatMaxPath] = "";
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return;
  exe[n] = 0;
  const std::string command = "'" + std::string(exe) + "' --open-30k '" + path + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the huge open failed\n");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", BuildFolder().c_str());
  PlugRegistryLoad(g_AppState.programFolder);
  if (argc == 3 && std::strcmp(argv[1], "--open-30k") == 0) return OpenHuge(argv[2]);

  char temp[kPlatMaxPath] = "";
  PlatTempFolder(temp, sizeof(temp));
  std::string folder = argc > 1 ? std::string(argv[1]) : std::string(temp);
  if (folder.back() != '\\' && folder.back() != '/') folder += kPlatPathSeparator;
  CanvData* picture = NewPicture();
  if (!picture) {
    std::fprintf(stderr, "cannot make the %d x %d picture\n", kWidth, kHeight);
    return 1;
  }
  for (const char* kind : {"jpeg", "png"}) {
    const std::string path = folder + "io_bench." + (std::strcmp(kind, "jpeg") == 0 ? "jpg" : "png");
    int saved = 0;
    Stopwatch save;
    const int ok = PlugSaveFile(picture, -1, -1, -1, -1, path.c_str(), 0, &saved);
    const double saveSeconds = save.Seconds();
    if (!ok) {
      std::fprintf(stderr, "cannot save %s\n", path.c_str());
      continue;
    }
    Stopwatch open;
    auto opened = OpenDocument(path);
    const double openSeconds = open.Seconds();
    if (!opened || !opened->ok()) {
      std::fprintf(stderr, "cannot open %s\n", path.c_str());
      continue;
    }
    opened.reset();
    Report(("save_" + std::string(kind) + "_24mp_s").c_str(), saveSeconds);
    if (std::strcmp(kind, "png") == 0) Report("save_png_24mp_bytes", static_cast<double>(FileBytes(path)));
    Report(("open_" + std::string(kind) + "_24mp_s").c_str(), openSeconds);
  }
  BenchFreeCanvas(picture);

  const std::string huge = folder + "io_bench_30k.jpg";
  Stopwatch write;
  if (WriteHugeJpeg(huge)) {
    Report("write_30k_jpeg_s", write.Seconds());
    OpenHugeApart(huge);
    PlatFileDelete(huge.c_str());
  } else {
    std::fprintf(stderr, "cannot write the 30,000 x 30,000 JPEG\n");
  }
  PlugFree();
  return 0;
}
