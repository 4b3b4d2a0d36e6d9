// Opening a JPEG whose Exif Orientation turns it, against opening the same
// photo upright: the benchmarks' photo-like picture of 6,000 x 4,000 (24
// Mpx) and of 30,000 x 30,000 (900 Mpx, the largest the program opens), each
// written once through the writer plug-in and copied with an Exif block
// that says Orientation 6 (turned a quarter clockwise) in front of the
// writer's own segments. Each file is opened into a new canvas as the open
// command builds it, in a process of its own, so that its peak of private
// bytes (the memory committed to the process alone, page cache included) is
// the open's own: jpeg_open_upright_<mp>_s, jpeg_open_turned_<mp>_s,
// jpeg_open_turned_to_upright_<mp> (their ratio) and, for the largest size,
// jpeg_open_upright_900mp_private_mb and jpeg_open_turned_900mp_private_mb.
// The 24 Mpx files are opened five times each, upright and turned in turn,
// and the median of each is given; the largest once.
//
// The files are written into the folder given as the first argument (the
// system temporary folder by default) and removed at the end.
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_jpeg.h"
#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plugin.h"
#include "tests/io/open_document.h"

namespace {

struct Size {
  const char* name;
  int width, height;
  bool privateBytes;  // report the peak of private bytes
  int opens;          // of each file
};
const Size kSizes[] = {{"24mp", 6000, kBenchPhotoHeight, false, 5}, {"900mp", 30000, 30000, true, 1}};

std::string ExePath() {
  char path[kPlatMaxPath] = "";
#if defined(_WIN32)
  GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
#else
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n > 0) path[n] = 0;
#endif
  return path;
}

// The build folder: the one above this program's.
std::string BuildFolder() {
  std::string folder = ExePath();
  folder = folder.substr(0, folder.find_last_of("\\/"));
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The memory committed to this process alone, in megabytes.
double PrivateMb() {
#if defined(_WIN32)
  // Wine's own counter of private bytes holds only the pages touched, so
  // the committed private regions are summed, as the system counts them.
  double bytes = 0;
  MEMORY_BASIC_INFORMATION region = {};
  for (const uint8_t* at = nullptr; VirtualQuery(at, &region, sizeof(region)) == sizeof(region);) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += static_cast<double>(region.RegionSize);
    const uint8_t* next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return bytes / 1048576.0;
#else
  // The native build: the resident pages.
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
#endif
}

// The largest PrivateMb while it lives, sampled every 20 ms.
class PrivatePeak {
 public:
  PrivatePeak() : m_thread([this] {
      while (!m_stop.load()) {
        Sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }) {}
  ~PrivatePeak() { Stop(); }
  double Stop() {
    if (m_thread.joinable()) {
      m_stop.store(true);
      m_thread.join();
      Sample();
    }
    return m_peak;
  }

 private:
  void Sample() {
    const double mb = PrivateMb();
    if (mb > m_peak) m_peak = mb;
  }
  std::atomic<bool> m_stop{false};
  double m_peak = 0;
  std::thread m_thread;
};

// Opens the file as a document: the seconds it took, printed as
// <name>_s with the peak of private bytes as <name>_private_mb when asked;
// the exit code.
int OpenOne(const std::string& name, const std::string& path, bool privateBytes) {
  PrivatePeak peak;
  Stopwatch watch;
  auto canvas = OpenDocument(path);
  const double seconds = watch.Seconds();
  const double peakMb = peak.Stop();
  if (!canvas || !canvas->ok()) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  Report((name + "_s").c_str(), seconds);
  if (privateBytes) Report((name + "_private_mb").c_str(), peakMb);
  return 0;
}

// Runs this program again on one file, so that the open's memory is its
// own; the figures it printed (name=value lines), none when it failed.
std::vector<std::string> OpenApart(const std::string& name, const std::string& path, bool privateBytes,
                                   const std::string& folder) {
  const std::string out = folder + "jpeg_open_bench_" + name + ".txt";
  const std::string exe = ExePath();
#if defined(_WIN32)
  std::string line = "\"" + exe + "\" --open " + name + " \"" + path + "\" " + (privateBytes ? "1" : "0");
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE file = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process);
  CloseHandle(file);
  if (!started) return {};
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
#else
  const std::string command =
      "'" + exe + "' --open " + name + " '" + path + "' " + (privateBytes ? "1" : "0") + " > '" + out + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the open of %s failed\n", path.c_str());
#endif
  std::vector<std::string> figures;
  std::ifstream in(out);
  for (std::string figure; std::getline(in, figure);)
    if (figure.find('=') != std::string::npos) figures.push_back(figure);
  in.close();
  PlatFileDelete(out.c_str());
  return figures;
}

// The value of the figure called name, -1 when there is none.
double Figure(const std::vector<std::string>& figures, const std::string& name) {
  for (const std::string& f : figures)
    if (f.rfind(name + "=", 0) == 0) return std::atof(f.c_str() + name.size() + 1);
  return -1;
}

// Opens upright and turned files size.opens times each, in turn, and
// reports the median seconds of each, their ratio, and the largest peak of
// private bytes when asked.
void OpenBoth(const Size& size, const std::string& upright, const std::string& turned, const std::string& folder) {
  const std::string names[2] = {std::string("jpeg_open_upright_") + size.name,
                                std::string("jpeg_open_turned_") + size.name};
  const std::string paths[2] = {upright, turned};
  std::vector<double> seconds[2];
  double privateMb[2] = {-1, -1};
  for (int run = 0; run < size.opens; ++run)
    for (int k = 0; k < 2; ++k) {
      const std::vector<std::string> figures = OpenApart(names[k], paths[k], size.privateBytes, folder);
      const double s = Figure(figures, names[k] + "_s");
      if (s < 0) {
        std::fprintf(stderr, "the open of %s failed\n", paths[k].c_str());
        return;
      }
      seconds[k].push_back(s);
      privateMb[k] = std::max(privateMb[k], Figure(figures, names[k] + "_private_mb"));
    }
  double median[2];
  for (int k = 0; k < 2; ++k) {
    std::sort(seconds[k].begin(), seconds[k].end());
    median[k] = seconds[k][seconds[k].size() / 2];
    Report((names[k] + "_s").c_str(), median[k]);
    if (size.privateBytes) Report((names[k] + "_private_mb").c_str(), privateMb[k]);
  }
  Report((std::string("jpeg_open_turned_to_upright_") + size.name).c_str(), median[1] / median[0]);
}

// A copy of the JPEG with an Exif block of the orientation right after its
// start marker, streamed so that no picture of its size is held.
bool CopyWithOrientation(const std::string& from, const std::string& to, int orientation) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  char start[2] = {};
  if (!in.read(start, 2) || static_cast<uint8_t>(start[0]) != 0xFF || static_cast<uint8_t>(start[1]) != 0xD8)
    return false;
  // "Exif\0\0" and a little-endian TIFF block of one IFD0 entry, Orientation.
  const uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                          0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
  out.write(start, 2);
  out.write(reinterpret_cast<const char*>(exif), sizeof(exif));
  std::vector<char> chunk(1 << 20);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out.write(chunk.data(), in.gcount());
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", BuildFolder().c_str());
  PlugRegistryLoad(g_AppState.programFolder);
  if (argc == 5 && std::strcmp(argv[1], "--open") == 0) {
    const int code = OpenOne(argv[2], argv[3], std::strcmp(argv[4], "1") == 0);
    PlugFree();
    return code;
  }
  char temp[kPlatMaxPath] = "";
  PlatTempFolder(temp, sizeof(temp));
  std::string folder = argc > 1 ? std::string(argv[1]) : std::string(temp);
  if (folder.back() != '\\' && folder.back() != '/') folder += kPlatPathSeparator;
  const std::string writer = BuildFolder() + "file_w" + kPlatPathSeparator + "s_jpg" + kPlugModuleSuffix;
  for (const Size& size : kSizes) {
    const std::string upright = folder + "jpeg_open_bench_upright_" + size.name + ".jpg";
    const std::string turned = folder + "jpeg_open_bench_turned_" + size.name + ".jpg";
    if (!BenchWritePhotoJpeg(writer, upright, size.width, size.height) || !CopyWithOrientation(upright, turned, 6)) {
      std::fprintf(stderr, "cannot write the %s JPEGs\n", size.name);
    } else {
      OpenBoth(size, upright, turned, folder);
    }
    PlatFileDelete(upright.c_str());
    PlatFileDelete(turned.c_str());
  }
  PlugFree();
  return 0;
}
