// Reading BMP files: every kind Windows itself displays. 1, 4 and 8 bits
// with their palette (RLE4 and RLE8 with deltas and cut-off streams too),
// 16 and 32 bits plain or with bit fields (565, 555, alpha masks), 24 bits;
// core (OS/2 1.x), OS/2 2.x, info, v4 and v5 headers; bottom-up and top-down
// rows. Other kinds (embedded JPEG or PNG, Huffman, CMYK) are refused.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"

enum BmpCompression {
  kBmpRgb = 0,
  kBmpRle8 = 1,
  kBmpRle4 = 2,
  kBmpBitFields = 3,
  kBmpAlphaBitFields = 6
};

struct BmpHeader {
  int width = 0;
  int height = 0;  // always positive; topDown tells the row order
  bool topDown = false;
  int bits = 0;         // bits per pixel as stored
  int compression = 0;  // BmpCompression
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha for 16 and 32 bits
  int paletteEntries = 0;            // entries read from the file
  PlugRgbQuad palette[256] = {};     // the rest stays black
  int64_t bitsOffset = 0;
  int64_t fileSize = 0;
  int dpiX = 0;
  int dpiY = 0;
  int outBits = 0;  // depth reported to the program: 1, 4, 8, 24 or 32
  bool alpha = false;
};

// Reads and checks the headers, the masks and the palette. False for a file
// that is not a BMP of a displayable kind, has sides outside 1..30,000 or
// lacks pixel data.
bool BmpReadHeader(PlugIo& io, BmpHeader* header);

// ReadFileGetSize and ReadFileExec of the BMP reader.
int BmpGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
int BmpExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
            PlugWindow window);
