// Drawing bitmap records on device contexts (Windows only): the record's block
// is the BITMAPINFO and its rows follow at bitsOffset.
#include <windows.h>

#include "core/dib/dib_fit.h"
#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"

namespace {
const BITMAPINFO* Info(const DibRec* rec) { return reinterpret_cast<const BITMAPINFO*>(rec->block); }
const void* Bits(const DibRec* rec) { return rec->block + rec->bitsOffset; }

// Returns 0 only when there is no record or no block; what SetDIBitsToDevice reports is not passed
// on.
int DrawRecord(HDC dc, const DibRec* rec, int x, int y) {
  if (!rec || !rec->block) return 0;
  SetDIBitsToDevice(dc, x, y, rec->width, rec->height, 0, 0, 0, rec->height, Bits(rec), Info(rec), DIB_RGB_COLORS);
  return 1;
}

int DrawRecordColumns(HDC dc, const DibRec* rec, int x, int y, int column, int width) {
  // The right-hand test is a subtraction so that a large column cannot overflow column + width. In
  // a record 100 wide, a strip of 30 may start at column 70 at most.
  if (!rec || !rec->block || column < 0 || width < 1 || column > rec->width - width) return 0;
  SetDIBitsToDevice(dc, x, y, width, rec->height, column, 0, 0, rec->height, Bits(rec), Info(rec), DIB_RGB_COLORS);
  return 1;
}

int StretchRecord(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  if (!rec || !rec->block) return 0;
  // The target corners are inclusive, hence the + 1. The stretch mode is whatever the DC already
  // holds, unlike in FitRecord.
  StretchDIBits(dc, x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0, 0, rec->width, rec->height, Bits(rec), Info(rec),
                DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

int FitRecord(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  if (!rec || !rec->block) return 0;
  DibPlacement at;
  // With no place to draw in, the call still counts as done and returns 1.
  if (!DibFitInterior(rec->width, rec->height, x0, y0, x1, y1, true, &at)) return 1;
  if (!at.scaled) return DrawRecord(dc, rec, at.x, at.y);
  // COLORONCOLOR drops rows and columns when shrinking instead of combining them. The mode stays
  // set on the DC afterwards.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, rec->width, rec->height, Bits(rec), Info(rec),
                DIB_RGB_COLORS, SRCCOPY);
  return 1;
}
}  // namespace

int c_DibRec::Draw(HDC dc, const DibRec* rec, int x, int y) { return DrawRecord(dc, rec, x, y); }
int c_DibRec::DrawColumns(HDC dc, const DibRec* rec, int x, int y, int column, int width) {
  return DrawRecordColumns(dc, rec, x, y, column, width);
}
int c_DibRec::DrawStretch(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  return StretchRecord(dc, rec, x0, y0, x1, y1);
}
int c_DibRec::DrawFit(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  return FitRecord(dc, rec, x0, y0, x1, y1);
}

// The drawing is shared with c_DibRec: the header in the block tells GDI the pixel format, so the
// helpers need no depth of their own.
int c_DibRec24::Draw(HDC dc, const DibRec* rec, int x, int y) { return DrawRecord(dc, rec, x, y); }
int c_DibRec24::DrawStretch(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  return StretchRecord(dc, rec, x0, y0, x1, y1);
}
int c_DibRec24::DrawFit(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1) {
  return FitRecord(dc, rec, x0, y0, x1, y1);
}
