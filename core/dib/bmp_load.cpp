/*
 * Turns a BMP file into a checked layout and then into pixels. BmpOpen reads the start of the file
 * and hands it to BmpParse, which works out every offset and count. The palette and row reads then
 * rely on those values without testing them again, so a layout must come from a successful parse
 * of the same file. BmpLoadBlock runs the whole chain and closes the file whether or not the reads
 * succeed.
 */
#include "core/dib/bmp_load.h"

#include <algorithm>
#include <cstring>

#include "core/dib/bmp_format.h"
#include "core/dib/dib_clip.h"

namespace {
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool InfoHeaderSize(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Reads bytes at an offset, in chunks that one file call can move.
bool ReadFully(PlatFile file, uint64_t offset, uint8_t* out, uint64_t bytes) {
  while (bytes > 0) {
    // Pieces of at most 64 MiB keep the count within the 32 bits a file call takes, while the
    // total may be larger.
    const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(bytes, 1u << 26));
    if (PlatFileReadAt(file, offset, out, chunk) != chunk) return false;
    offset += chunk;
    out += chunk;
    bytes -= chunk;
  }
  return true;
}
}  // namespace

// Fills a local layout and copies it out only at the end, so a refusal leaves the caller's layout
// untouched.
int BmpParse(const uint8_t* head, uint32_t headBytes, uint64_t fileLength, int flags, BmpLayout* layout) {
  // 18 bytes are the 14-byte file header plus the 4-byte size field that selects the header kind.
  if (!head || !layout || headBytes < 18 || fileLength < headBytes) return 0;
  BmpLayout l = {};
  const bool magic = Le16(head) == kBmpMagic;
  if ((flags & kBmpNeedMagic) && !magic) return 0;
  l.headerBytes = Le32(head + 14);
  int full = 0;
  if (l.headerBytes == 12) {
    if (headBytes < 26) return 0;
    l.width = Le16(head + 18);
    l.height = Le16(head + 20);
    l.bits = Le16(head + 24);
    l.entryBytes = 3;
  } else if (InfoHeaderSize(l.headerBytes)) {
    if (headBytes < 54 || fileLength < 14 + static_cast<uint64_t>(l.headerBytes)) return 0;
    BmpInfoHeader h;
    std::memcpy(&h, head + 14, sizeof(h));
    // INT32_MIN has no positive counterpart, so negating it for a top-down file would overflow.
    if (h.biCompression != 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return 0;
    l.width = h.biWidth;
    l.topDown = h.biHeight < 0;
    l.height = l.topDown ? -h.biHeight : h.biHeight;
    l.bits = h.biBitCount;
    l.entryBytes = 4;
    l.ppmX = h.biXPelsPerMeter;
    l.ppmY = h.biYPelsPerMeter;
    // Bounds the count before it becomes an int and sizes palette reads: an 8-bit file may state
    // at most 256 entries.
    if (l.bits <= 8 && h.biClrUsed > (1u << l.bits)) return 0;
    l.paletteEntries = static_cast<int>(h.biClrUsed);
  } else {
    return 0;
  }
  // Pictures beyond what a paged image holds are refused like every other.
  if (l.width < 1 || l.height < 1 || l.width > kDibMaxSide || l.height > kDibMaxSide) return 0;
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24 && l.bits != 32) return 0;
  full = l.bits <= 8 ? 1 << l.bits : 0;
  // A stated count of 0 means a full table, so a 4-bit file then has 16 entries; a core header has
  // no count field.
  if (l.entryBytes == 3 || l.paletteEntries == 0) l.paletteEntries = full;
  if (l.bits > 8) l.paletteEntries = 0;
  l.paletteOffset = 14 + static_cast<uint64_t>(l.headerBytes);
  uint64_t paletteEnd = l.paletteOffset + static_cast<uint64_t>(l.paletteEntries) * l.entryBytes;
  if (magic) {
    l.bitsOffset = Le32(head + 10);
    // A gap between palette and rows is accepted, an overlap is not.
    if (l.bitsOffset < paletteEnd) return 0;
  } else {
    // Without a file header only the program's own packed shape is known.
    if (l.headerBytes != 40) return 0;
    // The stated count is overridden here: an 8-bit file has its rows at 14 + 40 + 1024 = 1078
    // whatever biClrUsed says.
    l.paletteEntries = full;
    paletteEnd = l.paletteOffset + static_cast<uint64_t>(full) * 4;
    l.bitsOffset = paletteEnd;
  }
  if (paletteEnd > fileLength) return 0;
  l.stride = DibStride(l.width, l.bits);
  if (l.stride > INT32_MAX) return 0;  // no row that long can be held
  // Counts complete rows only: 1000 bytes after bitsOffset with a stride of 300 give 3. An offset
  // past the end gives 0 instead of wrapping the unsigned subtraction.
  const uint64_t whole = l.bitsOffset > fileLength ? 0 : (fileLength - l.bitsOffset) / l.stride;
  if (whole >= static_cast<uint64_t>(l.height))
    l.rows = static_cast<uint32_t>(l.height);
  else if (flags & kBmpShortRows)
    l.rows = static_cast<uint32_t>(whole);
  else
    return 0;
  *layout = l;
  return 1;
}

PlatFile BmpOpen(const char* path, int flags, BmpLayout* layout) {
  if (!path) return kPlatNoFile;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return kPlatNoFile;
  const uint64_t length = PlatFileGetLength(file);
  uint8_t head[kBmpHeadBytes];
  const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(length, kBmpHeadBytes));
  if (PlatFileReadAt(file, 0, head, want) != want || !BmpParse(head, want, length, flags, layout)) {
    PlatFileClose(file);
    return kPlatNoFile;
  }
  return file;
}

bool BmpReadPalette(PlatFile file, const BmpLayout& layout, uint8_t out[1024]) {
  // BmpParse allows at most 256 entries of 4 bytes, so this never exceeds the 1024 bytes of raw.
  const uint32_t bytes = static_cast<uint32_t>(layout.paletteEntries * layout.entryBytes);
  if (bytes == 0) return true;
  uint8_t raw[1024];
  if (PlatFileReadAt(file, layout.paletteOffset, raw, bytes) != bytes) return false;
  for (int k = 0; k < layout.paletteEntries; ++k) {
    const uint8_t* entry = raw + k * layout.entryBytes;
    out[4 * k] = entry[0];
    out[4 * k + 1] = entry[1];
    out[4 * k + 2] = entry[2];
    out[4 * k + 3] = layout.entryBytes == 4 ? entry[3] : 0;
  }
  return true;
}

uint8_t* BmpLoadBlock(const char* path, uint64_t* size) {
  BmpLayout layout;
  // Without kBmpShortRows an accepted file holds all its rows, so layout.rows equals the height
  // used for the block size.
  PlatFile file = BmpOpen(path, 0, &layout);
  if (file == kPlatNoFile) return nullptr;
  const uint32_t paletteBytes = layout.bits <= 8 ? 4u << layout.bits : 0;
  const uint64_t pixelBytes = layout.stride * static_cast<uint64_t>(layout.height);
  const uint64_t total = 40 + paletteBytes + pixelBytes;
  uint8_t* block = static_cast<uint8_t*>(PlatGlobalAlloc(total));
  bool ok = block != nullptr;
  if (ok) {
    BmpInfoHeader h = {};
    h.biSize = 40;
    h.biWidth = layout.width;
    h.biHeight = layout.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(layout.bits);
    h.biXPelsPerMeter = layout.ppmX;
    h.biYPelsPerMeter = layout.ppmY;
    std::memcpy(block, &h, sizeof(h));
    ok = BmpReadPalette(file, layout, block + 40);
  }
  uint8_t* rows = block ? block + 40 + paletteBytes : nullptr;
  // Bottom-up rows already have the block's order and stride, so one read moves them all.
  if (ok && !layout.topDown) {
    ok = ReadFully(file, layout.bitsOffset, rows, pixelBytes);
  } else {
    for (uint32_t k = 0; ok && k < layout.rows; ++k) {
      // Reverses top-down rows: with height 3, stored row 0 is picture row 0 and goes to block row
      // 2.
      const uint64_t blockRow = static_cast<uint64_t>(layout.height - 1 - BmpPictureRow(layout, k));
      ok = ReadFully(file, BmpRowOffset(layout, k), rows + blockRow * layout.stride, layout.stride);
    }
  }
  PlatFileClose(file);
  if (!ok) PlatGlobalFree(block);
  if (ok && size) *size = total;
  return ok ? block : nullptr;
}
