// Packed device-independent bitmaps: one global block in the clipboard's
// CF_DIB layout (a 40-byte BITMAPINFOHEADER, the palette, then the rows with
// the bottom picture row first). Everything that crosses a Windows boundary
// in one piece travels in this form: clipboard bitmaps, scanner images,
// plug-in previews, decoded thumbnails, parts-box cells, texture patterns.
#pragma once

#include <cstdint>

#include "core/dib/bmp_format.h"

#ifdef _WIN32
struct HDC__;
typedef HDC__* HDC;
#endif

typedef uint8_t* PackedDib;

// Packed bitmaps come from outside (the clipboard, a scanner, plug-ins), so
// every call that reads a block's header takes the length of the block and
// refuses what does not fit in it. Calls that make a block give its length
// through an optional out argument.

// The layout of a block that PackedDibCheck accepted.
struct PackedDibLayout {
  int width, height, bits;
  uint32_t headerBytes;  // 40, or one of the longer info headers
  int paletteBytes;      // as PackedDibPaletteBytes
  uint64_t bitsOffset;   // headerBytes + paletteBytes
  uint64_t stride;       // bytes of one stored row
  uint64_t totalBytes;   // bitsOffset + stride * height
};

// 1 when the block of `size` bytes holds a packed bitmap this code can read:
// an info header (40, 52, 56, 108 or 124 bytes), 1 to 30,000 pixels a side
// with the rows bottom-up, 1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed (bit fields only at 16 bits), no more palette entries than
// the depth can index (256 above 8 bits), and the palette and every row
// inside the block. 0 otherwise; the layout is filled only on success.
int PackedDibCheck(const uint8_t* dib, uint64_t size, PackedDibLayout* layout);

// ---------------------------------------------------------------------------
// Making and measuring.

// A new zero-filled packed bitmap of 1, 4, 8 or 32 bits per pixel (24 is
// stored as 32) with a grey palette (1 bit: two zero entries, 4 bits greys
// k * 17, 8 bits greys k) and both resolutions 0; null when the sizes are not
// positive or the block would not fit the address space.
PackedDib PackedDibCreate(int width, int height, int bitsPerPixel, uint64_t* size = nullptr);
// The same block for exactly the depth asked (1, 4, 8, 24 or 32 bits), as
// bitmap records also use it; null for other depths or sizes.
PackedDib PackedDibMakeBlock(int width, int height, int bitsPerPixel, uint64_t* size = nullptr);
// Frees the block and nulls the caller's pointer.
void PackedDibFree(PackedDib* dib);
// From the header; nothing is written when the block cannot hold one.
void PackedDibGetDims(const uint8_t* dib, uint64_t size, int* width, int* height, int* bitsPerPixel);
// Palette length from the header: with an info header biClrUsed * 4 when it is
// set, else 8, 64, 1024 or 12 (the bit-field masks) for 1, 4, 8 or 16 bits;
// with a core header 6, 48 or 768 for 1, 4 or 8 bits. 0 when the block is
// shorter than its header.
int PackedDibPaletteBytes(const uint8_t* dib, uint64_t size);
// Header + palette + rows as the header gives them, saturated rather than
// wrapped for hostile fields; 0 when the block is shorter than its header.
uint64_t PackedDibTotalSize(const uint8_t* dib, uint64_t size);

// Resolution: dots per inch inside the program, pixels per metre in headers.
int PpmToDpi(int ppm);  // (ppm * 254 + 5000) / 10000
int DpiToPpm(int dpi);  // dpi * 10000 / 254
void PackedDibGetDpi(const uint8_t* dib, uint64_t size, int* dpiX, int* dpiY);
void PackedDibSetDpi(uint8_t* dib, uint64_t size, int dpiX, int dpiY);

// ---------------------------------------------------------------------------
// Row and pixel access. Row y = 0 is the top picture row. Runs are clipped:
// 0 when y is outside, x1 < 0 or max(x0, 0) > width - 1; x1 is clamped and a
// negative x0 skips buffer entries. The Sized forms take the geometry from
// the caller, who made or checked the block (32-bit rows at offset 40, 8-bit
// rows at offset 1064); given a null block their readers fill the clipped
// run with 255 and return 0. The short forms take the geometry from the
// header and refuse a block of another depth, of another layout than the
// program's own or shorter than its rows.
int PackedDibGetRun32Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           void* buffer);
int PackedDibPutRun32Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           const void* buffer);
int PackedDibGetRun8Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          void* buffer);
int PackedDibPutRun8Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          const void* buffer);
int PackedDibGetRun32(const uint8_t* dib, uint64_t size, int y, int x0, int x1, void* buffer);
int PackedDibPutRun32(uint8_t* dib, uint64_t size, int y, int x0, int x1, const void* buffer);
int PackedDibGetRun8(const uint8_t* dib, uint64_t size, int y, int x0, int x1, void* buffer);
int PackedDibPutRun8(uint8_t* dib, uint64_t size, int y, int x0, int x1, const void* buffer);

// Single pixels; 0 outside the bitmap or without a block.
int PackedDibGetRgbSized(const uint8_t* dib, int width, int height, int stride, int x, int y, int* red,
                         int* green, int* blue);
int PackedDibPutRgbSized(uint8_t* dib, int width, int height, int stride, int x, int y, int red, int green,
                         int blue);
int PackedDibGetRgb(const uint8_t* dib, uint64_t size, int x, int y, int* red, int* green, int* blue);
int PackedDibPutRgb(uint8_t* dib, uint64_t size, int x, int y, int red, int green, int blue);
int PackedDibGetPixel8Sized(const uint8_t* dib, int width, int height, int stride, int x, int y, int* value);
int PackedDibPutPixel8Sized(uint8_t* dib, int width, int height, int stride, int x, int y, int value);
int PackedDibGetPixel8(const uint8_t* dib, uint64_t size, int x, int y, int* value);
int PackedDibPutPixel8(uint8_t* dib, uint64_t size, int x, int y, int value);

// One stored row at the caller's offset of the bits, from byte x0 * (bits / 8)
// to the end of the stored row; 0 without a block.
int PackedDibGetRowRaw(const uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y,
                       int x0, int x1, void* buffer);
int PackedDibPutRowRaw(uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y, int x0,
                       int x1, const void* buffer);

// ---------------------------------------------------------------------------
// Drawing (Windows).
#ifdef _WIN32
// Scales the bitmap to fit the interior of the rectangle (one pixel inside
// its border), aspect kept, centred, with the HALFTONE stretch mode; 0 for a
// null bitmap or one that PackedDibCheck refuses, else 1.
int PackedDibDrawFit(HDC dc, const uint8_t* dib, uint64_t size, int x0, int y0, int x1, int y1);
// 1:1 with its top-left corner at (x, y).
int PackedDibDraw(HDC dc, const uint8_t* dib, uint64_t size, int x, int y);
#endif

// ---------------------------------------------------------------------------
// Conversion and resizing. The source stays the caller's; every source must
// pass PackedDibCheck.

// A new 32-bit packed bitmap with the colours of a 1-, 4-, 8-, 16-, 24- or
// 32-bit one (16-bit pixels come out black), or null.
PackedDib PackedDibTo32(const uint8_t* dib, uint64_t size, uint64_t* resultSize = nullptr);
// A new 32-bit packed bitmap of the size made from a 32-bit one by
// PackedDibShrinkAverage; null when it cannot be made.
PackedDib PackedDibResize(const uint8_t* dib, uint64_t size, int width, int height, uint64_t* resultSize = nullptr);

// Run-averaging shrink of a 32-bit packed bitmap into an existing 32-bit
// target, meant for a target no larger than the source: runs of source
// columns and then of rows that map to one target pixel are averaged
// (truncated means), then every target pixel takes its pixel of the averaged
// picture. The source is only read. 1, or 0 when work memory is refused or a
// bitmap is not a 32-bit one of the program's layout.
int PackedDibShrinkAverage(uint8_t* target, uint64_t targetSize, const uint8_t* source, uint64_t sourceSize);
// The same on 8-bit packed bitmaps.
int PackedDibShrinkAverage8(uint8_t* target, uint64_t targetSize, const uint8_t* source, uint64_t sourceSize);
// Bilinear resampling of a 32-bit packed bitmap into an existing 32-bit one of
// any size, each blend truncated.
int PackedDibResizeBilinear(uint8_t* target, uint64_t targetSize, const uint8_t* source, uint64_t sourceSize);
// New targets for the two resamplers above: an 8-bit one (8-bit sources
// only) filled by PackedDibShrinkAverage8, and a 32-bit one filled by
// PackedDibResizeBilinear.
PackedDib PackedDibResize8(const uint8_t* dib, uint64_t size, int width, int height, uint64_t* resultSize = nullptr);
PackedDib PackedDibResizeSmooth(const uint8_t* dib, uint64_t size, int width, int height,
                                uint64_t* resultSize = nullptr);
// Replaces the caller's 32-bit bitmap (and its length) by one of half its
// size (at least 1) whose pixels are the truncated means of 2 by 2 blocks;
// 0 when it cannot.
int PackedDibHalve(PackedDib* dib, uint64_t* size);
// A new black 32-bit bitmap of the box size holding the bitmap scaled to fit
// it (aspect kept, by PackedDibResize) and centred; null when it cannot.
PackedDib PackedDibFitBox(const uint8_t* dib, uint64_t size, int boxWidth, int boxHeight,
                          uint64_t* resultSize = nullptr);

// ---------------------------------------------------------------------------
// BMP files.

// Writes the block as a BMP file (file header, then header, palette and rows
// as they are); 0 when the block is refused by PackedDibCheck or the file
// cannot be created or written, and then no file is left.
int PackedDibSaveBmp(const char* path, const uint8_t* dib, uint64_t size);
// Reads a BMP file into a new packed bitmap of 32 bits per pixel (shallower
// files are converted), or null.
PackedDib PackedDibLoadBmp(const char* path, uint64_t* size = nullptr);
