/*
 * Creates, checks, reads, writes and converts bitmaps held in one flat block of header, palette
 * and rows. Callers count y from the top while rows are stored bottom-up, so row y lies at height
 * - 1 - y. PackedDibCheck turns a header into a layout proven to fit the block; the short forms
 * run it on each call and pass the result to the Sized forms, which take the geometry from their
 * caller. Loading, widening, resizing and saving are built on these pieces.
 */
#include "core/dib/packed_dib.h"

#include <cstdlib>
#include <cstring>

#include "core/dib/bmp_load.h"
#include "core/dib/bmp_write.h"
#include "core/dib/dib_buffer.h"
#include "core/dib/dib_clip.h"
#include "core/dib/dib_rows.h"
#include "core/plat/plat.h"

namespace {
constexpr int kHeaderBytes = 40;
constexpr int kRows32 = 40;   // bits of a 32-bit packed bitmap
constexpr int kRows8 = 1064;  // bits of an 8-bit packed bitmap (after 1,024 palette bytes)

// The full palette in 4-byte entries; 24- and 32-bit bitmaps get none, which puts their rows at
// offset 40.
int CreatedPaletteBytes(int bits) { return bits == 1 ? 8 : bits == 4 ? 64 : bits == 8 ? 1024 : 0; }

// Copied out rather than cast, so dib needs no alignment. The caller must have made sure that the
// header's bytes are there.
BmpInfoHeader Header(const uint8_t* dib) {
  BmpInfoHeader h;
  std::memcpy(&h, dib, sizeof(h));
  return h;
}

bool InfoHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// Whether the block holds the whole header it announces.
bool HoldsHeader(const uint8_t* dib, uint64_t size) {
  if (!dib || size < 4) return false;
  uint32_t headerBytes;
  std::memcpy(&headerBytes, dib, 4);
  // An announced size below 40 stands for the shorter core header, so a small core bitmap is not
  // turned away for lacking 40 bytes.
  return size >= (headerBytes < kHeaderBytes ? sizeof(BmpCoreHeader) : kHeaderBytes);
}

int64_t Rows(const BmpInfoHeader& h) { return h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight; }

// Shared body of the run functions; put chooses the direction. The buffer is indexed from the x0
// asked for, not from the clipped start: with 2 entries skipped, 32-bit pixels begin at byte 8 of
// the buffer. The buffer must therefore have room for the whole run.
int MoveRun(uint8_t* dib, int bitsOffset, int pixelBytes, int width, int height, int stride, int y, int x0,
            int x1, uint8_t* buffer, bool put) {
  DibRun run;
  if (!DibClipRun(width, height, y, x0, x1, &run)) return 0;
  uint8_t* entries = buffer + run.skip * pixelBytes;
  const size_t bytes = static_cast<size_t>(run.count) * pixelBytes;
  if (!dib) {
    // Without a bitmap a read still fills the clipped entries with 255 but reports 0; a write does
    // nothing.
    if (!put) std::memset(entries, 255, bytes);
    return 0;
  }
  // For 32 bits, width 3, height 2 and stride 12, pixel x = 1 of the top row is at 40 + 1 * 12 + 4
  // = 56.
  uint8_t* row = dib + bitsOffset + static_cast<uint64_t>(height - 1 - y) * static_cast<uint32_t>(stride) +
                 static_cast<size_t>(run.x0) * pixelBytes;
  if (put)
    std::memcpy(row, entries, bytes);
  else
    std::memcpy(entries, row, bytes);
  return 1;
}

// Moves stored bytes without looking at the pixels. The buffer must hold everything from the first
// byte to the end of the row, padding included.
int MoveRowRaw(uint8_t* dib, int bitsOffset, int bits, int width, int height, int y, int x0, uint8_t* buffer,
               bool put) {
  if (!dib || y < 0 || y > height - 1 || x0 < 0 || x0 > width - 1) return 0;
  const uint64_t stride = DibStride(width, bits);
  // bits / 8 is 0 for 1 and 4 bits, so such rows move from their first byte whatever x0 is. With
  // 24 bits, x0 = 2 starts at byte 6.
  const uint64_t start = static_cast<uint64_t>(x0) * (bits / 8);
  // Keeps the unsigned subtraction below from wrapping.
  if (start >= stride) return 0;
  uint8_t* row = dib + bitsOffset + static_cast<uint64_t>(height - 1 - y) * stride + start;
  // The rest of the stored row from the run's first byte, never past it.
  const size_t bytes = static_cast<size_t>(stride - start);
  if (put)
    std::memcpy(row, buffer, bytes);
  else
    std::memcpy(buffer, row, bytes);
  return 1;
}

// The geometry of a block for the short forms: the program's own layout of
// the depth (rows at offset 40 for 32 bits, 1064 for 8 bits) inside the block.
bool ShortGeometry(const uint8_t* dib, uint64_t size, int bits, int* width, int* height, int* stride) {
  PackedDibLayout l;
  if (!PackedDibCheck(dib, size, &l) || l.bits != bits) return false;
  // The Sized functions use fixed row offsets, so a valid bitmap laid out differently is refused:
  // an 8-bit one with 16 colours has its rows at 40 + 64 = 104, not 1064.
  if (l.bitsOffset != static_cast<uint64_t>(bits == 8 ? kRows8 : kRows32)) return false;
  *width = l.width;
  *height = l.height;
  *stride = static_cast<int>(l.stride);
  return true;
}

// Null for a point outside the picture or a missing bitmap; the pixel functions turn that into 0
// without touching memory.
uint8_t* PixelAt(uint8_t* dib, int bitsOffset, int pixelBytes, int width, int height, int stride, int x, int y) {
  if (!dib || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return dib + bitsOffset + static_cast<uint64_t>(height - 1 - y) * static_cast<uint32_t>(stride) +
         static_cast<size_t>(x) * pixelBytes;
}

// Palette bytes of an info header (40 bytes or one of its longer successors).
int InfoPaletteBytes(const BmpInfoHeader& h) {
  // The count is limited before it is multiplied, so the result stays within an int: 0x1000000
  // entries give 0x4000000 bytes, which is also the value for larger counts.
  if (h.biClrUsed != 0) return h.biClrUsed > 0x1000000u ? 0x4000000 : static_cast<int>(h.biClrUsed * 4);
  switch (h.biBitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    case 16: return 12;
    default: return 0;
  }
}

constexpr uint32_t kBiRgb = 0, kBiBitFields = 3;
}  // namespace

// The gate for blocks of unknown content. Fields are tested before they enter the size sum, and
// layout is written only on success; it may be null when just the answer is wanted.
int PackedDibCheck(const uint8_t* dib, uint64_t size, PackedDibLayout* layout) {
  if (!dib || size < kHeaderBytes) return 0;
  const BmpInfoHeader h = Header(dib);
  if (!InfoHeaderSize(h.biSize) || h.biSize > size) return 0;
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  // Top-down bitmaps, with negative heights, are refused here, so code that works from a layout
  // can count on bottom-up rows.
  if (h.biWidth < 1 || h.biHeight < 1 || h.biWidth > kDibMaxSide || h.biHeight > kDibMaxSide) return 0;
  // Compressed rows are not rows; the masks of bit fields are the 16-bit
  // palette.
  if (h.biCompression != kBiRgb && !(h.biCompression == kBiBitFields && bits == 16)) return 0;
  // At most 16 colours for 4 bits and 256 for 8 bits or more, which bounds the palette at 1,024
  // bytes.
  if (h.biClrUsed > (bits <= 8 ? 1u << bits : 256u)) return 0;
  PackedDibLayout l;
  l.width = h.biWidth;
  l.height = h.biHeight;
  l.bits = bits;
  l.headerBytes = h.biSize;
  l.paletteBytes = InfoPaletteBytes(h);
  // An 8-bit bitmap with a 40-byte header and a full palette gives 40 + 1024 = 1064, the offset
  // the 8-bit run functions use.
  l.bitsOffset = h.biSize + static_cast<uint64_t>(l.paletteBytes);
  l.stride = DibStride(l.width, bits);
  l.totalBytes = l.bitsOffset + l.stride * static_cast<uint64_t>(l.height);
  // A block longer than the bitmap passes; totalBytes tells where the bitmap itself ends.
  if (l.totalBytes > size) return 0;
  if (layout) *layout = l;
  return 1;
}

// A request for 24 bits gives 32, the depth whose pixels the run and RGB functions can address.
// PackedDibMakeBlock keeps 24.
PackedDib PackedDibCreate(int width, int height, int bitsPerPixel, uint64_t* size) {
  if (bitsPerPixel == 24) bitsPerPixel = 32;
  return PackedDibMakeBlock(width, height, bitsPerPixel, size);
}

PackedDib PackedDibMakeBlock(int width, int height, int bitsPerPixel, uint64_t* size) {
  if (width < 1 || height < 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
    return nullptr;
  const uint64_t stride = DibStride(width, bitsPerPixel);
  // The Sized functions take the stride as an int, so a longer row could not be passed to them.
  if (stride > INT32_MAX) return nullptr;
  const int paletteBytes = CreatedPaletteBytes(bitsPerPixel);
  const uint64_t total = kHeaderBytes + paletteBytes + stride * static_cast<uint64_t>(height);
  uint8_t* dib = static_cast<uint8_t*>(PlatGlobalAlloc(total));
  if (!dib) return nullptr;
  BmpInfoHeader h = {};
  h.biSize = kHeaderBytes;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bitsPerPixel);
  std::memcpy(dib, &h, sizeof(h));
  uint8_t* palette = dib + kHeaderBytes;
  const int entries = paletteBytes / 4;
  // Only the 4- and 8-bit palettes are filled, as a grey ramp; the two entries of a 1-bit bitmap
  // are not written here.
  for (int k = 0; k < entries && bitsPerPixel != 1; ++k) {
    // 17 spreads 16 levels over the full range: entry 1 is 17 and entry 15 is 255.
    const uint8_t grey = static_cast<uint8_t>(bitsPerPixel == 4 ? k * 17 : k);
    palette[4 * k] = palette[4 * k + 1] = palette[4 * k + 2] = grey;
  }
  if (size) *size = total;
  return dib;
}

void PackedDibFree(PackedDib* dib) { PlatGlobalFreePtr(dib); }

// Reports the fields as stored, without PackedDibCheck, so the height can be negative. Outputs
// keep their values when the block is too short, and null outputs are skipped.
void PackedDibGetDims(const uint8_t* dib, uint64_t size, int* width, int* height, int* bitsPerPixel) {
  if (!dib || size < kHeaderBytes) return;
  const BmpInfoHeader h = Header(dib);
  if (width) *width = h.biWidth;
  if (height) *height = h.biHeight;
  if (bitsPerPixel) *bitsPerPixel = h.biBitCount;
}

int PackedDibPaletteBytes(const uint8_t* dib, uint64_t size) {
  if (!HoldsHeader(dib, size)) return 0;
  uint32_t headerBytes;
  std::memcpy(&headerBytes, dib, 4);
  if (headerBytes >= kHeaderBytes) return InfoPaletteBytes(Header(dib));
  BmpCoreHeader core;
  std::memcpy(&core, dib, sizeof(core));
  switch (core.bcBitCount) {
    // Core palettes have 3-byte entries: 2, 16 and 256 of them take 6, 48 and 768 bytes.
    case 1: return 6;
    case 4: return 48;
    case 8: return 768;
    default: return 0;
  }
}

// The size the header calls for, which may exceed the block; a caller has to compare the two. A
// negative width counts as 0, a negative height by its absolute value.
uint64_t PackedDibTotalSize(const uint8_t* dib, uint64_t size) {
  if (!dib || size < kHeaderBytes) return 0;
  const BmpInfoHeader h = Header(dib);
  const uint64_t width = h.biWidth < 0 ? 0 : static_cast<uint64_t>(h.biWidth);
  // A row is below 2^47 bytes (2^31 pixels of at most 65,535 bits), the rows
  // below 2^31: their product is saturated, never wrapped.
  const uint64_t stride = DibStride(static_cast<int64_t>(width), h.biBitCount);
  const uint64_t rows = static_cast<uint64_t>(Rows(h));
  const uint64_t head = static_cast<uint64_t>(h.biSize < kHeaderBytes ? kHeaderBytes : h.biSize) +
                        static_cast<uint64_t>(PackedDibPaletteBytes(dib, size));
  // Dividing tests the product without computing it, and rows is checked first because it is the
  // divisor.
  if (rows != 0 && stride > (UINT64_MAX - head) / rows) return UINT64_MAX;
  return head + stride * rows;
}

// An inch is 254 / 10000 metre, and adding 5000 rounds a positive value to the nearest: 3780 gives
// 965120 / 10000 = 96. The product needs 64 bits.
int PpmToDpi(int ppm) {
  const int64_t dpi = (static_cast<int64_t>(ppm) * 254 + 5000) / 10000;
  return static_cast<int>(dpi);
}

// Truncates, 96 dpi becoming 3779, which PpmToDpi rounds back to 96. Results beyond the int range
// are clamped to its ends.
int DpiToPpm(int dpi) {
  const int64_t ppm = static_cast<int64_t>(dpi) * 10000 / 254;
  return ppm > INT32_MAX ? INT32_MAX : ppm < INT32_MIN ? INT32_MIN : static_cast<int>(ppm);
}

void PackedDibGetDpi(const uint8_t* dib, uint64_t size, int* dpiX, int* dpiY) {
  if (!dib || size < kHeaderBytes) return;
  const BmpInfoHeader h = Header(dib);
  if (dpiX) *dpiX = PpmToDpi(h.biXPelsPerMeter);
  if (dpiY) *dpiY = PpmToDpi(h.biYPelsPerMeter);
}

// The header is copied out, changed in its two resolution fields and copied back; a block too
// short for it stays untouched.
void PackedDibSetDpi(uint8_t* dib, uint64_t size, int dpiX, int dpiY) {
  if (!dib || size < kHeaderBytes) return;
  BmpInfoHeader h = Header(dib);
  h.biXPelsPerMeter = DpiToPpm(dpiX);
  h.biYPelsPerMeter = DpiToPpm(dpiY);
  std::memcpy(dib, &h, sizeof(h));
}

// The const_cast only serves the shared MoveRun, which does not write to the bitmap when put is
// false. No block size is passed, so the geometry must match the block and the rows must start at
// offset 40.
int PackedDibGetRun32Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           void* buffer) {
  return MoveRun(const_cast<uint8_t*>(dib), kRows32, 4, width, height, stride, y, x0, x1,
                 static_cast<uint8_t*>(buffer), false);
}

int PackedDibPutRun32Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                           const void* buffer) {
  return MoveRun(dib, kRows32, 4, width, height, stride, y, x0, x1,
                 static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

// Expects rows behind a full palette of 256 entries, at offset 1064.
int PackedDibGetRun8Sized(const uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          void* buffer) {
  return MoveRun(const_cast<uint8_t*>(dib), kRows8, 1, width, height, stride, y, x0, x1,
                 static_cast<uint8_t*>(buffer), false);
}

int PackedDibPutRun8Sized(uint8_t* dib, int width, int height, int stride, int y, int x0, int x1,
                          const void* buffer) {
  return MoveRun(dib, kRows8, 1, width, height, stride, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)),
                 true);
}

// Checks the header on each call, so loops over many rows do better with one check and the Sized
// form, as in PackedDibTo32. A refused or null bitmap leaves the buffer as it was, whereas the
// Sized form fills it with 255 for null.
int PackedDibGetRun32(const uint8_t* dib, uint64_t size, int y, int x0, int x1, void* buffer) {
  int w, h, s;
  return ShortGeometry(dib, size, 32, &w, &h, &s) ? PackedDibGetRun32Sized(dib, w, h, s, y, x0, x1, buffer) : 0;
}

int PackedDibPutRun32(uint8_t* dib, uint64_t size, int y, int x0, int x1, const void* buffer) {
  int w, h, s;
  return ShortGeometry(dib, size, 32, &w, &h, &s) ? PackedDibPutRun32Sized(dib, w, h, s, y, x0, x1, buffer) : 0;
}

int PackedDibGetRun8(const uint8_t* dib, uint64_t size, int y, int x0, int x1, void* buffer) {
  int w, h, s;
  return ShortGeometry(dib, size, 8, &w, &h, &s) ? PackedDibGetRun8Sized(dib, w, h, s, y, x0, x1, buffer) : 0;
}

int PackedDibPutRun8(uint8_t* dib, uint64_t size, int y, int x0, int x1, const void* buffer) {
  int w, h, s;
  return ShortGeometry(dib, size, 8, &w, &h, &s) ? PackedDibPutRun8Sized(dib, w, h, s, y, x0, x1, buffer) : 0;
}

// The three outputs must not be null; they are written only when the point lies inside the
// picture.
int PackedDibGetRgbSized(const uint8_t* dib, int width, int height, int stride, int x, int y, int* red,
                         int* green, int* blue) {
  const uint8_t* p = PixelAt(const_cast<uint8_t*>(dib), kRows32, 4, width, height, stride, x, y);
  if (!p) return 0;
  *blue = p[0];
  *green = p[1];
  *red = p[2];
  return 1;
}

int PackedDibPutRgbSized(uint8_t* dib, int width, int height, int stride, int x, int y, int red, int green,
                         int blue) {
  uint8_t* p = PixelAt(dib, kRows32, 4, width, height, stride, x, y);
  if (!p) return 0;
  // Values are cut to their low 8 bits, so 256 is stored as 0. The fourth byte of the pixel is
  // left alone.
  p[0] = static_cast<uint8_t>(blue);
  p[1] = static_cast<uint8_t>(green);
  p[2] = static_cast<uint8_t>(red);
  return 1;
}

int PackedDibGetRgb(const uint8_t* dib, uint64_t size, int x, int y, int* red, int* green, int* blue) {
  int w, h, s;
  return ShortGeometry(dib, size, 32, &w, &h, &s) ? PackedDibGetRgbSized(dib, w, h, s, x, y, red, green, blue) : 0;
}

int PackedDibPutRgb(uint8_t* dib, uint64_t size, int x, int y, int red, int green, int blue) {
  int w, h, s;
  return ShortGeometry(dib, size, 32, &w, &h, &s) ? PackedDibPutRgbSized(dib, w, h, s, x, y, red, green, blue) : 0;
}

int PackedDibGetPixel8Sized(const uint8_t* dib, int width, int height, int stride, int x, int y, int* value) {
  const uint8_t* p = PixelAt(const_cast<uint8_t*>(dib), kRows8, 1, width, height, stride, x, y);
  if (!p) return 0;
  *value = *p;
  return 1;
}

// Stores the low 8 bits of value as the palette index, so -1 becomes 255.
int PackedDibPutPixel8Sized(uint8_t* dib, int width, int height, int stride, int x, int y, int value) {
  uint8_t* p = PixelAt(dib, kRows8, 1, width, height, stride, x, y);
  if (!p) return 0;
  *p = static_cast<uint8_t>(value);
  return 1;
}

int PackedDibGetPixel8(const uint8_t* dib, uint64_t size, int x, int y, int* value) {
  int w, h, s;
  return ShortGeometry(dib, size, 8, &w, &h, &s) ? PackedDibGetPixel8Sized(dib, w, h, s, x, y, value) : 0;
}

int PackedDibPutPixel8(uint8_t* dib, uint64_t size, int x, int y, int value) {
  int w, h, s;
  return ShortGeometry(dib, size, 8, &w, &h, &s) ? PackedDibPutPixel8Sized(dib, w, h, s, x, y, value) : 0;
}

// The unnamed argument, the run's end, has no effect: the row is moved from x0 to its stored end,
// so the buffer must be sized by the stride and not by the run.
int PackedDibGetRowRaw(const uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y, int x0,
                       int, void* buffer) {
  return MoveRowRaw(const_cast<uint8_t*>(dib), bitsOffset, bitsPerPixel, width, height, y, x0,
                    static_cast<uint8_t*>(buffer), false);
}

int PackedDibPutRowRaw(uint8_t* dib, int bitsOffset, int bitsPerPixel, int width, int height, int y, int x0, int,
                       const void* buffer) {
  return MoveRowRaw(dib, bitsOffset, bitsPerPixel, width, height, y, x0,
                    static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

// Returns a new block that the caller must free, or null. The source is left unchanged, and a
// 32-bit source is copied with its fourth bytes set to 0.
PackedDib PackedDibTo32(const uint8_t* dib, uint64_t size, uint64_t* resultSize) {
  PackedDibLayout l;
  if (!PackedDibCheck(dib, size, &l)) return nullptr;
  const int width = l.width, height = l.height, bits = l.bits;
  PackedDib result = PackedDibCreate(width, height, 32, resultSize);
  if (!result) return nullptr;
  // PackedDibGetRowRaw delivers whole stored rows, so the input buffer is sized by the stride and
  // the output by 4 bytes per pixel.
  DibBuffer in(l.stride + 4), out(static_cast<uint64_t>(width) * 4);
  if (!in || !out) {
    PackedDibFree(&result);
    return nullptr;
  }
  // The table holds every index a pixel can carry; entries the bitmap lacks stay black.
  uint8_t palette[1024] = {};
  // Read from behind the header's real length, which can exceed 40. For 16 bits this copies the
  // masks, which DibRowToBgr0 does not use; those pixels come out black.
  if (bits < 24) std::memcpy(palette, dib + l.headerBytes, l.paletteBytes < 1024 ? l.paletteBytes : 1024);
  PlatWaitCursor wait;
  const uint8_t* src = in.get();
  uint8_t* dst = out.get();
  for (int y = 0; y < height; ++y) {
    PackedDibGetRowRaw(dib, static_cast<int>(l.bitsOffset), bits, width, height, y, 0, width - 1, in.get());
    DibRowToBgr0(src, bits, width, palette, 4, dst);
    // 32-bit rows need no padding, so width * 4 is exactly their stride. Reading and writing use
    // the same y, which keeps the picture upright.
    PackedDibPutRun32Sized(result, width, height, width * 4, y, 0, width - 1, dst);
  }
  return result;
}

// Takes 32-bit bitmaps only; others have to go through PackedDibTo32 first. The source is kept,
// and resultSize is written only on success.
PackedDib PackedDibResize(const uint8_t* dib, uint64_t size, int width, int height, uint64_t* resultSize) {
  PackedDibLayout l;
  if (!PackedDibCheck(dib, size, &l) || l.bits != 32) return nullptr;
  uint64_t targetSize = 0;
  PackedDib target = PackedDibCreate(width, height, 32, &targetSize);
  if (target && !PackedDibShrinkAverage(target, targetSize, dib, size)) PackedDibFree(&target);
  if (target && resultSize) *resultSize = targetSize;
  return target;
}

int PackedDibSaveBmp(const char* path, const uint8_t* dib, uint64_t size) {
  PackedDibLayout l;
  if (!PackedDibCheck(dib, size, &l)) return 0;
  BmpFileWriter file(path);
  if (!file.Ok()) return 0;
  PlatWaitCursor wait;
  // The first argument covers all that lies between the first 40 header bytes and the rows: 1024
  // for a full 8-bit palette, or 68 for a 108-byte header without one.
  file.WriteFileHeader(static_cast<uint32_t>(l.bitsOffset - kHeaderBytes), l.stride * static_cast<uint64_t>(l.height));
  // Writes totalBytes rather than size, so spare bytes at the end of the block stay out of the
  // file.
  file.Write(dib, l.totalBytes);
  return file.Finish();
}

PackedDib PackedDibLoadBmp(const char* path, uint64_t* size) {
  uint64_t blockSize = 0;
  uint8_t* block = BmpLoadBlock(path, &blockSize);
  // Bitmaps of 32 bits are handed over in the loaded block itself, and a failed load returns its
  // null the same way.
  if (!block || Header(block).biBitCount >= 32) {
    if (block && size) *size = blockSize;
    return block;
  }
  PackedDib wide = PackedDibTo32(block, blockSize, size);
  // The loaded block is no longer needed whether or not the conversion succeeded; wide is a
  // separate block, or null.
  PlatGlobalFree(block);
  return wide;
}
