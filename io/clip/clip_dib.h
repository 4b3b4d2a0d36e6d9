// The clipboard's bitmap blocks without the clipboard: reading a
// device-independent bitmap block that any program may have put there
// (checked in full before a byte of its palette or rows is read), writing
// it as a 24-bit BMP file, and building the blocks of a copy from a canvas.
// Platform-free, so that the native build tests and fuzzes it.
#pragma once

#include <cstdint>

#include "core/dib/packed_dib.h"

struct CanvData;

// The largest side of a picture that a paste takes: a paged image holds no
// more.
constexpr int kClipMaxSide = 30000;

// Where the parts of a block lie, from its header.
struct ClipDibLayout {
  int32_t width;          // pixels, 1..kClipMaxSide
  int32_t height;         // rows, 1..kClipMaxSide (a top-down block's height made positive)
  int32_t bits;           // 1, 4, 8, 16, 24 or 32
  int32_t topDown;        // 1 when the first stored row is the top picture row
  int32_t paletteOffset;  // palette entries (1, 4 and 8 bits)
  int32_t paletteCount;   // entries present in the block
  uint32_t masks[3];      // red, green and blue of a 16-bit block
  uint32_t bitsOffset;    // first stored row
  uint32_t stride;        // bytes of a stored row
  int32_t ppmX, ppmY;     // pixels per metre, as stored
};

// Checks a block of `bytes` bytes and describes it: 1, or 0 when its header
// is short or unknown (a header below 40 bytes, a depth none of 1, 4, 8, 16,
// 24, 32, run-length or other compressed rows, a side below 1 or above
// kClipMaxSide), or the palette, the masks or the rows reach past its end.
// The header's size field places the palette and the rows, so larger
// headers of later versions read as well.
int ClipDibParse(const uint8_t* dib, uint64_t bytes, ClipDibLayout* layout);

// Stored row k (0 the first stored, so the bottom picture row of a
// bottom-up block) as 3-byte blue, green, red pixels: palette entries for 1,
// 4 and 8 bits (an index beyond the palette present is black), the scaled
// mask fields for 16 bits, the first three bytes for 32 bits. The layout
// must come from ClipDibParse of the same block; out holds 3 * width bytes.
void ClipDibRow24(const uint8_t* dib, const ClipDibLayout& layout, int k, uint8_t* out);

// Writes a checked block as a 24-bit BMP file, the bottom picture row
// first, each row padded to a multiple of 4 bytes. 1, or 0 when the block
// is refused or the file cannot be created or written (no file is then
// left).
int ClipDibToBmpFile(const uint8_t* dib, uint64_t bytes, const char* path);

// The number of set bits of a colour mask, 2 to that number, and the
// lowest set bit (0, 1 and 0 for an empty mask).
int CountMaskBits(uint32_t mask, int* levels, int* lowest);

// An 8-bit block with a palette of 256 entries and rows that fit, the form
// of the program's own alpha and selection formats; 1 when it is one.
int ClipDibIsGrey8(const uint8_t* dib, uint64_t bytes);

// The rectangle that a copy takes: the whole canvas when nothing is
// selected or the selection is only an outline (a line or a polyline),
// else the committed selection's box with its corners ordered.
void ClipCopyRect(const CanvData* canvas, int* x0, int* y0, int* x1, int* y1);

// The blocks of a copy of the inclusive canvas rectangle, each the
// rectangle's size, or null when the rectangle is empty or memory runs out:
// the current plane's colours (32 bits, both resolutions from the canvas's),
// the current layer's effective alpha, plane P of the current layer (zeros
// where it has none) and the selection mask (0 where there is none), the
// last three 8 bits with a grey palette.
PackedDib ClipBuildImage(CanvData* canvas, int x0, int y0, int x1, int y1);
PackedDib ClipBuildTransp(CanvData* canvas, int x0, int y0, int x1, int y1);
PackedDib ClipBuildPlane(CanvData* canvas, int x0, int y0, int x1, int y1, int plane);
PackedDib ClipBuildSelArea(CanvData* canvas, int x0, int y0, int x1, int y1);

// Bytes of the colour block of a copy of that size, with the allowance for a
// header and palette: (width * 32 + 31) / 32 * height * 4 + 552.
uint64_t ClipImageBlockBytes(int width, int height);
// Bytes of the 8-bit block of a copy of that size with its header and grey
// palette: (width + 3) / 4 * 4 * height + 1064.
uint64_t ClipPlaneBlockBytes(int width, int height);
