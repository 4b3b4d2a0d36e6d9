// Bitmap records: a flattened rectangle of pixels held outside the paged
// images as one Windows packed device-independent bitmap (40-byte header,
// palette, rows with the bottom picture row first) in one locked global block,
// so that it can be drawn on a device context without conversion.
//
// c_DibRec is the operation set for records of 1, 4, 8 and 32 bits per pixel
// (colour rows of 4-byte pixels: blue, green, red and a byte without colour).
// Row y = 0 is the top picture row in every call; runs are inclusive column
// ranges x0..x1 of one row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dib/dib_buffer.h"

#ifdef _WIN32
struct HDC__;
typedef HDC__* HDC;
#endif

struct DibRec {
  uint8_t* block;        // header, palette and rows
  int32_t width;         // at least 1
  int32_t height;        // at least 1
  int32_t bitsPerPixel;  // 1, 4, 8, 24 or 32
  int32_t stride;        // bytes of one stored row: (width * bits + 31) / 32 * 4
  int32_t paletteBytes;  // 8, 64, 1024 for 1, 4, 8 bits, else 0
  int32_t bitsOffset;    // 40 + paletteBytes: where the first stored row begins
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(DibRec) == 28, "DibRec keeps its 32-bit layout");
#endif

// The pixels of picture row r (0 = the top row) of a record, whose rows are
// stored bottom up. r must lie inside the record.
inline uint8_t* DibRecRow(const DibRec* rec, int r) {
  return rec->block + rec->bitsOffset + static_cast<size_t>(rec->height - 1 - r) * static_cast<size_t>(rec->stride);
}

// Bytes of a record's block: header, palette and every stored row.
inline uint64_t DibRecBlockBytes(const DibRec* rec) {
  return static_cast<uint64_t>(rec->bitsOffset) + static_cast<uint64_t>(rec->stride) * static_cast<uint64_t>(rec->height);
}

// Palette bytes of a record of the given depth: 8, 64 or 1024 for 1, 4 or 8
// bits, none for deeper pixels.
int DibRecPaletteBytesFor(int bits);
// A new record of exactly this layout with every pixel 0 and the standard
// palette (1 bit: two zero entries; 4 bits: greys k * 17; 8 bits: greys k);
// null when a size is below 1, the depth is not 1, 4, 8, 24 or 32, or the
// block would not fit the address space.
DibRec* DibRecMake(int width, int height, int bits);
// Wraps a block that already holds a 40-byte header, a full palette and the
// rows; the record takes the block over (null, block freed, on failure).
DibRec* DibRecWrap(uint8_t* block);
// A new record of the given depth covering the inclusive rectangle x0..x1,
// y0..y1 (sizes counted in 64 bits); null when it is empty or cannot be made.
DibRec* DibRecForRect(int x0, int y0, int x1, int y1, int bits);
// Frees the block and the record and nulls the caller's pointer; 0 when the
// pointer is already null.
int DibRecRelease(DibRec** rec);
// A new record of the given depth (8, 24 or 32 bits) turned by whole degrees
// with nearest sampling into the rotated bounding box; outside pixels are 0.
DibRec* DibRecRotateNearest(const DibRec* rec, int degrees, int bits);

class c_DibRec {
 public:
  static constexpr uint32_t kScratchBytes = 120100;

  c_DibRec();
  ~c_DibRec();
  c_DibRec(const c_DibRec&) = delete;
  c_DibRec& operator=(const c_DibRec&) = delete;

  // Creation and release. A request for 24 bits gives a 32-bit record.
  DibRec* Create(int width, int height, int bitsPerPixel);
  int Free(DibRec** rec);
  // A new record with a byte copy of the header, palette and rows.
  DibRec* Clone(const DibRec* rec);

  // Row and pixel access. Runs follow the common clipping rule: 0 when y is
  // outside, x1 < 0 or max(x0, 0) > width - 1; x1 is clamped to the last
  // column and a negative x0 skips -x0 buffer entries, so entry k always
  // belongs to column x0 + k. Each call refuses a record of another depth.
  int GetRun32(const DibRec* rec, int y, int x0, int x1, void* buffer);
  int PutRun32(DibRec* rec, int y, int x0, int x1, const void* buffer);
  int GetRgb(const DibRec* rec, int x, int y, int* red, int* green, int* blue);
  int GetRun8(const DibRec* rec, int y, int x0, int x1, void* buffer);
  int PutRun8(DibRec* rec, int y, int x0, int x1, const void* buffer);
  int GetPixel8(const DibRec* rec, int x, int y, int* value);
  int PutPixel8(DibRec* rec, int x, int y, int value);
  // The stored bytes of the run: whole bytes for 8 bits and more, every byte
  // holding a pixel of the run for 1 and 4 bits. x0 must not be negative.
  int GetRowRaw(const DibRec* rec, int y, int x0, int x1, void* buffer);
  int PutRowRaw(DibRec* rec, int y, int x0, int x1, const void* buffer);
  int SetBit(DibRec* rec, int x, int y, int flag);
  int GetBit(const DibRec* rec, int x, int y, int* flag);

#ifdef _WIN32
  // Drawing: the block is the BITMAPINFO, the rows follow at bitsOffset.
  int Draw(HDC dc, const DibRec* rec, int x, int y);
  // Columns column .. column + width - 1 of every row, at (x, y).
  int DrawColumns(HDC dc, const DibRec* rec, int x, int y, int column, int width);
  int DrawStretch(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1);
  int DrawFit(HDC dc, const DibRec* rec, int x0, int y0, int x1, int y1);
#endif

  // Fills an existing 32-bit target from a 32-bit source by nearest sampling.
  int ResizeNearest(const DibRec* source, DibRec* target);
  // A new 32-bit record with the record's colours; the record is unchanged.
  DibRec* ConvertTo32(const DibRec* rec);
  // The file's bitmap as stored (rows bottom-up, header of 40 bytes, the
  // palette at its full length); null when the file is not such a bitmap.
  DibRec* LoadBmp(const char* path);

  // Rotation of 8-bit records by whole degrees, clockwise for positive angles:
  // bilinear (the pen-tip builder's), and the nearest-sampling rotations.
  DibRec* RotateFree8(const DibRec* rec, int degrees);
  int SampleBilinear8(const DibRec* rec, double x, double y, int* value);
  DibRec* RotateNearest8(const DibRec* rec, int degrees);
  DibRec* RotateNearest32(const DibRec* rec, int degrees);

 private:
  DibScratch m_row0{kScratchBytes};
  DibScratch m_row1{kScratchBytes};
};

extern c_DibRec g_DibRec;
