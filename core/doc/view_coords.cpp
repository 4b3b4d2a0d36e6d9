#include "core/doc/view_coords.h"

#include "core/model/canv_data.h"

namespace {

int Trunc(double value) {
  if (value != value) return 0;  // a zoom of 0 gives no picture
  // Far outside the picture the result only has to stay outside it.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

int Zoomed(int size, double zoom) { return zoom == 100.0 ? size : Trunc(size * zoom * 0.01); }

// Image to view below 100 per cent, and view to image above it.
int Shrink(int x, double zoom) { return Trunc(x * zoom * 0.01); }
int Grow(int v, double zoom) { return Trunc(v * 100.0 / zoom); }

// The smallest k in 0..count - 1 with f(k) == target, count when there is
// none. f never decreases, so the first k with f(k) >= target is the only
// candidate.
template <typename F>
int FirstEqual(int count, int target, F f) {
  int low = 0, high = count;  // the answer lies in low..high
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (f(mid) >= target)
      high = mid;
    else
      low = mid + 1;
  }
  return low < count && f(low) == target ? low : count;
}

int ImageToView(int x, int size, double zoom) {
  if (zoom == 100.0) return x;
  if (zoom < 100.0) return Shrink(x, zoom);
  if (x < 0) return 0;
  const int zoomed = Zoomed(size, zoom);
  return FirstEqual(zoomed, x, [zoom](int v) { return Grow(v, zoom); });
}

int ViewToImage(int v, int size, double zoom) {
  if (zoom == 100.0) return v;
  if (zoom > 100.0) return Grow(v, zoom);
  if (v < 0) return 0;
  return FirstEqual(size, v, [zoom](int x) { return Shrink(x, zoom); });
}

}  // namespace

int CanvGetZoomedWidth(const CanvData* canvas) { return Zoomed(canvas->width, canvas->zoom); }
int CanvGetZoomedHeight(const CanvData* canvas) { return Zoomed(canvas->height, canvas->zoom); }

int CanvCalcImageToViewX(const CanvData* canvas, int x) { return ImageToView(x, canvas->width, canvas->zoom); }
int CanvCalcImageToViewY(const CanvData* canvas, int y) { return ImageToView(y, canvas->height, canvas->zoom); }
int CanvCalcViewToImageX(const CanvData* canvas, int v) { return ViewToImage(v, canvas->width, canvas->zoom); }
int CanvCalcViewToImageY(const CanvData* canvas, int v) { return ViewToImage(v, canvas->height, canvas->zoom); }

// The maps hold exactly the computed values over the ranges below; outside
// them, and at 100 per cent, the value is computed.
namespace {

bool InMap(int index, int last) { return index >= 0 && index <= last && index < kZoomMapSize; }

}  // namespace

int CanvImageToViewX(const CanvData* canvas, int x) {
  if (canvas->zoom == 100.0) return x;
  if (InMap(x, canvas->width)) return canvas->zoomMaps[kZoomImageToViewX][x];
  return CanvCalcImageToViewX(canvas, x);
}

int CanvImageToViewY(const CanvData* canvas, int y) {
  if (canvas->zoom == 100.0) return y;
  if (InMap(y, canvas->height)) return canvas->zoomMaps[kZoomImageToViewY][y];
  return CanvCalcImageToViewY(canvas, y);
}

int CanvViewToImageX(const CanvData* canvas, int v) {
  if (canvas->zoom == 100.0) return v;
  if (canvas->zoom < 100.0 && InMap(v, canvas->width - 1)) return canvas->zoomMaps[kZoomViewToImageX][v];
  return CanvCalcViewToImageX(canvas, v);
}

int CanvViewToImageY(const CanvData* canvas, int v) {
  if (canvas->zoom == 100.0) return v;
  if (canvas->zoom < 100.0 && InMap(v, canvas->height - 1)) return canvas->zoomMaps[kZoomViewToImageY][v];
  return CanvCalcViewToImageY(canvas, v);
}
