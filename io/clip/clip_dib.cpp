/*
 * Turns bitmap blocks from the clipboard into 24-bit rows and canvas rectangles into packed
 * bitmaps. On the reading side ClipDibParse has to succeed first: its layout carries the offsets,
 * stride and masks that ClipDibRow24 follows without bounds checks of its own, and
 * ClipDibToBmpFile runs the two in that order. On the building side RectSize settles the size, a
 * packed bitmap is created, and the canvas rows pass one by one through a zeroed buffer into it.
 * Build8 does this for the three 8-bit kinds, which differ only in the row reader they hand it.
 */
#include "io/clip/clip_dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/plat/plat.h"

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kFileHeaderBytes = 14;
// 16-bit rows without masks are 5-5-5.
constexpr uint32_t kMasks555[3] = {0x7C00, 0x03E0, 0x001F};

// Reads byte by byte, so the address needs no alignment. The top byte is widened to unsigned first
// because a value of 128 or more shifted by 24 does not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
// words or 16 bytes.
uint64_t Stride(int width, int bits) { return (static_cast<uint64_t>(width) * bits + 31) / 32 * 4; }

// One colour mask of a 16-bit block, measured once for all its pixels.
struct Mask16 {
  uint32_t mask;
  int lowest;
  uint64_t top;  // the largest value of the mask's field; 0 for an empty mask
};

// For 0x03E0 this gives lowest 5 and top 31. A full 32-bit mask has its own case because the top
// is otherwise made by shifting 1 by the bit count.
Mask16 MeasureMask16(uint32_t mask) {
  int lowest = 0;
  const int count = CountMaskBits(mask, nullptr, &lowest);
  return {mask, lowest, count == 0 ? 0 : count >= 32 ? 0xFFFFFFFFull : (1ull << count) - 1};
}

// One channel of a 16-bit pixel scaled to 0..255; masks whose bits are not
// contiguous may give more than the mask's levels, so the result is capped.
uint8_t Channel16(uint32_t v, const Mask16& m) {
  if (m.top == 0) return 0;
  // A 5-bit field of 16 becomes 16 * 255 / 31 = 131. With the split mask 0x5 the top is 3 but the
  // field can reach 5, giving 425, which the cap below brings to 255.
  const uint64_t value = static_cast<uint64_t>((v & m.mask) >> m.lowest) * 255 / m.top;
  return static_cast<uint8_t>(std::min<uint64_t>(value, 255));
}

// The corners are inclusive, so equal corners make a side of 1. The subtraction is done in 64 bits
// so that far apart corners cannot overflow, and the outputs are set only when the result is 1.
int RectSize(int x0, int y0, int x1, int y1, int* width, int* height) {
  const int64_t w = static_cast<int64_t>(x1) - x0 + 1, h = static_cast<int64_t>(y1) - y0 + 1;
  if (w < 1 || h < 1 || w > kClipMaxSide || h > kClipMaxSide) return 0;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return 1;
}

// An 8-bit block of the rectangle whose row i is read(y0 + i, row).
template <typename Read>
PackedDib Build8(int x0, int y0, int x1, int y1, Read read) {
  int width, height;
  if (!RectSize(x0, y0, x1, y1, &width, &height)) return nullptr;
  uint64_t size = 0;
  PackedDib dib = PackedDibCreate(width, height, 8, &size);
  if (!dib) return nullptr;
  std::vector<uint8_t> row(width);
  for (int i = 0; i < height; ++i) {
    // Clearing for each row keeps pixels that the reader leaves untouched at 0 instead of
    // repeating the row before.
    std::fill(row.begin(), row.end(), 0);
    read(y0 + i, row.data());
    PackedDibPutRun8(dib, size, i, 0, width - 1, row.data());
  }
  return dib;
}

}  // namespace

int CountMaskBits(uint32_t mask, int* levels, int* lowest) {
  int count = 0, low = 0;
  // Bits are visited from the top down, so the last set bit seen is the lowest.
  for (int bit = 31; bit >= 0; --bit)
    if (mask >> bit & 1) {
      ++count;
      low = bit;
    }
  // Two to the power 31 does not fit an int, so from 31 bits on the count of levels stays at the
  // largest int.
  if (levels) *levels = count >= 31 ? 0x7FFFFFFF : 1 << count;
  if (lowest) *lowest = low;
  return count;
}

int ClipDibParse(const uint8_t* dib, uint64_t bytes, ClipDibLayout* layout) {
  if (!dib || !layout || bytes < kInfoHeaderBytes) return 0;
  const uint32_t headerBytes = U32(dib);
  if (headerBytes < kInfoHeaderBytes || headerBytes > bytes) return 0;
  const int32_t width = static_cast<int32_t>(U32(dib + 4));
  const int32_t rawHeight = static_cast<int32_t>(U32(dib + 8));
  const int bits = U16(dib + 14);
  const uint32_t compression = U32(dib + 16);
  const uint32_t colorsUsed = U32(dib + 32);
  // The height is bounded on both sides before it is negated below, which also keeps out the one
  // negative value that has no positive counterpart.
  if (width < 1 || width > kClipMaxSide || rawHeight == 0 || rawHeight < -kClipMaxSide || rawHeight > kClipMaxSide)
    return 0;

  ClipDibLayout l = {};
  l.width = width;
  l.height = rawHeight < 0 ? -rawHeight : rawHeight;
  l.topDown = rawHeight < 0;
  l.bits = bits;
  l.ppmX = static_cast<int32_t>(U32(dib + 24));
  l.ppmY = static_cast<int32_t>(U32(dib + 28));
  uint64_t offset = headerBytes;
  switch (bits) {
    case 1:
    case 4:
    case 8:
      if (compression != kCompressionRgb) return 0;
      l.paletteOffset = static_cast<int32_t>(offset);
      // A count of 0 means the full palette, 256 entries or 1024 bytes at 8 bits. The stored count
      // moves the rows even when it is larger than the depth can index: 300 entries take 1200
      // bytes, while paletteCount stays 256.
      offset += 4ull * (colorsUsed ? colorsUsed : 1u << bits);
      // Indexes reach at most 2^bits entries; more entries only take room.
      l.paletteCount = static_cast<int32_t>(std::min<uint64_t>(colorsUsed ? colorsUsed : 1u << bits, 1u << bits));
      break;
    case 16:
    case 32:
      if (compression == kCompressionBitFields) {
        // The masks follow a 40-byte header and lie inside a larger one.
        if (offset + 12 > bytes) return 0;
        for (int c = 0; c < 3; ++c) l.masks[c] = U32(dib + kInfoHeaderBytes + 4 * c);
        if (headerBytes == kInfoHeaderBytes) offset += 12;
      } else if (compression == kCompressionRgb) {
        if (bits == 16) std::memcpy(l.masks, kMasks555, sizeof(l.masks));
      } else {
        return 0;
      }
      offset += 4ull * colorsUsed;  // a palette for display only
      break;
    case 24:
      if (compression != kCompressionRgb) return 0;
      offset += 4ull * colorsUsed;
      break;
    default:
      return 0;
  }
  const uint64_t stride = Stride(width, bits);
  // The order matters: bytes - offset is unsigned and would wrap if offset were larger. The
  // product is 64-bit, since 30000 rows of 120000 bytes exceed a signed 32-bit number.
  if (offset > bytes || stride * l.height > bytes - offset) return 0;
  l.bitsOffset = static_cast<uint32_t>(offset);
  l.stride = static_cast<uint32_t>(stride);
  *layout = l;
  return 1;
}

void ClipDibRow24(const uint8_t* dib, const ClipDibLayout& l, int k, uint8_t* out) {
  const uint8_t* row = dib + l.bitsOffset + static_cast<uint64_t>(l.stride) * k;
  const uint8_t* palette = dib + l.paletteOffset;
  // At other depths than 16 these measurements go unused.
  const Mask16 red = MeasureMask16(l.masks[0]), green = MeasureMask16(l.masks[1]), blue = MeasureMask16(l.masks[2]);
  for (int x = 0; x < l.width; ++x, out += 3) {
    switch (l.bits) {
      case 1:
      case 4:
      case 8: {
        int index;
        // Packed pixels start at the high end of a byte: at 4 bits an even x is the upper half,
        // and at 1 bit x = 10 is bit 5 of byte 1.
        if (l.bits == 8) index = row[x];
        else if (l.bits == 4) index = x & 1 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
        else index = row[x / 8] >> (7 - (x & 7)) & 1;
        if (index < l.paletteCount) std::memcpy(out, palette + 4 * index, 3);
        else out[0] = out[1] = out[2] = 0;
        break;
      }
      case 16: {
        const uint32_t v = U16(row + 2 * x);
        out[0] = Channel16(v, blue);
        out[1] = Channel16(v, green);
        out[2] = Channel16(v, red);
        break;
      }
      case 24: std::memcpy(out, row + 3 * x, 3); break;
      default: std::memcpy(out, row + 4 * x, 3); break;
    }
  }
}

int ClipDibToBmpFile(const uint8_t* dib, uint64_t bytes, const char* path) {
  ClipDibLayout l;
  if (!path || !ClipDibParse(dib, bytes, &l)) return 0;
  const uint32_t stride = static_cast<uint32_t>(Stride(l.width, 24));
  const uint64_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + static_cast<uint64_t>(stride) * l.height;
  if (fileBytes > 0xFFFFFFFFull) return 0;
  const PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  PlatWaitCursor wait;
  // Header fields not set below stay 0, among them the compression, the palette length and the
  // resolution, so ppmX and ppmY do not reach the file.
  uint8_t head[kFileHeaderBytes + kInfoHeaderBytes] = {'B', 'M'};
  Put32(head + 2, static_cast<uint32_t>(fileBytes));
  Put32(head + 10, kFileHeaderBytes + kInfoHeaderBytes);
  uint8_t* info = head + kFileHeaderBytes;
  Put32(info, kInfoHeaderBytes);
  Put32(info + 4, static_cast<uint32_t>(l.width));
  Put32(info + 8, static_cast<uint32_t>(l.height));
  info[12] = 1;
  info[14] = 24;
  bool ok = PlatFileWriteAt(file, 0, head, sizeof(head)) == sizeof(head);
  // ClipDibRow24 fills only 3 * width bytes, so the padding keeps its zeros: a width of 5 gives 15
  // bytes and one zero.
  std::vector<uint8_t> row(stride, 0);
  uint64_t at = sizeof(head);
  // The file is bottom-up whatever the block's order.
  for (int j = 0; ok && j < l.height; ++j, at += stride) {
    // For a top-down block of 3 rows, j = 0 takes stored row 2, the bottom of the picture.
    ClipDibRow24(dib, l, l.topDown ? l.height - 1 - j : j, row.data());
    ok = PlatFileWriteAt(file, at, row.data(), stride) == stride;
  }
  PlatFileClose(file);
  if (!ok) PlatFileDelete(path);
  return ok ? 1 : 0;
}

int ClipDibIsGrey8(const uint8_t* dib, uint64_t bytes) {
  ClipDibLayout l;
  // The parse comes first so that the layout is filled and the header is known to be present when
  // its size field is read.
  if (!ClipDibParse(dib, bytes, &l) || l.bits != 8 || l.topDown || U32(dib) != kInfoHeaderBytes) return 0;
  // The BMP writer of packed bitmaps stores the header's palette length.
  return PackedDibTotalSize(dib, bytes) <= bytes ? 1 : 0;
}

// Ordering the corners matters to the builders, because RectSize takes a right side left of the
// left side as empty and no block would be made.
void ClipCopyRect(const CanvData* canvas, int* x0, int* y0, int* x1, int* y1) {
  const SelShape& s = canvas->selShapes[kSelCommitted];
  if (s.kind == kSelKindNone || s.kind == kSelKindLine || s.kind == kSelKindPolyline) {
    *x0 = 0;
    *y0 = 0;
    *x1 = canvas->width - 1;
    *y1 = canvas->height - 1;
    return;
  }
  *x0 = std::min(s.left, s.right);
  *x1 = std::max(s.left, s.right);
  *y0 = std::min(s.top, s.bottom);
  *y1 = std::max(s.top, s.bottom);
}

uint64_t ClipImageBlockBytes(int width, int height) {
  return (static_cast<uint64_t>(width) * 32 + 31) / 32 * height * 4 + 552;
}

// The 1064 bytes are a 40-byte header and 256 palette entries of 4 bytes. A plane of 5 by 10 has
// rows of 8 bytes, so it needs 80 + 1064 = 1144.
uint64_t ClipPlaneBlockBytes(int width, int height) {
  return (static_cast<uint64_t>(width) * 8 + 31) / 32 * height * 4 + 1064;
}

PackedDib ClipBuildImage(CanvData* canvas, int x0, int y0, int x1, int y1) {
  int width, height;
  if (!RectSize(x0, y0, x1, y1, &width, &height)) return nullptr;
  uint64_t size = 0;
  PackedDib dib = PackedDibCreate(width, height, 32, &size);
  if (!dib) return nullptr;
  PackedDibSetDpi(dib, size, canvas->resolution, canvas->resolution);
  std::vector<uint8_t> row(4 * static_cast<size_t>(width));
  for (int i = 0; i < height; ++i) {
    std::fill(row.begin(), row.end(), 0);
    // The canvas is read at its own coordinates, while the block is written from row 0 and column
    // 0.
    g_LayerIo.PlaneReadRow(canvas, y0 + i, x0, x1, row.data());
    PackedDibPutRun32(dib, size, i, 0, width - 1, row.data());
  }
  return dib;
}

PackedDib ClipBuildTransp(CanvData* canvas, int x0, int y0, int x1, int y1) {
  // The current plane may be any plane of its layer, so its number is first turned into that of
  // the layer's first plane.
  const int layerPlane = PlaneLayerOf(canvas->curPlane) * kPlanesPerLayer;
  return Build8(x0, y0, x1, y1,
                [&](int y, uint8_t* row) { g_LayerIo.LayerGetAlphaRow(canvas, y, x0, x1, row, layerPlane); });
}

PackedDib ClipBuildPlane(CanvData* canvas, int x0, int y0, int x1, int y1, int plane) {
  return Build8(x0, y0, x1, y1,
                [&](int y, uint8_t* row) { g_LayerIo.LayerReadPlaneRow(canvas, y, x0, x1, row, plane); });
}

PackedDib ClipBuildSelArea(CanvData* canvas, int x0, int y0, int x1, int y1) {
  return Build8(x0, y0, x1, y1, [&](int y, uint8_t* row) { SelMaskReadRow(canvas, y, x0, x1, row); });
}
