// Drawing packed bitmaps on device contexts (Windows only).
#include <windows.h>

#include <cstring>

#include "core/dib/dib_fit.h"
#include "core/dib/packed_dib.h"

namespace {
const void* BitsOf(const uint8_t* dib) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib, sizeof(h));
  return dib + h.biSize + PackedDibPaletteBytes(dib);
}
}  // namespace

int PackedDibDrawFit(HDC dc, const uint8_t* dib, int x0, int y0, int x1, int y1) {
  if (!dib) return 0;
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(dib, &w, &h, &bits);
  DibPlacement at;
  if (!DibFitInterior(w, h < 0 ? -h : h, x0, y0, x1, y1, false, &at)) return 1;
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, w, h < 0 ? -h : h, BitsOf(dib),
                reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

int PackedDibDraw(HDC dc, const uint8_t* dib, int x, int y) {
  if (!dib) return 0;
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(dib, &w, &h, &bits);
  const int rows = h < 0 ? -h : h;
  SetDIBitsToDevice(dc, x, y, w, rows, 0, 0, 0, rows, BitsOf(dib), reinterpret_cast<const BITMAPINFO*>(dib),
                    DIB_RGB_COLORS);
  return 1;
}
