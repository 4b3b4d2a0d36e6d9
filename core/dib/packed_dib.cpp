#include "core/dib/packed_dib.h"

#include <cstring>

#include "core/plat/plat.h"

namespace {
constexpr int kHeaderBytes = 40;
constexpr int kRows32 = 40;    // bits of a 32-bit packed bitmap
constexpr int kRows8 = 1064;   // bits of an 8-bit packed bitmap (after 1,024 palette bytes)

uint64_t RowStride(int width, int bits) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32 * 4;
}

int CreatedPaletteBytes(int bits) { return bits == 1 ? 8 : bits == 4 ? 64 : bits == 8 ? 1024 : 0; }

const BmpInfoHeader* Header(const uint8_t* dib) { return reinterpret_cast<const BmpInfoHeader*>(dib); }

// The common clipping of runs; on success x0 and x1 are inside the row and
// skip counts the buffer entries that stand for columns left of 0.
bool ClipRun(int width, int height, int y, int& x0, int& x1, int& skip) {
  if (y < 0 || y > height - 1 || x1 < 0 || (x0 > 0 ? x0 : 0) > width - 1) return false;
  skip = x0 < 0 ? -x0 : 0;
  if (x0 < 0) x0 = 0;
  if (x1 > width - 1) x1 = width - 1;
  return true;
}

int MoveRun(uint8_t* dib, int bitsOffset, int pixelBytes, int width, int height, int stride, int y, int x0,
            int x1, uint8_t* buffer, bool put) {
  int skip = 0;
  if (!ClipRun(width, height, y, x0, x1, skip)) return 0;
  uint8_t* entries = buffer + static_cast<ptrdiff_t>(skip) * pixelBytes;
  const size_t bytes = static_cast<size_t>(x1 - x0 + 1) * pixelBytes;
  if (!dib) {
    if (!put) std::memset(entries, 255, bytes);
    return 0;
  }
  uint8_t* row = dib + bitsOffset + static_cast<uint64_t>(height - 1 - y) * static_cast<uint32_t>(stride) +
                 static_cast<size_t>(x0) * pixelBytes;
  if (put)
    std::memcpy(row, entries, bytes);
  else
    std::memcpy(entries, row, bytes);
  return 1;
}

int MoveRowRaw(uint8_t* dib, int bitsOffset, int bits, int width, int height, int y, int x0, uint8_t* buffer,
               bool put) {
  if (!dib || y < 0 || y > height - 1 || x0 < 0 || x0 > width - 1) return 0;
  const uint64_t stride = RowStride(width, bits);
  const uint64_t start = static_cast<uint64_t>(x0) * (bits / 8);
  uint8_t* row = dib + bitsOffset + static_cast<uint64_t>(height - 1 - y) * stride + start;
  // The rest of the stored row from the run's first byte, never past it.
  const size_t bytes = static_cast<size_t>(stride - start);
  if (put)
    std::memcpy(row, buffer, bytes);
  else
    std::memcpy(buffer, row, bytes);
  return 1;
}
}  // namespace

PackedDib PackedDibCreate(int width, int height, int bitsPerPixel) {
  if (bitsPerPixel == 24) bitsPerPixel = 32;
  if (width < 1 || height < 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 32) return nullptr;
  const int paletteBytes = CreatedPaletteBytes(bitsPerPixel);
  const uint64_t size = kHeaderBytes + paletteBytes + RowStride(width, bitsPerPixel) * static_cast<uint64_t>(height);
  uint8_t* dib = static_cast<uint8_t*>(PlatGlobalAlloc(size));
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
  for (int k = 0; k < entries && bitsPerPixel != 1; ++k) {
    const uint8_t grey = static_cast<uint8_t>(bitsPerPixel == 4 ? k * 17 : k);
    palette[4 * k] = palette[4 * k + 1] = palette[4 * k + 2] = grey;
  }
  return dib;
}

void PackedDibFree(PackedDib* dib) { PlatGlobalFreePtr(dib); }

void PackedDibGetDims(const uint8_t* dib, int* width, int* height, int* bitsPerPixel) {
  if (!dib) return;
  const BmpInfoHeader* h = Header(dib);
  if (width) *width = h->biWidth;
  if (height) *height = h->biHeight;
  if (bitsPerPixel) *bitsPerPixel = h->biBitCount;
}

int PackedDibPaletteBytes(const uint8_t* dib) {
  const BmpInfoHeader* h = Header(dib);
  if (h->biSize == kHeaderBytes) {
    if (h->biClrUsed != 0) return static_cast<int>(h->biClrUsed * 4);
    switch (h->biBitCount) {
      case 1: return 8;
      case 4: return 64;
      case 8: return 1024;
      case 16: return 12;
      default: return 0;
    }
  }
  const BmpCoreHeader* core = reinterpret_cast<const BmpCoreHeader*>(dib);
  switch (core->bcBitCount) {
    case 1: return 6;
    case 4: return 48;
    case 8: return 768;
    default: return 0;
  }
}

uint64_t PackedDibTotalSize(const uint8_t* dib) {
  const BmpInfoHeader* h = Header(dib);
  return kHeaderBytes + static_cast<uint64_t>(PackedDibPaletteBytes(dib)) +
         RowStride(h->biWidth, h->biBitCount) * static_cast<uint64_t>(h->biHeight);
}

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
