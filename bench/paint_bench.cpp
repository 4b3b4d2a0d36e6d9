// Brush painting on a 6,000 by 4,000 layer through the paged store, without
// repaint: a fixed stroke of a 100-pixel soft colour brush fed to the stroke
// loop as scripted cursor samples on a zigzag, the single dab of the largest
// tip, and the memory traffic of a dab beside the machine's copy speed. A
// stroke keeps up with a 1,000 Hz mouse at size 100 while a dab takes at
// most 1 ms. Then a dab of the 100-pixel tip of every brush kind the tools
// offer, and of restore painting, each the median of many at fresh places.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "tests/tools/scripted_input.h"
#include "tools/stroke/paint_stroke.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kStrokeDabs = 2000;
constexpr double kBrushRadius = 49.5;  // a 100-pixel tip
constexpr double kLargestRadius = 127;

void SetBrush(double radius) {
  PaintState& p = g_AppState.paint;
  p.pen.TipType = kTipSoft3;
  p.pen.radiusX = p.pen.radiusY = radius;
  PenTipBuild(0);
}

// Samples of a zigzag across the canvas: segments of 50 pixels along x and
// 20 (45 where it turns) along y, each of which the line step of the 100-pixel brush (12.5)
// fills with four dabs, so 500 segments lay the stroke's 2,000 dabs.
std::vector<ScriptPoint> Zigzag(double* length) {
  std::vector<ScriptPoint> points;
  int x = 200, y = 200, dx = 50, dy = 20;
  points.push_back({x, y});
  *length = 0;
  for (int i = 0; i < kStrokeDabs / 4; ++i) {
    int step = dy;
    if (x + dx > kWidth - 200 || x + dx < 200) {
      // At the edge the zigzag turns back 45 pixels lower, x still the
      // longer axis of the segment.
      dx = -dx;
      step = 45;
    } else {
      dy = -dy;
    }
    x += dx;
    y += step;
    *length += std::hypot(static_cast<double>(dx), static_cast<double>(step));
    points.push_back({x, y});
  }
  return points;
}

// The median time of single dabs of the current brush at places spread over
// the canvas, in milliseconds. Smudge alternates picking up (even dab
// counters) and laying down; the parity chooses which of them is timed.
double MedianDabMs(CanvData* canvas, int restore, int counterParity) {
  PaintState& p = g_AppState.paint;
  std::vector<double> times;
  for (int i = 0; i < 101; ++i) {
    p.dabCounter = 2 * i + counterParity;
    int first = 1;
    const double x = 600.0 + (i * 97) % 4800, y = 600.0 + (i * 61) % 2800;
    Stopwatch watch;
    PenDab(canvas, nullptr, x, y, restore, nullptr, nullptr, nullptr, nullptr, 1.0, &first);
    times.push_back(watch.Seconds() * 1e3);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

void ReportDabKinds(CanvData* canvas) {
  PaintState& p = g_AppState.paint;
  SetBrush(kBrushRadius);
  PenCloneSrcX = -400;
  PenCloneSrcY = -300;
  const struct {
    const char* name;
    int kind, restore, parity;
  } kinds[] = {
      {"dab_colour_100px_ms", kPenColour, 0, 0},     {"dab_blur_100px_ms", kPenBlur, 0, 0},
      {"dab_smudge_100px_ms", kPenSmudge, 0, 0},     {"dab_smudge_lay_100px_ms", kPenSmudge, 0, 1},
      {"dab_clone_100px_ms", kPenClone, 0, 0},       {"dab_rainbow_100px_ms", kPenRainbow, 0, 0},
      {"dab_eraser_100px_ms", kPenEraser, 0, 0},     {"dab_restore_100px_ms", kPenColour, 1, 0},
  };
  PenSnapshot(canvas);
  for (const auto& k : kinds) {
    p.PenKind = k.kind;
    Report(k.name, MedianDabMs(canvas, k.restore, k.parity));
  }
  PenSrcClear();
  p.PenKind = kPenColour;
}

double MemcpyMbps() {
  const size_t bytes = 64u << 20;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  Stopwatch watch;
  int rounds = 0;
  do {
    std::memcpy(b.data(), a.data(), bytes);
    a[rounds % bytes] = b[(rounds * 7) % bytes];
    ++rounds;
  } while (watch.Seconds() < 0.5);
  // A copy reads and writes every byte.
  return 2.0 * bytes * rounds / 1e6 / watch.Seconds();
}

}  // namespace

int main() {
  CanvData* canvas = BenchNewCanvas(kWidth, kHeight);
  if (!canvas) {
    std::fprintf(stderr, "cannot create the %d x %d canvas\n", kWidth, kHeight);
    return 1;
  }
  canvas->curPlane = 0;
  PaintState& p = g_AppState.paint;
  p.opacity = p.density = 255;
  p.PenKind = kPenColour;
  p.CurColor.r = 200;
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
  g_EnvData.cursorAverage = 1;
  SkipNearDabs = 1;

  SetBrush(kBrushRadius);
  double length = 0;
  const std::vector<ScriptPoint> samples = Zigzag(&length);
  int dabs = 0;
  double seconds = 0;
  {
    ScriptedInput input(samples);
    Stopwatch watch;
    PaintStroke(canvas, 0, 0, 0);
    seconds = watch.Seconds();
    // The dab counter counts the dabs of the lines and one a pass.
    dabs = p.dabCounter - static_cast<int>(samples.size());
  }
  Report("stroke_dabs", dabs);
  Report("stroke_dabs_per_s", dabs / seconds);
  Report("stroke_ms_per_1000px_path", seconds * 1000.0 / (length / 1000.0));

  // The single dab of the largest tip, the median of many at fresh places.
  SetBrush(kLargestRadius);
  std::vector<double> times;
  for (int i = 0; i < 201; ++i) {
    int first = 1;
    Stopwatch watch;
    PenDab(canvas, nullptr, 300.0 + (i * 97) % 5400, 300.0 + (i * 61) % 3400, 0, nullptr, nullptr, nullptr, nullptr,
           1.0, &first);
    times.push_back(watch.Seconds() * 1e6);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  Report("dab_latency_us", times[times.size() / 2]);

  // A dab of the 100-pixel tip reads and writes (w + 1) by (h + 1) pixels of
  // the colour plane (4 bytes) and the layer alpha (1 byte).
  SetBrush(kBrushRadius);
  int w = 0, h = 0;
  PenTipDims(&w, &h);
  const double dabBytes = 2.0 * (w + 1) * (h + 1) * (4 + 1);
  Report("dab_bytes", dabBytes);
  Report("stroke_mbps", dabBytes * dabs / seconds / 1e6);
  Report("memcpy_mbps", MemcpyMbps());
  ReportDabKinds(canvas);
  Report("peak_working_set_mb", PeakWorkingSetMb());
  PenTipFree();
  BenchFreeCanvas(canvas);
  return 0;
}
