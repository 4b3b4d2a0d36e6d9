// The display's hot paths: one full 1,920 x 1,080 redraw of a 6,000 by
// 4,000 canvas of four layers at several zooms, into a DIB section in the
// screen's format, with the page cache warm (milliseconds per redraw, the
// best of three after one warm-up); and building the zoom maps of a
// 30,000-pixel-wide picture at 1,000 per cent.
#include <windows.h>

#include <cstdio>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/dib/dib.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/win/view_draw.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kViewWidth = 1920, kViewHeight = 1080;

double RedrawMs(CanvData* canvas, HDC dc, double zoom) {
  canvas->zoom = zoom;
  CanvBuildZoomMaps(canvas);
  CanvRedrawRect(canvas, dc, 0, 0, kViewWidth - 1, kViewHeight - 1);
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    Stopwatch watch;
    CanvRedrawRect(canvas, dc, 0, 0, kViewWidth - 1, kViewHeight - 1);
    GdiFlush();
    const double ms = watch.Seconds() * 1000;
    if (ms < best) best = ms;
  }
  return best;
}

double ZoomMapMs() {
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  canvas->width = canvas->height = 30000;
  canvas->zoom = 1000;
  double best = 1e300;
  for (int k = 0; k < 5; ++k) {
    Stopwatch watch;
    CanvBuildZoomMaps(canvas);
    const double ms = watch.Seconds() * 1000;
    if (ms < best) best = ms;
  }
  PlatGlobalFree(canvas);
  return best;
}

}  // namespace

int main() {
  Report("zoom_map_1000_ms", ZoomMapMs());

  HDC screen = GetDC(nullptr);
  g_AppState.screenBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  HDC dc = CreateCompatibleDC(screen);
  DibSection section = {};
  const bool made = g_Dib.CreateScreenDibSection(screen, kViewWidth, kViewHeight, &section) != 0;
  ReleaseDC(nullptr, screen);
  CanvData* canvas = made ? BenchNewCanvas(kWidth, kHeight) : nullptr;
  if (!canvas || !BenchAddLayers(canvas, 4)) {
    std::fprintf(stderr, "cannot create the %d x %d canvas of 4 layers\n", kWidth, kHeight);
    return 1;
  }
  HGDIOBJ previous = SelectObject(dc, section.bitmap);
  Report("view_redraw_ms_z100", RedrawMs(canvas, dc, 100));
  Report("view_redraw_ms_z50", RedrawMs(canvas, dc, 50));
  Report("view_redraw_ms_z33", RedrawMs(canvas, dc, 33.3));
  Report("view_redraw_ms_z10", RedrawMs(canvas, dc, 10));
  Report("view_redraw_ms_z200", RedrawMs(canvas, dc, 200));
  Report("view_redraw_ms_z1000", RedrawMs(canvas, dc, 1000));
  SelectObject(dc, previous);
  DeleteObject(section.bitmap);
  DeleteDC(dc);
  BenchFreeCanvas(canvas);
  return 0;
}
