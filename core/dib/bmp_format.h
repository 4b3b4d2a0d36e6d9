// The on-disk and in-memory records of device-independent bitmaps, laid out
// byte for byte as Windows defines them (little-endian, no padding).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BmpFileHeader {
  uint16_t bfType;  // "BM"
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
};

struct BmpInfoHeader {
  uint32_t biSize;  // 40
  int32_t biWidth;
  int32_t biHeight;  // positive: rows bottom-up
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct BmpCoreHeader {
  uint32_t bcSize;  // 12
  uint16_t bcWidth;
  uint16_t bcHeight;
  uint16_t bcPlanes;
  uint16_t bcBitCount;
};
#pragma pack(pop)

static_assert(sizeof(BmpFileHeader) == 14, "BITMAPFILEHEADER is 14 bytes");
static_assert(sizeof(BmpInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BmpCoreHeader) == 12, "BITMAPCOREHEADER is 12 bytes");
static_assert(offsetof(BmpFileHeader, bfOffBits) == 10, "bfOffBits at 10");
static_assert(offsetof(BmpInfoHeader, biBitCount) == 14, "biBitCount at 14");
static_assert(offsetof(BmpInfoHeader, biXPelsPerMeter) == 24, "biXPelsPerMeter at 24");

constexpr uint16_t kBmpMagic = 0x4D42;  // "BM"
// The widest and tallest picture the program holds, in files as in memory.
constexpr int kDibMaxSide = 30000;
