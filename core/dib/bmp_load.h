// Reading BMP files: every BMP reader of the program takes its layout from
// BmpParse, which checks the headers, sizes, offsets, palette count and depth
// against the length of the file before any pixel is read. Files come from
// plug-ins, the clipboard, the texture folder and the thumbnail cache, so
// nothing in them is trusted.
#pragma once

#include <cstdint>

#include "core/plat/plat.h"

enum BmpParseFlags {
  kBmpNeedMagic = 1,  // refuse a file that does not start with "BM"
  kBmpShortRows = 2,  // accept a file holding fewer whole rows than its height
};

// Where the parts of an accepted file lie.
struct BmpLayout {
  int32_t width;           // at least 1
  int32_t height;          // rows, at least 1 (a top-down file's height made positive)
  bool topDown;            // stored rows run from the top picture row
  int bits;                // 1, 4, 8, 24 or 32
  uint32_t headerBytes;    // 12 for a core header, else the info header's size
  uint64_t paletteOffset;  // file offset of the colour table
  int paletteEntries;      // entries the file holds (at most 2^bits; 0 above 8 bits)
  int entryBytes;          // 3 for a core header, else 4
  uint64_t bitsOffset;     // file offset of the first stored row
  uint64_t stride;         // bytes of one stored row
  uint32_t rows;           // whole stored rows the file holds (the height unless kBmpShortRows)
  int32_t ppmX, ppmY;      // pixels per metre (0 for a core header)
};

// Bytes at the start of a file that hold every header BmpParse accepts.
constexpr uint32_t kBmpHeadBytes = 14 + 124;

// Checks the first headBytes bytes of a file of fileLength bytes. Accepted:
// uncompressed files of 1, 4, 8, 24 or 32 bits with a core header (12 bytes)
// or an info header (40, 52, 56, 108 or 124 bytes), bottom-up or top-down,
// 1 to kDibMaxSide pixels a side, whose palette and rows lie inside the
// file. A file without "BM" (allowed unless kBmpNeedMagic) must have the
// program's own packed shape: a 40-byte header, the palette at its full
// length and the rows right after it.
// Returns 1 with the layout filled, or 0.
int BmpParse(const uint8_t* head, uint32_t headBytes, uint64_t fileLength, int flags, BmpLayout* layout);

// Opens a file and parses it; kPlatNoFile (nothing left open) when the file
// cannot be opened or is refused.
PlatFile BmpOpen(const char* path, int flags, BmpLayout* layout);

// Reads the file's colour table as 4-byte entries (blue, green, red, fourth
// byte; a core header's 3-byte entries get a zero fourth byte) into the first
// paletteEntries * 4 bytes of out; false on a short read.
bool BmpReadPalette(PlatFile file, const BmpLayout& layout, uint8_t out[1024]);

// File offset of the k-th stored row.
inline uint64_t BmpRowOffset(const BmpLayout& layout, uint32_t k) { return layout.bitsOffset + layout.stride * k; }
// The picture row (0 = top) that the k-th stored row holds.
inline int BmpPictureRow(const BmpLayout& layout, uint32_t k) {
  return layout.topDown ? static_cast<int>(k) : layout.height - 1 - static_cast<int>(k);
}

// Reads a file into a new packed block in the program's own layout: a 40-byte
// header (the file's size, depth and resolution; height positive; no other
// fields set), the palette at its full length (8, 64 or 1024 bytes for 1, 4
// or 8 bits) and the rows bottom-up, with its length in size when given.
// Null when the file cannot be read, is refused by BmpParse or the block
// would not fit the address space.
uint8_t* BmpLoadBlock(const char* path, uint64_t* size = nullptr);
