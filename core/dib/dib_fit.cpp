/*
 * Computes where a bitmap lands in a rectangle, drawn 1:1 or scaled, and then centred.
 */
#include "core/dib/dib_fit.h"

#include <algorithm>

bool DibFitInterior(int width, int height, int x0, int y0, int x1, int y1, bool keepWhenFits, DibPlacement* out) {
  const int iw = x1 - x0 - 2, ih = y1 - y0 - 2;
  if (iw < 1 || ih < 1 || width < 1 || height < 1) return false;
  int w = width, h = height;
  out->scaled = !(keepWhenFits && width <= iw && height <= ih);
  if (out->scaled) {
    // The larger ratio makes the tighter side fit. 200 by 100 in 0..102 by 0..102 has an interior
    // of 100 by 100, so s = 2 and the drawing is 100 by 50 at (1, 26).
    const double s = std::max(static_cast<double>(width) / iw, static_cast<double>(height) / ih);
    w = std::max(1, static_cast<int>(width / s));
    h = std::max(1, static_cast<int>(height / s));
  }
  out->width = w;
  out->height = h;
  out->x = x0 + 1 + (iw - w) / 2;
  out->y = y0 + 1 + (ih - h) / 2;
  return true;
}

void DibFitRect(int width, int height, int x0, int y0, int x1, int y1, bool keepWhenFits, bool keepAspect,
                DibPlacement* out) {
  // Both ends count here, so 0..99 is 100 wide; the caller must pass x1 >= x0 and y1 >= y0.
  const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
  int w = width, h = height;
  out->scaled = !(keepWhenFits && rw >= width && rh >= height);
  if (out->scaled) {
    w = rw;
    h = rh;
    if (keepAspect) {
      const double s = std::max(static_cast<double>(width) / rw, static_cast<double>(height) / rh);
      w = std::max(1, static_cast<int>(width / s));
      h = std::max(1, static_cast<int>(height / s));
    }
  }
  out->width = w;
  out->height = h;
  out->x = x0 + (rw - w) / 2;
  out->y = y0 + (rh - h) / 2;
}
