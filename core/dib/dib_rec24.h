// The operation set of bitmap records with 3-byte pixels (blue, green, red),
// the bitmaps of the filter plug-ins and the regions of the effect dialogs.
// Same record and rules as c_DibRec; a negative x0 skips 3 * -x0 buffer bytes.
#pragma once

#include <cstdint>

#include "core/dib/dib_buffer.h"
#include "core/dib/dib_rec.h"

class c_DibRec24 {
 public:
  static constexpr uint32_t kScratchBytes = 90100;

  c_DibRec24();
  ~c_DibRec24();
  c_DibRec24(const c_DibRec24&) = delete;
  c_DibRec24& operator=(const c_DibRec24&) = delete;

  // A zeroed 24-bit record; null for sizes below 1, any other depth, or when
  // memory runs out.
  DibRec* Create(int width, int height, int bitsPerPixel);
  int Free(DibRec** rec);
  DibRec* Clone(const DibRec* rec);
  int GetRun24(const DibRec* rec, int y, int x0, int x1, void* buffer);
  int PutRun24(DibRec* rec, int y, int x0, int x1, const void* buffer);
  int GetRgb(const DibRec* rec, int x, int y, int* red, int* green, int* blue);
#ifdef _WIN32
  int Draw(HDC dc, const DibRec* rec, int x, int y);
  int DrawStretch(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1);
  int DrawFit(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1);
#endif
  // Nearest sampling into an existing 24-bit target; the phased form samples
  // at the centres of the target pixels.
  int ResizeNearest(const DibRec* source, DibRec* target);
  int ResizeNearestPhased(const DibRec* source, DibRec* target);
  DibRec* RotateNearest(const DibRec* rec, int degrees);
  // A 24-bit BMP file as stored; null for any other file.
  DibRec* LoadBmp(const char* path);

 private:
  int Nearest(const DibRec* source, DibRec* target, bool phased);

  DibScratch m_row0{kScratchBytes};
  DibScratch m_row1{kScratchBytes};
};

extern c_DibRec24 g_DibRec24;
