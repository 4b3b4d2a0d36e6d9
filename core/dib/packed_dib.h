// Packed device-independent bitmaps: one global block in the clipboard's
// CF_DIB layout (a 40-byte BITMAPINFOHEADER, the palette, then the rows with
// the bottom picture row first). Everything that crosses a Windows boundary
// in one piece travels in this form.
#pragma once

#include <cstdint>

#include "core/dib/bmp_format.h"

typedef uint8_t* PackedDib;

// A new zero-filled packed bitmap of 1, 4, 8 or 32 bits per pixel (24 is
// stored as 32) with a grey palette; null when the sizes are not positive or
// the block would not fit the address space.
PackedDib PackedDibCreate(int width, int height, int bitsPerPixel);
// Frees the block and nulls the caller's pointer.
void PackedDibFree(PackedDib* dib);
void PackedDibGetDims(const uint8_t* dib, int* width, int* height, int* bitsPerPixel);
int PackedDibPaletteBytes(const uint8_t* dib);
uint64_t PackedDibTotalSize(const uint8_t* dib);

// Row and pixel access with explicit geometry. Row y = 0 is the top picture
// row. Runs are clipped: 0 when y is outside, x1 < 0 or max(x0, 0) >
// width - 1; x1 is clamped and a negative x0 skips buffer entries. Given a
// null block the readers fill the clipped run with 255 and return 0.
int PackedDibGetRun32Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           void* buffer);
int PackedDibPutRun32Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           const void* buffer);
int PackedDibGetRun8Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          void* buffer);
int PackedDibPutRun8Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          const void* buffer);
// One whole stored row at the caller's offset of the bits.
int PackedDibGetRowRaw(const uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y,
                       int x0, int x1, void* buffer);
int PackedDibPutRowRaw(uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y, int x0,
                       int x1, const void* buffer);
