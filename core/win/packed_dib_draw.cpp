// Drawing packed bitmaps on device contexts (Windows only).
#include <windows.h>

#include "core/dib/dib_fit.h"
#include "core/dib/packed_dib.h"

int PackedDibDrawFit(HDC dc, const uint8_t* dib, uint64_t size, int x0, int y0, int x1, int y1) {
  PackedDibLayout l;
  // The check comes first, because the layout it fills in gives the size and the bitsOffset used
  // below. A bitmap it refuses returns 0.
  if (!PackedDibCheck(dib, size, &l)) return 0;
  DibPlacement at;
  if (!DibFitInterior(l.width, l.height, x0, y0, x1, y1, false, &at)) return 1;
  SetStretchBltMode(dc, HALFTONE);
  // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the brush
  // pattern may be misaligned.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, l.width, l.height, dib + l.bitsOffset,
                reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

int PackedDibDraw(HDC dc, const uint8_t* dib, uint64_t size, int x, int y) {
  PackedDibLayout l;
  if (!PackedDibCheck(dib, size, &l)) return 0;
  // Copies all l.height rows at their own size, without scaling.
  SetDIBitsToDevice(dc, x, y, l.width, l.height, 0, 0, 0, l.height, dib + l.bitsOffset,
                    reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
  return 1;
}
