// What the user waits on in the running program, timed from outside through
// its test hook: the real lumivo.exe of the build, copied with its reader
// and writer plug-ins into a folder of the run's own, is given a 6,000 x
// 4,000 JPEG on its command line, and then zoomed in and out on it.
//
// app_open_24mp_ms: from the start of the load of the command line's
// picture to the first paint of the canvas after it was opened (under the
// test hook the program also sums every pixel of the opened picture for its
// log line, which the figure includes). app_start_to_open_ms: from the
// start of the program to the start of that load; it closes its splash
// first, which Wine, on a display without a window manager, takes seconds
// over. app_zoom_step_ms: with the frame and the canvas maximised, from a
// zoom command to the last paint it caused, the median of 20 steps (in,
// out, in, ...) from 100 per cent; app_zoom_step_fit_ms the same from the
// zoom the picture opened at, which shows all of it. Then, at 100 per cent,
// strokes of the brush with real mouse input, each undone:
// app_stroke_paint_ms from letting go of the button to the end of the
// stroke's work, app_undo_stroke_ms from the undo command to the last paint
// it caused, the medians of 5. The times are those at which the lines reached the test
// log, which this program reads every millisecond.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_jpeg.h"
#include "bench/bench_util.h"
#include "res/ids.h"

namespace {

constexpr int kWidth = 6000, kHeight = kBenchPhotoHeight;
constexpr int kZoomSteps = 20;
constexpr int kStrokes = 5;
constexpr DWORD kQuietMs = 400;  // no further paint this long: the step is over

std::string ExeFolder() {
  char path[MAX_PATH] = "";
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string exe(path, n);
  return exe.substr(0, exe.find_last_of('\\') + 1);
}

// The build folder: the one above this program's.
std::string BuildFolder() {
  std::string folder = ExeFolder();
  folder.pop_back();
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The program, its plug-ins and its shipped settings in a folder of their
// own; the files copied, for removing.
bool PlaceProgram(const std::string& build, const std::string& folder, std::vector<std::string>* placed) {
  auto copy = [&](const std::string& name) {
    if (!CopyFileA((build + name).c_str(), (folder + name).c_str(), FALSE)) return false;
    placed->push_back(folder + name);
    return true;
  };
  if (!copy("lumivo.exe") || !copy("exfile.dll")) return false;
  copy("env_2.env");
  for (const char* sub : {"file_r", "file_w"}) {
    CreateDirectoryA((folder + sub).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((build + sub + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      if (!copy(std::string(sub) + "\\" + found.cFileName)) return false;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return true;
}

// The test log's lines with the times they were first seen at.
class HookLog {
 public:
  explicit HookLog(std::string path) : m_path(std::move(path)) {}
  struct Line {
    std::string text;
    double ms;
  };
  // Reads what was added since; the lines in all.
  const std::vector<Line>& Poll(const Stopwatch& clock) {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return m_lines;
    in.seekg(static_cast<std::streamoff>(m_read));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t end; (end = chunk.find("\r\n", start)) != std::string::npos; start = end + 2)
      m_lines.push_back({chunk.substr(start, end - start), clock.Seconds() * 1000.0});
    m_read += start;
    return m_lines;
  }
  // The first line from index `from` on that starts with the text; -1 when
  // none came within the time.
  int WaitFor(const char* start, size_t from, const Stopwatch& clock, double timeoutMs) {
    const double until = clock.Seconds() * 1000.0 + timeoutMs;
    for (;;) {
      const std::vector<Line>& lines = Poll(clock);
      for (size_t k = from; k < lines.size(); ++k)
        if (lines[k].text.compare(0, std::strlen(start), start) == 0) return static_cast<int>(k);
      if (clock.Seconds() * 1000.0 > until) return -1;
      Sleep(1);
    }
  }
  size_t Count() const { return m_lines.size(); }

 private:
  std::string m_path;
  size_t m_read = 0;
  std::vector<Line> m_lines;
};

struct FindFrame {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FrameOf(HWND window, LPARAM lParam) {
  auto* f = reinterpret_cast<FindFrame*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  if (pid != f->pid || std::strcmp(name, "kel_") != 0 || !IsWindowVisible(window)) return TRUE;
  f->found = window;
  return FALSE;
}

// Waits until no paint has come for kQuietMs; the time of the last paint
// logged from line `from` on, or `since` when there was none.
double LastPaint(HookLog& log, size_t from, double since, const Stopwatch& clock) {
  double last = since;
  for (;;) {
    const std::vector<HookLog::Line>& lines = log.Poll(clock);
    for (size_t k = from; k < lines.size(); ++k)
      if (lines[k].text.compare(0, 15, "display painted") == 0) last = std::max(last, lines[k].ms);
    if (clock.Seconds() * 1000.0 - last > kQuietMs) return last;
    Sleep(1);
  }
}

// The time from a command (a zoom step, an undo) to the last paint it
// caused; -1 when none came.
double CommandPaint(HWND frame, int command, HookLog& log, const Stopwatch& clock) {
  const size_t from = log.Count();
  const double start = clock.Seconds() * 1000.0;
  SendMessageA(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  if (log.WaitFor("display painted", from, clock, 10000) < 0) return -1;
  return LastPaint(log, from, start, clock) - start;
}

// The median of kZoomSteps zoom steps (in, out, in, ...); -1 when one of
// them painted nothing.
double MedianCommandPaint(HWND frame, HookLog& log, const Stopwatch& clock) {
  std::vector<double> steps;
  for (int i = 0; i < kZoomSteps; ++i) {
    const double ms = CommandPaint(frame, i % 2 == 0 ? CMD_VIEW_ZOOM_IN : CMD_VIEW_ZOOM_OUT, log, clock);
    if (ms < 0) return -1;
    steps.push_back(ms);
  }
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

BOOL CALLBACK DisplayOf(HWND window, LPARAM lParam) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  if (std::strcmp(name, "CanvWndDispClass") != 0) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = window;
  return FALSE;
}

void Button(DWORD flag) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flag;
  SendInput(1, &in, sizeof(in));
}

// A stroke of the brush across the middle of the visible picture with real
// mouse input; the time from letting go to the end of the stroke's work
// (its press served) or to the last paint it caused, whichever comes later;
// -1 when the press was not served.
double Stroke(HWND frame, HookLog& log, const Stopwatch& clock, int round) {
  HWND display = nullptr;
  EnumChildWindows(frame, DisplayOf, reinterpret_cast<LPARAM>(&display));
  RECT shown;
  if (!display || !GetWindowRect(GetParent(display), &shown)) return -1;
  const int cx = (shown.left + shown.right) / 2, cy = (shown.top + shown.bottom) / 2 - 120 + 40 * round;
  SetCursorPos(cx - 200, cy);
  Sleep(100);
  const size_t from = log.Count();
  Button(MOUSEEVENTF_LEFTDOWN);
  Sleep(60);
  for (int i = 1; i <= 20; ++i) {
    SetCursorPos(cx - 200 + 20 * i, cy + (i % 2) * 6);
    Sleep(15);
  }
  Sleep(60);
  const double start = clock.Seconds() * 1000.0;
  Button(MOUSEEVENTF_LEFTUP);
  const int served = log.WaitFor("left press served", from, clock, 10000);
  if (served < 0) return -1;
  const double last = std::max(log.Poll(clock)[static_cast<size_t>(served)].ms, LastPaint(log, from, start, clock));
  SetCursorPos(0, 0);
  return last - start;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const std::string build = BuildFolder();
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof(temp), temp);
  const std::string folder = std::string(temp) + "lumivo_app_bench_" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::vector<std::string> placed;
  const std::string photo = folder + "photo.jpg", logPath = folder + "hook.log";
  int status = 0;
  if (!PlaceProgram(build, folder, &placed) ||
      !BenchWritePhotoJpeg(build + "file_w\\s_jpg.dll", photo, kWidth, kHeight)) {
    std::fprintf(stderr, "cannot place the program and its picture in %s\n", folder.c_str());
    status = 1;
  }
  placed.push_back(photo);
  placed.push_back(logPath);
  PROCESS_INFORMATION process = {};
  if (status == 0) {
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", logPath.c_str());
    // Away from the picture, so that a zoom keeps the view's centre.
    SetCursorPos(0, 0);
    std::string line = "\"" + folder + "lumivo.exe\" \"" + photo + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    Stopwatch clock;
    HookLog log(logPath);
    if (!CreateProcessA((folder + "lumivo.exe").c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
      std::fprintf(stderr, "cannot start the program\n");
      status = 1;
    } else {
      const int open = log.WaitFor("open ", 0, clock, 120000);
      const int opened = open < 0 ? -1 : log.WaitFor("opened ", static_cast<size_t>(open), clock, 120000);
      const int painted = opened < 0 ? -1 : log.WaitFor("display painted", opened + 1, clock, 30000);
      FindFrame find = {process.dwProcessId, nullptr};
      EnumWindows(FrameOf, reinterpret_cast<LPARAM>(&find));
      if (painted < 0 || !find.found) {
        std::fprintf(stderr, "the picture was not opened and shown\n");
        status = 1;
      } else {
        const std::vector<HookLog::Line>& lines = log.Poll(clock);
        Report("app_start_to_open_ms", lines[static_cast<size_t>(open)].ms);
        Report("app_open_24mp_ms", lines[static_cast<size_t>(painted)].ms - lines[static_cast<size_t>(open)].ms);
        // The largest view: the frame and the canvas maximised, their paints
        // settled first.
        SendMessageA(find.found, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        if (HWND client = FindWindowExA(find.found, nullptr, "MDIClient", nullptr)) {
          const auto canvas = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
          if (canvas) SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(canvas), 0);
        }
        LastPaint(log, log.Count(), clock.Seconds() * 1000.0, clock);
        // Zoom steps from the zoom the picture opened at (the whole picture
        // in the window), then from 100 per cent (the window full of it).
        const double fit = MedianCommandPaint(find.found, log, clock);
        SendMessageA(find.found, WM_COMMAND, CMD_VIEW_ZOOM_100, 0);
        LastPaint(log, log.Count(), clock.Seconds() * 1000.0, clock);
        const double full = MedianCommandPaint(find.found, log, clock);
        if (fit < 0 || full < 0) {
          std::fprintf(stderr, "a zoom step painted nothing\n");
          status = 1;
        } else {
          Report("app_zoom_step_fit_ms", fit);
          Report("app_zoom_step_ms", full);
        }
        // Strokes of the brush at 100 per cent, each undone.
        SendMessageA(find.found, WM_COMMAND, CMD_TOOL_BRUSH, 0);
        std::vector<double> strokes, undos;
        for (int round = 0; round < kStrokes; ++round) {
          const double stroke = Stroke(find.found, log, clock, round);
          const double undo = stroke < 0 ? -1 : CommandPaint(find.found, CMD_EDIT_UNDO, log, clock);
          if (undo < 0) break;
          strokes.push_back(stroke);
          undos.push_back(undo);
        }
        if (undos.size() == static_cast<size_t>(kStrokes)) {
          Report("app_stroke_paint_ms", Median(strokes));
          Report("app_undo_stroke_ms", Median(undos));
        } else {
          std::fprintf(stderr, "a stroke or its undo painted nothing\n");
          status = 1;
        }
      }
      if (find.found) PostMessageA(find.found, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    SetEnvironmentVariableA("LUMIVO_TEST_HOOK", nullptr);
  }
  for (const std::string& f : placed) DeleteFileA(f.c_str());
  // Settings the program wrote on closing.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA((folder + "file_r").c_str());
  RemoveDirectoryA((folder + "file_w").c_str());
  RemoveDirectoryA(folder.c_str());
  return status;
}
