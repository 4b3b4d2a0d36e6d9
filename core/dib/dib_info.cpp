/*
 * Reads and writes pixels inside one packed block: a 40-byte header, optional channel masks, the
 * palette, then rows padded to 4 bytes. Create, CreateIn, Attach and CopyFormat all end in Take,
 * which checks the header against the block's length and sets the pointers and sizes that the row
 * and pixel calls rely on. Only a block allocated here is kept in m_own for Release to free;
 * others stay with the caller. Decode and Encode convert between the stored formats and one 32-bit
 * form. Take refuses run-length blocks, which have to pass through RleExpand first.
 */
#include "core/dib/dib_info.h"

#include <cstring>

#include "core/dib/packed_dib.h"
#include "core/plat/plat.h"

namespace {
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Colours a palette of that depth holds at most; -1 for a depth the library
// does not know.
int MaxColours(int bits) {
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
  }
}

// Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes. The
// product is formed in 64 bits because a large width would overflow an int.
uint64_t StrideOf(int width, int bits) { return (static_cast<uint64_t>(width) * bits + 31) / 32 * 4; }

// Colours of a header: its count, or the depth's maximum for 0; -1 when the
// count is above the maximum or the depth is unknown.
int ColoursOf(const BmpInfoHeader& h) {
  const int most = MaxColours(h.biBitCount);
  // For 16, 24 and 32 bits the maximum is 0, so a header of that depth that states a colour count
  // is refused.
  if (most < 0 || h.biClrUsed > static_cast<uint32_t>(most)) return -1;
  return h.biClrUsed ? static_cast<int>(h.biClrUsed) : most;
}

// Reads the lowest byte first and works at any address. The top byte is made unsigned before the
// shift, since it could otherwise reach the sign bit of an int.
uint32_t Load32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

int CountBits(uint32_t v) {
  int n = 0;
  // Each step clears the lowest set bit, so the loop runs once per set bit: 5 times for 0xF800.
  for (; v; v &= v - 1) ++n;
  return n;
}

int LowestBit(uint32_t v) {
  // The loop below would not end for 0.
  if (!v) return 0;
  int n = 0;
  while (!(v & 1)) {
    v >>= 1;
    ++n;
  }
  return n;
}

// Writes a 40-byte header and, for bit fields, the default masks.
void WriteHeader(uint8_t* block, int width, int height, int bits, bool masks) {
  BmpInfoHeader h = {};
  h.biSize = sizeof(BmpInfoHeader);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bits);
  h.biCompression = masks ? kBitFields : kRgb;
  // A negative height marks a top-down image, and its magnitude gives the size. It is widened
  // before the sign is changed.
  h.biSizeImage = static_cast<uint32_t>(StrideOf(width, bits) * static_cast<uint64_t>(height < 0 ? -int64_t(height) : height));
  h.biXPelsPerMeter = h.biYPelsPerMeter = DpiToPpm(96);
  std::memcpy(block, &h, sizeof(h));
  if (masks) {
    // Red, green and blue: 5-6-5 for 16 bits, 8-8-8 for 32.
    const uint32_t defaults[2][3] = {{0xF800, 0x07E0, 0x001F}, {0xFF0000, 0xFF00, 0xFF}};
    std::memcpy(block + sizeof(h), defaults[bits == 16 ? 0 : 1], 12);
  }
}
}  // namespace

c_DibInfo::~c_DibInfo() { Release(); }

void c_DibInfo::Release() {
  PlatGlobalFreePtr(&m_own);
  m_header = nullptr;
  m_pixels = m_palette = nullptr;
  m_masks = nullptr;
  m_stride = 0;
  m_imageSize = m_totalSize = 0;
  m_maskBytes = m_colours = m_height = 0;
  m_cursor = nullptr;
}

// Tests everything before it sets a member, so a refusal leaves the object as it was. It does not
// take ownership; callers that allocated the block set m_own themselves.
bool c_DibInfo::Take(uint8_t* block, uint64_t length) {
  if (!block || length < sizeof(BmpInfoHeader)) return false;
  BmpInfoHeader h;
  std::memcpy(&h, block, sizeof(h));
  const int bits = h.biBitCount;
  // INT32_MIN has no positive counterpart in 32 bits, and m_height must hold the magnitude.
  if (h.biSize != sizeof(BmpInfoHeader) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
  const int colours = ColoursOf(h);
  if (colours < 0) return false;
  // Bit fields go only with 16 and 32 bits; otherwise the block must be uncompressed, and 16 bits
  // are not accepted without masks.
  if (h.biCompression == kBitFields ? bits != 16 && bits != 32 : h.biCompression != kRgb || bits == 16) return false;
  const int maskBytes = h.biCompression == kBitFields ? 12 : 0;
  const uint64_t stride = StrideOf(h.biWidth, bits);
  const uint64_t rows = static_cast<uint64_t>(h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight);
  // 8 bits with 16 colours stated: 40 + 0 + 64, so the pixels start at byte 104.
  const uint64_t pixelsAt = sizeof(BmpInfoHeader) + maskBytes + static_cast<uint64_t>(colours) * 4;
  // The order matters: pixelsAt is compared first so that the subtraction cannot wrap, and the
  // limit on the stride keeps stride * rows within 64 bits.
  if (stride > UINT32_MAX || pixelsAt > length || stride * rows > length - pixelsAt) return false;

  m_header = reinterpret_cast<BmpInfoHeader*>(block);
  m_masks = maskBytes ? reinterpret_cast<uint32_t*>(block + sizeof(BmpInfoHeader)) : nullptr;
  m_maskBytes = maskBytes;
  m_palette = block + sizeof(BmpInfoHeader) + maskBytes;
  m_pixels = block + pixelsAt;
  m_colours = colours;
  m_stride = static_cast<uint32_t>(stride);
  m_height = static_cast<int>(rows);
  m_imageSize = stride * rows;
  m_totalSize = pixelsAt + m_imageSize;
  m_cursor = nullptr;
  AnalyseMasks();
  return true;
}

void c_DibInfo::AnalyseMasks() {
  uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};  // plain 32 bits: the bytes as stored
  if (m_masks) {
    for (int c = 0; c < 3; ++c) masks[c] = Load32(reinterpret_cast<const uint8_t*>(m_masks + c));
  }
  const uint32_t width = Bits() == 16 ? 0xFFFF : 0xFFFFFFFF;
  m_channelMask[0] = masks[0];
  m_channelMask[1] = masks[1];
  m_channelMask[2] = masks[2];
  // The fourth channel gets the bits the three masks leave. 5-6-5 leaves none, so its count is 0
  // and Decode and Encode skip it; 5-5-5 leaves 0x8000, one bit at position 15.
  m_channelMask[3] = ~(masks[0] | masks[1] | masks[2]) & width;
  for (int c = 0; c < 4; ++c) {
    m_channelBits[c] = CountBits(m_channelMask[c]);
    m_channelLow[c] = LowestBit(m_channelMask[c]);
  }
}

// Returns 0 for what cannot be created. The palette is counted at the depth's full size. Example:
// 3 by 2 at 16 bits has a stride of 8 and takes 40 + 12 + 0 + 16 = 68 bytes.
uint64_t c_DibInfo::NewBlockSize(int width, int height, int bits, int plain) {
  if (width <= 0 || height == 0 || height == INT32_MIN || MaxColours(bits) < 0 || (bits == 16 && plain)) return 0;
  const bool masks = (bits == 16 || bits == 32) && !plain;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -int64_t(height) : height);
  const uint64_t stride = StrideOf(width, bits);
  if (stride > UINT32_MAX) return 0;
  return sizeof(BmpInfoHeader) + (masks ? 12 : 0) + MaxColours(bits) * 4ull + stride * rows;
}

// Writes only the header and masks; palette and pixels keep what the block held. The header's
// colour count stays 0, which ColoursOf reads as the maximum, so Take finds the same layout that
// NewBlockSize measured.
int c_DibInfo::CreateIn(void* block, uint64_t length, int width, int height, int bits, int plain) {
  Release();
  const uint64_t size = NewBlockSize(width, height, bits, plain);
  if (!block || size == 0 || length < size) return 0;
  WriteHeader(static_cast<uint8_t*>(block), width, height, bits, (bits == 16 || bits == 32) && !plain);
  if (!Take(static_cast<uint8_t*>(block), length)) {
    Release();
    return 0;
  }
  return 1;
}

int c_DibInfo::Create(int width, int height, int bits, int plain) {
  Release();
  const uint64_t size = NewBlockSize(width, height, bits, plain);
  uint8_t* block = size ? static_cast<uint8_t*>(PlatGlobalAlloc(size)) : nullptr;
  if (!block) return 0;
  if (!CreateIn(block, size, width, height, bits, plain)) {
    PlatGlobalFree(block);
    return 0;
  }
  // Set only now: CreateIn starts with Release, which would free the block if m_own already held
  // it.
  m_own = block;
  return 1;
}

// The block stays the caller's and must outlive its use here, because the members point into it.
int c_DibInfo::Attach(void* block, uint64_t length) {
  Release();
  if (!Take(static_cast<uint8_t*>(block), length)) {
    Release();
    return 0;
  }
  return 1;
}

int c_DibInfo::CopyFormat(const c_DibInfo& source, int content) {
  // Copying from itself is refused, as the Release below would drop the source.
  if (&source == this || source.IsEmpty()) return 0;
  Release();
  uint8_t* block = static_cast<uint8_t*>(PlatGlobalAlloc(source.m_totalSize));
  if (!block) return 0;
  const uint64_t head = sizeof(BmpInfoHeader) + source.m_maskBytes;
  // Header, masks, palette and pixels lie in one piece, so one copy from the header takes them
  // all. Without content only the header and masks are copied.
  std::memcpy(block, source.m_header, content ? source.m_totalSize : head);
  if (!Take(block, source.m_totalSize)) {
    PlatGlobalFree(block);
    return 0;
  }
  m_own = block;
  return 1;
}

// The bytes that hold pixels, without the row's padding: 3 pixels of 4 bits are 12 bits, so 2
// bytes.
uint32_t c_DibInfo::RowBytes() const { return static_cast<uint32_t>((static_cast<uint64_t>(Width()) * Bits() + 7) / 8); }

void c_DibInfo::GetDpi(int* x, int* y) const {
  if (x) *x = m_header ? PpmToDpi(m_header->biXPelsPerMeter) : 0;
  if (y) *y = m_header ? PpmToDpi(m_header->biYPelsPerMeter) : 0;
}

void c_DibInfo::SetDpi(int x, int y) {
  if (!m_header) return;
  m_header->biXPelsPerMeter = DpiToPpm(x);
  m_header->biYPelsPerMeter = DpiToPpm(y);
}

uint32_t c_DibInfo::PaletteEntry(int index) const {
  if (index < 0 || index >= m_colours) return 0;
  return Load32(m_palette + index * 4);
}

int c_DibInfo::SetPaletteEntry(int index, uint32_t entry) {
  if (index < 0 || index >= m_colours) return 0;
  std::memcpy(m_palette + index * 4, &entry, 4);
  return 1;
}

// Picture rows count from the top. In a bottom-up image of 10 rows, row 0 is stored row 9. Null
// for an empty object or a row outside, so callers need only test the result.
uint8_t* c_DibInfo::RowAddress(int y) const {
  if (!m_header || y < 0 || y >= m_height) return nullptr;
  const int stored = IsTopDown() ? y : m_height - 1 - y;
  return m_pixels + static_cast<uint64_t>(stored) * m_stride;
}

uint8_t* c_DibInfo::PixelAddress(int x, int y) const {
  uint8_t* row = RowAddress(y);
  if (!row || x < 0 || x >= Width()) return nullptr;
  // Below 8 bits this is the byte that holds the pixel: x = 5 at 4 bits gives byte 2, shared with
  // pixel 4.
  return row + static_cast<uint64_t>(x) * Bits() / 8;
}

int c_DibInfo::ReadRow(int y, void* out) const {
  const uint8_t* row = RowAddress(y);
  if (!row) return 0;
  // The buffer needs RowBytes() bytes, not the stride; WriteRow likewise leaves the padding alone.
  std::memcpy(out, row, RowBytes());
  return 1;
}

int c_DibInfo::WriteRow(int y, const void* in) {
  uint8_t* row = RowAddress(y);
  if (!row) return 0;
  std::memcpy(row, in, RowBytes());
  return 1;
}

namespace {
// Gives the stored value without any range check; callers check x and y. The leftmost pixel sits
// in the highest bits of a byte: at 1 bit, x = 10 is in byte 1, shifted down by 5.
uint32_t RawAt(const uint8_t* row, int x, int bits) {
  switch (bits) {
    case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4: return row[x >> 1] >> ((x & 1) ? 0 : 4) & 15;
    case 8: return row[x];
    case 16: return row[2 * x] | row[2 * x + 1] << 8;
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default: return Load32(row + 4 * static_cast<size_t>(x));
  }
}
}  // namespace

uint32_t c_DibInfo::ReadPixelRaw(int x, int y) const {
  const uint8_t* row = RowAddress(y);
  if (!row || x < 0 || x >= Width()) return 0;
  return RawAt(row, x, Bits());
}

uint32_t c_DibInfo::Decode(const uint8_t* row, int x) const {
  const int bits = Bits();
  const uint32_t raw = RawAt(row, x, bits);
  // A palette may be shorter than the depth allows, so an index past its end gives 0 instead of
  // reading pixel bytes as a colour.
  if (bits <= 8) return static_cast<int>(raw) < m_colours ? Load32(m_palette + raw * 4) : 0;
  if (bits == 24) return raw;
  uint32_t pixel = 0;
  const int place[4] = {16, 8, 0, 24};  // red, green, blue, fourth
  for (int c = 0; c < 4; ++c) {
    const int count = m_channelBits[c];
    if (!count) continue;
    uint32_t v = (raw & m_channelMask[c]) >> m_channelLow[c];
    // Brings each channel to 8 bits: narrow ones move up with zeros below, wide ones keep their
    // top 8 bits. In 5-6-5, 0xFFFF gives red 31 << 3 = 248 and green 63 << 2 = 252, so white
    // becomes 0xF8FCF8.
    v = count <= 8 ? v << (8 - count) : v >> (count - 8);
    pixel |= (v & 0xFF) << place[c];
  }
  return pixel;
}

uint32_t c_DibInfo::Encode(uint32_t pixel) const {
  // Without masks the 32-bit form is already the stored form; at 24 bits PutRaw drops the fourth
  // byte.
  if (Bits() == 24 || !m_masks) return pixel;
  uint32_t raw = 0;
  const int place[4] = {16, 8, 0, 24};
  for (int c = 0; c < 4; ++c) {
    const int count = m_channelBits[c];
    if (!count) continue;
    uint32_t v = pixel >> place[c] & 0xFF;
    // The reverse of Decode's shift: 255 becomes 31 in a 5-bit channel and 1020 in a 10-bit one.
    v = count <= 8 ? v >> (8 - count) : v << (count - 8);
    raw |= (v << m_channelLow[c]) & m_channelMask[c];
  }
  return raw;
}

uint32_t c_DibInfo::ReadPixel32(int x, int y) const {
  const uint8_t* row = RowAddress(y);
  // 0 is also a possible pixel value, so it does not by itself tell that the position was outside.
  if (!row || x < 0 || x >= Width()) return 0;
  return Decode(row, x);
}

int c_DibInfo::ReadRow32(int y, uint32_t* out) const {
  const uint8_t* row = RowAddress(y);
  if (!row) return 0;
  const int width = Width();
  for (int x = 0; x < width; ++x) out[x] = Decode(row, x);
  return 1;
}

// Like RawAt it checks no range. At 1 and 4 bits only the pixel's own bits are replaced, so its
// neighbours in the byte survive.
void c_DibInfo::PutRaw(uint8_t* row, int x, uint32_t value) {
  switch (Bits()) {
    case 1: {
      const int shift = 7 - (x & 7);
      row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~(1 << shift)) | (value & 1) << shift);
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << shift)) | (value & 15) << shift);
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(value); break;
    case 16:
      row[2 * x] = static_cast<uint8_t>(value);
      row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<uint8_t>(value);
      row[3 * x + 1] = static_cast<uint8_t>(value >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(value >> 16);
      break;
    default: std::memcpy(row + 4 * static_cast<size_t>(x), &value, 4);
  }
}

int c_DibInfo::WritePixelRaw(int x, int y, uint32_t value) {
  uint8_t* row = RowAddress(y);
  if (!row || x < 0 || x >= Width() || (Bits() != 24 && Bits() != 32)) return 0;
  PutRaw(row, x, value);
  return 1;
}

// Starts a walk over rows first to last, both included and in either direction. Both must lie in
// the image, or the cursor is null from the start.
uint8_t* c_DibInfo::CursorStart(int first, int last) {
  uint8_t* start = RowAddress(first);
  m_cursor = start && RowAddress(last) ? start : nullptr;
  m_cursorLast = last;
  // One picture row down is one stored row back in a bottom-up image.
  const int64_t down = IsTopDown() ? int64_t(m_stride) : -int64_t(m_stride);
  // In a bottom-up image of stride 8, walking from row 0 to row 5 steps by -8 and from 5 to 0 by
  // +8.
  m_cursorStep = last >= first ? down : -down;
  return m_cursor;
}

uint8_t* c_DibInfo::CursorNext() {
  // The last row is recognised before the step, so the pointer does not leave the pixels. After it
  // the cursor stays null until the next CursorStart.
  if (!m_cursor || m_cursor == RowAddress(m_cursorLast)) return m_cursor = nullptr;
  m_cursor += m_cursorStep;
  return m_cursor;
}

int c_DibInfo::CopyPixels(const c_DibInfo& source) {
  if (IsEmpty() || source.IsEmpty() || &source == this) return 0;
  const BmpInfoHeader& a = *m_header;
  const BmpInfoHeader& b = *source.m_header;
  // Heights are compared with their signs, so images of opposite row order are refused: the pixels
  // are copied as one piece without turning rows. Palettes are neither compared nor copied.
  if (a.biWidth != b.biWidth || a.biHeight != b.biHeight || a.biBitCount != b.biBitCount ||
      m_maskBytes != source.m_maskBytes || (m_masks && std::memcmp(m_masks, source.m_masks, 12) != 0))
    return 0;
  std::memmove(m_pixels, source.m_pixels, m_imageSize);
  return 1;
}

int c_DibInfo::CopyRect(const c_DibInfo& source, const IntRect& rect, int x, int y) {
  if (IsEmpty() || source.IsEmpty()) return 0;
  const bool sameDepth = Bits() == source.Bits();
  // Across depths only 24 and 32 bits can be the target, since no nearest palette colour is looked
  // up. At equal depth raw values are copied, and neither palettes nor masks are reconciled.
  if (!sameDepth && Bits() != 24 && Bits() != 32) return 0;
  // The part of rect inside the source, then inside this image once moved
  // to (x, y).
  IntRect from = rect;
  if (!from.Intersect(IntRect{0, 0, source.Width(), source.Height()})) return 0;
  // Where the clipped corner lands; what was cut at the source moves the target too. With
  // rect.left = -5 and x = 2, from.left is 0 and dx is 7. 64 bits keep the sums from overflowing.
  const int64_t dx = int64_t(x) + (from.left - rect.left), dy = int64_t(y) + (from.top - rect.top);
  const int64_t toLeft = dx < 0 ? 0 : dx, toTop = dy < 0 ? 0 : dy;
  const int64_t toRight = dx + from.Width() < Width() ? dx + from.Width() : Width();
  const int64_t toBottom = dy + from.Height() < Height() ? dy + from.Height() : Height();
  if (toLeft >= toRight || toTop >= toBottom) return 0;
  const int width = static_cast<int>(toRight - toLeft);
  // What is cut off at the target is skipped in the source: dx = -3 gives toLeft = 0 and starts 3
  // columns further right.
  const int sx = static_cast<int>(from.left + (toLeft - dx)), sy = static_cast<int>(from.top + (toTop - dy));
  const int bits = Bits();
  for (int row = 0; row < static_cast<int>(toBottom - toTop); ++row) {
    const uint8_t* in = source.RowAddress(sy + row);
    uint8_t* out = RowAddress(static_cast<int>(toTop) + row);
    // From 8 bits up pixels are whole bytes and a row moves in one call. Below that source and
    // target may start at different bits of a byte, so pixels go one by one.
    if (sameDepth && bits >= 8) {
      std::memmove(out + toLeft * (bits / 8), in + static_cast<int64_t>(sx) * (bits / 8),
                   static_cast<size_t>(width) * (bits / 8));
    } else {
      for (int k = 0; k < width; ++k) {
        const uint32_t value = sameDepth ? RawAt(in, sx + k, bits) : Encode(source.Decode(in, sx + k));
        PutRaw(out, static_cast<int>(toLeft) + k, value);
      }
    }
  }
  return 1;
}

namespace {
// The header of a run-length encoded block and the sizes around it; false
// when it is not one this library expands.
struct RleLayout {
  BmpInfoHeader header;
  int colours;
  uint64_t stride;
  uint64_t size;  // of the expanded block
};

bool RleLayoutOf(const void* block, uint64_t length, RleLayout* layout) {
  if (!block || length < sizeof(BmpInfoHeader)) return false;
  BmpInfoHeader& h = layout->header;
  std::memcpy(&h, block, sizeof(h));
  const bool rle8 = h.biBitCount == 8 && h.biCompression == kRle8;
  const bool rle4 = h.biBitCount == 4 && h.biCompression == kRle4;
  // Encoded rows are stored bottom first, so a negative height is refused as well.
  if (h.biSize != sizeof(BmpInfoHeader) || !(rle8 || rle4) || h.biWidth <= 0 || h.biHeight <= 0) return false;
  layout->colours = ColoursOf(h);
  if (layout->colours < 0) return false;
  layout->stride = StrideOf(h.biWidth, h.biBitCount);
  layout->size = layout->stride * static_cast<uint64_t>(h.biHeight) + layout->colours * 4ull + sizeof(BmpInfoHeader);
  return true;
}
}  // namespace

// Sizes the target for RleExpand; 0 means the block is not one that RleExpand takes.
uint64_t c_DibInfo::RleExpandedSize(const void* block, uint64_t length) {
  RleLayout layout;
  return RleLayoutOf(block, length, &layout) ? layout.size : 0;
}

// Produces an uncompressed block with the same palette. Pixels the stream skips or does not reach
// are not written, so they keep what the target held.
int c_DibInfo::RleExpand(const void* block, uint64_t length, void* target, uint64_t targetLength) {
  RleLayout layout;
  if (!RleLayoutOf(block, length, &layout) || !target || targetLength < layout.size) return 0;
  const uint64_t paletteBytes = layout.colours * 4ull;
  const uint64_t streamAt = sizeof(BmpInfoHeader) + paletteBytes;
  if (streamAt > length) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(block);
  uint8_t* out = static_cast<uint8_t*>(target);

  BmpInfoHeader h = layout.header;
  uint64_t streamLength = length - streamAt;
  // The header's size only shortens the stream; 0 or a size beyond the block leaves the block's
  // end as the limit.
  if (h.biSizeImage && h.biSizeImage < streamLength) streamLength = h.biSizeImage;
  h.biCompression = kRgb;
  h.biSizeImage = static_cast<uint32_t>(layout.stride * static_cast<uint64_t>(h.biHeight));
  std::memcpy(out, &h, sizeof(h));
  std::memmove(out + sizeof(h), in + sizeof(h), paletteBytes);

  const uint8_t* stream = in + streamAt;
  uint8_t* pixels = out + streamAt;
  const bool four = h.biBitCount == 4;
  const int64_t width = h.biWidth, height = h.biHeight;
  int64_t x = 0, row = 0;  // row counts stored rows, bottom first
  // Pixels past the row's end are dropped and x stays at the end.
  auto put = [&](int v) {
    if (x >= width) return;
    uint8_t* line = pixels + static_cast<uint64_t>(row) * layout.stride;
    if (four) {
      uint8_t& byte = line[x >> 1];
      byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | (v & 15)) : static_cast<uint8_t>((byte & 0x0F) | v << 4);
    } else {
      line[x] = static_cast<uint8_t>(v);
    }
    ++x;
  };
  uint64_t at = 0;
  // Each code takes two bytes: a count with a value, or 0 with an escape.
  while (row < height && at + 2 <= streamLength) {
    const int count = stream[at], value = stream[at + 1];
    at += 2;
    if (count > 0) {
      // At 4 bits the value holds two colours used in turn: count 5 with 0x12 gives 1, 2, 1, 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and down
      if (at + 2 > streamLength) break;
      x += stream[at];
      // Held at the row's end, where put drops pixels. A move past the last row ends the loop.
      if (x > width) x = width;
      row += stream[at + 1];
      at += 2;
    } else {  // literal pixels, padded to a whole number of 16-bit words
      // 5 pixels of 4 bits take 3 bytes, and at moves on by 4.
      const uint64_t bytes = four ? (value + 1) / 2 : value;
      // A literal run that the stream cuts short is dropped whole.
      if (at + bytes > streamLength) break;
      for (int i = 0; i < value; ++i) put(four ? ((i & 1) ? stream[at + i / 2] & 15 : stream[at + i / 2] >> 4) : stream[at + i]);
      at += (bytes + 1) & ~uint64_t(1);
    }
  }
  // A stream that ends without its end mark still counts as expanded.
  return 1;
}
