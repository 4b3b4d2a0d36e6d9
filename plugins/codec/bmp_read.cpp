/*
 * Parses BMP headers into one checked description and hands the pixels to the caller's callbacks a
 * row at a time. Both entry points read the header first, and decoding relies on its checks of
 * sides, depth, masks and pixel offset. From there uncompressed rows and run-length streams take
 * separate paths that meet again in RowOut, which turns stored row numbers into picture rows and
 * steps the progress. Palette images stay as packed indexes, while 16- and 32-bit pixels become
 * blue, green, red bytes with an optional alpha row.
 */
#include "plugins/codec/bmp_read.h"

#include <cstring>

#include "plugins/codec/plug_records.h"

namespace {
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// Stored rows are padded to 4 bytes, while RowBytesOf counts only the bytes that hold pixels: 5
// pixels of 24 bits take 15 bytes but have a stride of 16. The 64-bit product keeps a large width
// from overflowing.
int64_t StrideOf(int width, int bits) { return (static_cast<int64_t>(width) * bits + 31) / 32 * 4; }
int64_t RowBytesOf(int width, int bits) { return (static_cast<int64_t>(width) * bits + 7) / 8; }

// Masks are ordered red, green, blue, alpha. The 16-bit default is five bits per channel with the
// top bit unused, and the zero alpha mask means that a plain RGB file never reports alpha.
bool SetDefaultMasks(BmpHeader* h) {
  if (h->bits == 16) {
    h->masks[0] = 0x7C00;
    h->masks[1] = 0x03E0;
    h->masks[2] = 0x001F;
  } else {
    h->masks[0] = 0x00FF0000;
    h->masks[1] = 0x0000FF00;
    h->masks[2] = 0x000000FF;
  }
  h->masks[3] = 0;
  return true;
}

// Which depth and compression pairs a BMP may have.
bool KindSupported(const BmpHeader& h) {
  switch (h.compression) {
    case kBmpRgb:
      return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    case kBmpRle8:
      // Run-length data is accepted only with the bottom row first, so topDown must be settled
      // before this check runs.
      return h.bits == 8 && !h.topDown;
    case kBmpRle4:
      return h.bits == 4 && !h.topDown;
    case kBmpBitFields:
    case kBmpAlphaBitFields:
      return h.bits == 16 || h.bits == 32;
    default:
      return false;
  }
}

// One channel of a bit-field pixel scaled to 8 bits through a table.
class MaskChannel {
 public:
  bool Init(uint32_t mask) {
    m_mask = mask;
    m_shift = 0;
    // An absent channel needs no table, and Get answers 0 for it. Without this exit the search for
    // the lowest set bit would never find one.
    if (!mask) return true;
    while (!((mask >> m_shift) & 1)) ++m_shift;
    uint32_t max = mask >> m_shift;
    // Wide fields keep their top 16 bits, so the table stays small.
    m_drop = 0;
    while ((max >> m_drop) > 0xFFFF) ++m_drop;
    max >>= m_drop;
    // One entry for each value up to the largest, scaled with rounding: mask 0x7C00 gives shift 10
    // and max 31, so value 16 becomes (16 * 255 + 15) / 31 = 132.
    if (!m_table.Reset(static_cast<size_t>(max) + 1)) return false;
    for (uint32_t v = 0; v <= max; ++v)
      m_table.Data()[v] = static_cast<uint8_t>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
    return true;
  }
  uint8_t Get(uint32_t pixel) const {
    if (!m_mask) return 0;
    // A masked pixel cannot exceed the mask itself, so after the same two shifts the index stays
    // within the table, even for a mask with gaps.
    return m_table.Data()[((pixel & m_mask) >> m_shift) >> m_drop];
  }

 private:
  uint32_t m_mask = 0;
  int m_shift = 0;
  int m_drop = 0;
  PlugBuffer m_table;
};

// The sink shared by both decoders. It borrows its three pointers, so they must outlive the
// decoding.
struct RowOut {
  const BmpHeader* header;
  const PlugReadCallbacks* callbacks;
  PlugProgress* progress;
  int delivered = 0;

  // Delivers file row r (0 = first stored row).
  bool Put(int r, const uint8_t* colour, const uint8_t* alpha) {
    const BmpHeader& h = *header;
    // In a bottom-up file of 10 rows, stored row 0 is delivered as y = 9.
    const int y = h.topDown ? r : h.height - 1 - r;
    callbacks->putLine(y, 0, h.width - 1, colour, 0);
    if (alpha && callbacks->putMask) callbacks->putMask(y, 0, h.width - 1, alpha, 0, PLUG_PLANE_ALPHA);
    progress->Step(++delivered, h.height);
    return true;
  }
};

bool ReadUncompressed(PlugIo& io, const BmpHeader& h, RowOut& out) {
  const int64_t stride = StrideOf(h.width, h.bits);
  const int64_t rowBytes = RowBytesOf(h.width, h.bits);
  PlugBuffer raw(static_cast<size_t>(stride));
  // These depths are passed on exactly as stored, so they need neither masks nor a converted row.
  // The unused buffers still get one byte, which lets a single null check cover all three.
  const bool direct = h.bits <= 8 || h.bits == 24;
  PlugBuffer colour(direct ? 1 : static_cast<size_t>(h.width) * 3);
  PlugBuffer alpha(h.alpha ? static_cast<size_t>(h.width) : 1);
  if (!raw.Data() || !colour.Data() || !alpha.Data()) return false;
  MaskChannel channels[4];
  if (!direct)
    for (int c = 0; c < 4; ++c)
      if (!channels[c].Init(h.masks[c])) return false;
  // With these masks the table would map each byte to itself, so the pixel bytes can be copied
  // without a lookup.
  const bool plain32 = h.bits == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF;
  if (!io.Seek(h.bitsOffset)) return false;
  for (int r = 0; r < h.height; ++r) {
    // The last row may lack its padding.
    const size_t want = r + 1 < h.height ? static_cast<size_t>(stride) : static_cast<size_t>(rowBytes);
    if (!io.ReadExact(raw.Data(), want)) return false;
    if (direct) {
      out.Put(r, raw.Data(), nullptr);
      continue;
    }
    const uint8_t* s = raw.Data();
    uint8_t* d = colour.Data();
    uint8_t* a = alpha.Data();
    for (int x = 0; x < h.width; ++x, d += 3) {
      uint32_t pixel;
      if (h.bits == 16) {
        pixel = U16(s);
        s += 2;
      } else {
        pixel = U32(s);
        s += 4;
      }
      if (plain32) {
        d[0] = static_cast<uint8_t>(pixel);
        d[1] = static_cast<uint8_t>(pixel >> 8);
        d[2] = static_cast<uint8_t>(pixel >> 16);
      } else {
        d[0] = channels[2].Get(pixel);
        d[1] = channels[1].Get(pixel);
        d[2] = channels[0].Get(pixel);
      }
      if (h.alpha) a[x] = channels[3].Get(pixel);
    }
    out.Put(r, colour.Data(), h.alpha ? alpha.Data() : nullptr);
  }
  return true;
}

// Run-length streams: rows are decoded one at a time into index bytes; rows
// that a delta or the end skips stay index 0. A stream that ends early (no
// end marker, or the file stops) leaves the remaining rows at index 0, as
// Windows shows such files.
class RleReader {
 public:
  RleReader(PlugIo& io, const BmpHeader& h, RowOut& out) : m_io(io), m_h(h), m_out(out) {}

  // Fails only when a buffer cannot be had or the seek fails; a damaged or short stream still
  // delivers every row and returns true.
  bool Run() {
    const size_t w = static_cast<size_t>(m_h.width);
    if (!m_row.Reset(w) || !m_packed.Reset(w / 2 + 1) || !m_in.Reset(kChunk)) return false;
    if (!m_io.Seek(m_h.bitsOffset)) return false;
    const bool four = m_h.compression == kBmpRle4;
    int x = 0;
    while (m_r < m_h.height) {
      uint8_t pair[2];
      if (!Next(&pair[0]) || !Next(&pair[1])) break;
      if (pair[0] > 0) {
        // Pixels past the right edge are counted but not stored, and they do not wrap to the next
        // row. For 4-bit data the two halves of the byte alternate, high half first: 05 12 yields
        // 1, 2, 1, 2, 1.
        for (int i = 0; i < pair[0]; ++i, ++x) {
          const uint8_t v = four ? ((i & 1) ? (pair[1] & 0x0F) : (pair[1] >> 4)) : pair[1];
          if (x < m_h.width) m_row.Data()[x] = v;
        }
        continue;
      }
      if (pair[1] == 0) {  // end of line
        FinishRow();
        x = 0;
      } else if (pair[1] == 1) {  // end of bitmap
        break;
      } else if (pair[1] == 2) {  // delta: right dx, dy rows on
        uint8_t dx, dy;
        if (!Next(&dx) || !Next(&dy)) break;
        // The first pass delivers the current row with what it holds, later ones deliver empty
        // rows. The column is kept because dx is relative: from x = 5, a delta of 3, 2 continues
        // at x = 8 two rows on.
        for (int i = 0; i < dy && m_r < m_h.height; ++i) FinishRow();
        x += dx;
      } else {  // absolute run of pair[1] pixels, padded to a word
        // Values 0 to 2 were handled above, so the count is 3 to 255. Five 4-bit pixels take 3
        // bytes plus one pad byte, and the px test ignores the unused low half of the third.
        const int count = pair[1];
        const int bytes = four ? (count + 1) / 2 : count;
        bool cut = false;
        for (int i = 0, px = 0; i < bytes; ++i) {
          uint8_t v;
          if (!Next(&v)) {
            cut = true;
            break;
          }
          if (four) {
            if (px < count && x < m_h.width) m_row.Data()[x] = v >> 4;
            if (px < count) ++x, ++px;
            if (px < count && x < m_h.width) m_row.Data()[x] = v & 0x0F;
            if (px < count) ++x, ++px;
          } else {
            if (x < m_h.width) m_row.Data()[x] = v;
            ++x;
          }
        }
        if (cut) break;
        // The pad byte must be consumed, or it would be read as the first byte of the next pair
        // and shift everything after it.
        if (bytes & 1) {
          uint8_t pad;
          if (!Next(&pad)) break;
        }
      }
    }
    while (m_r < m_h.height) FinishRow();
    return true;
  }

 private:
  static constexpr size_t kChunk = 1 << 16;

  // Refills the input when it is used up. A short read marks the end of the file, so no further
  // read is tried; a file ending exactly on a chunk is noticed by the next read returning 0.
  bool Next(uint8_t* v) {
    if (m_pos == m_end) {
      if (m_done) return false;
      m_end = m_io.Read(m_in.Data(), kChunk);
      m_pos = 0;
      if (m_end < kChunk) m_done = true;
      if (m_end == 0) return false;
    }
    *v = m_in.Data()[m_pos++];
    return true;
  }

  // Packs 4-bit indexes two to a byte, the left pixel in the high half and a zero half after an
  // odd width. The row is cleared afterwards because the stream may skip pixels, which must not
  // show the previous row.
  void FinishRow() {
    const uint8_t* data = m_row.Data();
    if (m_h.compression == kBmpRle4) {
      uint8_t* p = m_packed.Data();
      for (int x = 0; x < m_h.width; x += 2)
        p[x / 2] = static_cast<uint8_t>((m_row.Data()[x] << 4) | (x + 1 < m_h.width ? m_row.Data()[x + 1] : 0));
      data = p;
    }
    m_out.Put(m_r++, data, nullptr);
    std::memset(m_row.Data(), 0, m_row.Size());
  }

  PlugIo& m_io;
  const BmpHeader& m_h;
  RowOut& m_out;
  // m_row holds one index per byte at either depth; m_packed is used only for 4-bit output.
  PlugBuffer m_row, m_packed, m_in;
  size_t m_pos = 0, m_end = 0;
  bool m_done = false;
  int m_r = 0;
};
}  // namespace

// Fills the header from scratch and returns false at the first check that fails, so its contents
// count only after true.
bool BmpReadHeader(PlugIo& io, BmpHeader* header) {
  BmpHeader& h = *header;
  h = BmpHeader();
  h.fileSize = io.Size();
  uint8_t head[14 + 124];
  // 26 bytes are the 14-byte file header and the smallest info header. The first 18 reach just
  // past the info size, which decides how much more to read.
  if (h.fileSize < 26 || !io.ReadAt(0, head, 18)) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  const uint32_t offBits = U32(head + 10);
  const uint32_t infoSize = U32(head + 14);
  if (infoSize < 12) return false;
  // A longer header is read only up to the room in head, but its full size still decides where the
  // palette starts.
  const uint32_t readSize = infoSize > 124 ? 124 : infoSize;
  if (static_cast<int64_t>(14) + infoSize > h.fileSize || !io.ReadAt(14, head + 14, readSize)) return false;
  const uint8_t* info = head + 14;
  int64_t width, height;
  uint32_t clrUsed = 0;
  int entryBytes = 4;
  int64_t paletteAt = 14 + static_cast<int64_t>(infoSize);
  if (infoSize == 12) {  // core header (OS/2 1.x)
    width = U16(info + 4);
    height = static_cast<int16_t>(U16(info + 6));
    h.bits = U16(info + 10);
    h.compression = kBmpRgb;
    entryBytes = 3;
  } else {
    if (infoSize < 16) return false;
    width = I32(info + 4);
    height = I32(info + 8);
    h.bits = U16(info + 14);
    h.compression = infoSize >= 20 ? static_cast<int>(U32(info + 16)) : kBmpRgb;
    const bool os2 = infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize < 108;
    // OS/2 2.x uses 3 and 4 for Huffman and RLE24, which Windows does not show.
    if (os2 && h.compression != kBmpRgb && h.compression != kBmpRle8 && h.compression != kBmpRle4) return false;
    if (infoSize >= 32) {
      h.dpiX = PlugPpmToDpi(I32(info + 24));
      h.dpiY = PlugPpmToDpi(I32(info + 28));
    }
    if (infoSize >= 36) clrUsed = U32(info + 32);
    if (h.compression == kBmpBitFields || h.compression == kBmpAlphaBitFields) {
      const int maskCount = h.compression == kBmpAlphaBitFields ? 4 : 3;
      if (infoSize >= 52) {
        for (int c = 0; c < 3; ++c) h.masks[c] = U32(info + 40 + 4 * c);
        if (infoSize >= 56) h.masks[3] = U32(info + 52);
      } else {
        // The masks follow a 40-byte header.
        uint8_t masks[16];
        if (!io.ReadAt(paletteAt, masks, 4 * maskCount)) return false;
        for (int c = 0; c < maskCount; ++c) h.masks[c] = U32(masks + 4 * c);
        paletteAt += 4 * maskCount;
      }
    }
  }
  if (height < 0) {
    // This value has no positive counterpart in 32 bits.
    if (height == INT32_MIN) return false;
    h.topDown = true;
    height = -height;
  }
  if (!PlugSidesOk(width, height)) return false;
  h.width = static_cast<int>(width);
  h.height = static_cast<int>(height);
  if (!KindSupported(h)) return false;
  if (h.compression == kBmpRgb && h.bits >= 16) SetDefaultMasks(&h);
  h.alpha = h.bits == 32 || h.bits == 16 ? h.masks[3] != 0 : false;
  h.outBits = h.bits <= 8 ? h.bits : (h.bits == 32 ? 32 : 24);

  if (h.bits <= 8) {
    const uint32_t full = 1u << h.bits;
    // A count of zero or one beyond the depth means a full palette, which also keeps the read
    // within raw. With the palette at 54 and pixels at 454, 4-byte entries are then cut to 100.
    uint32_t entries = clrUsed == 0 || clrUsed > full ? full : clrUsed;
    // A palette cut short by the pixel offset holds what fits before it.
    if (offBits > paletteAt && (offBits - paletteAt) / entryBytes < entries)
      entries = static_cast<uint32_t>((offBits - paletteAt) / entryBytes);
    uint8_t raw[256 * 4];
    if (entries == 0 || !io.ReadAt(paletteAt, raw, entries * entryBytes)) return false;
    for (uint32_t i = 0; i < entries; ++i) {
      h.palette[i].blue = raw[i * entryBytes];
      h.palette[i].green = raw[i * entryBytes + 1];
      h.palette[i].red = raw[i * entryBytes + 2];
    }
    h.paletteEntries = static_cast<int>(entries);
    paletteAt += static_cast<int64_t>(entries) * entryBytes;
  }
  // The pixel offset of the file header, unless it points into the headers.
  h.bitsOffset = offBits >= paletteAt ? offBits : paletteAt;
  if (h.bitsOffset > h.fileSize) return false;
  // Only here is the data size known in advance, the last row counted without padding: two 24-bit
  // rows of 5 pixels need 16 + 15 = 31 bytes. Run-length data is checked while it is decoded.
  if (h.compression == kBmpRgb || h.compression == kBmpBitFields || h.compression == kBmpAlphaBitFields) {
    const int64_t need = StrideOf(h.width, h.bits) * (h.height - 1) + RowBytesOf(h.width, h.bits);
    if (h.fileSize - h.bitsOffset < need) return false;
  }
  return true;
}

int BmpGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes) {
  BmpHeader h;
  if (!BmpReadHeader(io, &h)) return 0;
  PlugSetSingleImage(image, planes, h.width, h.height, h.outBits, h.alpha, h.dpiX, h.dpiY);
  return 1;
}

// Needs putLine; the palette and mask callbacks are optional. The palette goes out before the
// first row, and rows delivered before a failure are not taken back.
int BmpExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
            PlugWindow window) {
  if (!callbacks || !callbacks->putLine) return 0;
  BmpHeader h;
  if (!BmpReadHeader(io, &h)) return 0;
  PlugSetSingleImage(image, planes, h.width, h.height, h.outBits, h.alpha, h.dpiX, h.dpiY);
  if (h.bits <= 8 && callbacks->setPalette) callbacks->setPalette(h.palette, 0);
  PlugProgress progress(window, PLUG_STATUS_READING);
  RowOut out{&h, callbacks, &progress};
  bool ok;
  if (h.compression == kBmpRle8 || h.compression == kBmpRle4) {
    RleReader rle(io, h, out);
    ok = rle.Run();
  } else {
    ok = ReadUncompressed(io, h, out);
  }
  progress.Done();
  return ok ? 1 : 0;
}
