/*
 * Keeps one bitmap in a global block and caches its geometry in fields. New content is built in a
 * fresh block and handed to TakeBlock, which drops the old content and lets ReadHeader check the
 * header and fill the fields; Attach reaches ReadHeader with a borrowed pointer instead. Access
 * goes through Lock, which pins an own block until Unlock or Reset, so pointers from Lock or
 * Pixels end with either call.
 */
#include "core/dib/moveable_dib.h"

#include <cstring>

#include "core/dib/packed_dib.h"
#include "core/plat/plat.h"

namespace {
int ColoursByDepth(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes.
uint64_t StrideOf(int width, int bits) { return (static_cast<uint64_t>(width) * bits + 31) / 32 * 4; }

// The height is widened before it is negated, so even the lowest int has a positive row count.
uint64_t RowsOf(int height) { return static_cast<uint64_t>(height < 0 ? -int64_t(height) : height); }

// The zero fill matters to Create, which sets only some header fields and leaves palette and rows
// as they are.
HGLOBAL NewBlock(uint64_t bytes) {
  if (bytes == 0 || bytes > kPlatMaxBlock) return nullptr;
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes));
}
}  // namespace

c_MoveableDib::~c_MoveableDib() { Reset(); }

// A borrowed bitmap is only forgotten. An own block gives up its lock before it is freed.
void c_MoveableDib::Reset() {
  if (m_block && !m_borrowed) {
    if (m_locked) GlobalUnlock(m_block);
    GlobalFree(m_block);
  }
  m_block = nullptr;
  m_blockSize = 0;
  m_header = nullptr;
  m_total = 0;
  m_bits = m_entries = m_paletteBytes = 0;
  m_stride = 0;
  m_width = m_height = 0;
  m_dpi = 100;
  m_locked = m_borrowed = false;
}

BITMAPINFOHEADER* c_MoveableDib::Lock() {
  // A borrowed header is returned as it is, and an own block is locked at most once, so a single
  // Unlock is enough however often Lock was called.
  if (m_borrowed || m_locked || !m_block) return m_header;
  m_header = static_cast<BITMAPINFOHEADER*>(GlobalLock(m_block));
  m_locked = m_header != nullptr;
  return m_header;
}

void c_MoveableDib::Unlock() {
  if (!m_locked) return;
  GlobalUnlock(m_block);
  m_locked = false;
  m_header = nullptr;
}

uint8_t* c_MoveableDib::Pixels() {
  BITMAPINFOHEADER* header = Lock();
  // m_paletteBytes includes the 12 mask bytes of bit fields, so the rows are found behind them
  // too.
  return header ? reinterpret_cast<uint8_t*>(header) + header->biSize + m_paletteBytes : nullptr;
}

int c_MoveableDib::ReadHeader() {
  const BITMAPINFOHEADER* h = Lock();
  if (!h) return 0;
  // Borrowed memory comes without a size, so the length test cannot refuse it; the size worked out
  // from the header becomes m_total instead.
  const uint64_t available = m_borrowed ? UINT64_MAX : m_blockSize;
  if (available < sizeof(BITMAPINFOHEADER)) {
    Reset();
    return 0;
  }
  const int bits = h->biBitCount;
  const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  const bool fields = h->biCompression == BI_BITFIELDS && (bits == 16 || bits == 32);
  const uint32_t most = bits <= 8 ? static_cast<uint32_t>(ColoursByDepth(bits)) : 256u;
  // Negative heights are accepted as top-down rows, except INT32_MIN, whose positive value does
  // not fit an int. The limit on biClrUsed keeps the palette at 1,024 bytes or less.
  if (h->biSize != sizeof(BITMAPINFOHEADER) || !known ||
      (h->biCompression != BI_RGB && !fields) || h->biWidth <= 0 || h->biHeight == 0 || h->biHeight == INT32_MIN ||
      h->biClrUsed > most) {
    Reset();
    return 0;
  }
  // A biClrUsed of 0 means the full palette of the depth, 16 entries for 4 bits. A count given for
  // a deeper bitmap also takes up room before the rows.
  const int entries = h->biClrUsed ? static_cast<int>(h->biClrUsed) : ColoursByDepth(bits);
  const int paletteBytes = entries * 4 + (fields ? 12 : 0);
  const uint64_t stride = StrideOf(h->biWidth, bits);
  // A 3 x 2 bitmap of 24 bits without a palette needs 40 + 12 * 2 = 64 bytes.
  const uint64_t needed = sizeof(BITMAPINFOHEADER) + paletteBytes + stride * RowsOf(h->biHeight);
  if (stride > UINT32_MAX || needed > available) {
    Reset();
    return 0;
  }
  m_width = h->biWidth;
  m_height = h->biHeight;
  m_bits = bits;
  m_entries = entries;
  m_paletteBytes = paletteBytes;
  m_stride = static_cast<uint32_t>(stride);
  // An own block counts in full, including bytes after the last row, and Duplicate copies them
  // all.
  m_total = m_borrowed ? needed : available;
  m_dpi = PpmToDpi(h->biXPelsPerMeter);
  return 1;
}

int c_MoveableDib::Attach(BITMAPINFOHEADER* header) {
  Reset();
  if (!header || header->biSize != sizeof(BITMAPINFOHEADER) || header->biBitCount != 24) return 0;
  // Must be set before ReadHeader, whose Lock call then returns the caller's pointer instead of
  // looking for a block.
  m_borrowed = true;
  m_header = header;
  return ReadHeader();
}

// Ownership passes here even when the header is refused, because ReadHeader then frees the block
// through Reset. Callers must not free it afterwards, and it must not be the block already held.
int c_MoveableDib::TakeBlock(HGLOBAL block, uint64_t size) {
  Reset();
  m_block = block;
  m_blockSize = size;
  return ReadHeader();
}

int c_MoveableDib::Create(int width, int height, int bits) {
  Reset();
  if (width <= 0 || height <= 0 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
    return 0;
  const int entries = ColoursByDepth(bits);
  const uint64_t size = sizeof(BITMAPINFOHEADER) + entries * 4ull + StrideOf(width, bits) * RowsOf(height);
  HGLOBAL block = NewBlock(size);
  if (!block) return 0;
  BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  if (!h) {
    GlobalFree(block);
    return 0;
  }
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<WORD>(bits);
  h->biCompression = BI_RGB;
  // 3937 pixels per metre read back as (3937 * 254 + 5000) / 10000 = 100 dpi.
  h->biXPelsPerMeter = h->biYPelsPerMeter = 3937;
  // Released here because TakeBlock locks the block again and the object counts only that one
  // lock.
  GlobalUnlock(block);
  return TakeBlock(block, size);
}

// The bytes are copied before TakeBlock drops the old content. When no memory is available the old
// content is lost as well.
int c_MoveableDib::CopyBytes(const void* bytes, uint64_t size) {
  HGLOBAL block = NewBlock(size);
  void* to = block ? GlobalLock(block) : nullptr;
  if (!to) {
    if (block) GlobalFree(block);
    Reset();
    return 0;
  }
  std::memcpy(to, bytes, static_cast<size_t>(size));
  GlobalUnlock(block);
  return TakeBlock(block, size);
}

int c_MoveableDib::CopyFrom(HGLOBAL block) {
  // Going on with the own block would free it inside TakeBlock and then unlock a dead handle
  // below.
  if (block && block == m_block) return Lock() ? 1 : 0;  // the content already
  const void* from = block ? GlobalLock(block) : nullptr;
  if (!from) {
    Reset();
    return 0;
  }
  const int copied = CopyBytes(from, GlobalSize(block));
  GlobalUnlock(block);
  return copied;
}

int c_MoveableDib::CopyFrom(c_MoveableDib& other) {
  if (&other == this) return m_header || m_block ? 1 : 0;
  // An own block is copied by its handle and GlobalSize; a borrowed one has no handle, so its
  // m_total gives the length.
  if (!other.m_borrowed) return CopyFrom(other.m_block);
  const BITMAPINFOHEADER* header = other.Lock();
  if (!header) {
    Reset();
    return 0;
  }
  return CopyBytes(header, other.m_total);
}

int c_MoveableDib::LoadResource(HMODULE module, const char* name) {
  // A bitmap resource has no file header, so its bytes start with the info header that CopyBytes
  // expects.
  HRSRC found = FindResourceA(module, name, reinterpret_cast<const char*>(RT_BITMAP));
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) {
    Reset();
    return 0;
  }
  return CopyBytes(bytes, SizeofResource(module, found));
}

int c_MoveableDib::LoadBitmapResource(HMODULE module, int id) {
  return LoadResource(module, MAKEINTRESOURCEA(id));
}

int c_MoveableDib::LoadBitmapResource(HMODULE module, const char* name) { return LoadResource(module, name); }

// The caller owns the returned block, which is unlocked, and must free it. A borrowed bitmap can
// be duplicated as well.
HGLOBAL c_MoveableDib::Duplicate() {
  const BITMAPINFOHEADER* header = Lock();
  if (!header) return nullptr;
  HGLOBAL block = NewBlock(m_total);
  void* to = block ? GlobalLock(block) : nullptr;
  if (!to) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(to, header, static_cast<size_t>(m_total));
  GlobalUnlock(block);
  return block;
}

void c_MoveableDib::SetDpi(int dpi) {
  BITMAPINFOHEADER* h = Lock();
  if (!h) return;
  h->biXPelsPerMeter = h->biYPelsPerMeter = static_cast<LONG>(dpi * 39.37007874015748);
  // Read back from the truncated field, so m_dpi agrees with what a later ReadHeader finds: 96 dpi
  // is stored as 3779 and gives 96 again.
  m_dpi = PpmToDpi(h->biXPelsPerMeter);
}

int c_MoveableDib::To24() {
  BITMAPINFOHEADER* h = Lock();
  if (!h) return 0;
  if (m_bits == 24) return 1;
  if (m_bits != 1 && m_bits != 4 && m_bits != 8) return 0;
  const uint64_t rows = RowsOf(m_height), stride = StrideOf(m_width, 24);
  HGLOBAL block = NewBlock(sizeof(BITMAPINFOHEADER) + stride * rows);
  uint8_t* to = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!to) {
    if (block) GlobalFree(block);
    return 0;
  }
  // The copied header keeps the resolution and the sign of the height, so rows can be converted in
  // stored order without flipping.
  BITMAPINFOHEADER header = *h;
  header.biBitCount = 24;
  header.biClrUsed = header.biClrImportant = 0;
  header.biSizeImage = static_cast<DWORD>(stride * rows);
  std::memcpy(to, &header, sizeof(header));
  const uint8_t* palette = reinterpret_cast<const uint8_t*>(h) + sizeof(BITMAPINFOHEADER);
  const uint8_t* from = Pixels();
  const int bits = m_bits, mask = (1 << bits) - 1;
  for (uint64_t y = 0; y < rows; ++y) {
    const uint8_t* in = from + y * m_stride;
    uint8_t* out = to + sizeof(BITMAPINFOHEADER) + y * stride;
    for (int x = 0; x < m_width; ++x) {
      const int bit = x * bits;
      // Pixels are packed from the high bits down. For 4 bits and x = 3, bit is 12: byte 1 shifted
      // by 8 - 4 - 4 = 0, the low nibble.
      const int index = in[bit >> 3] >> (8 - bits - (bit & 7)) & mask;
      static const uint8_t kBlack[4] = {0, 0, 0, 0};
      const uint8_t* colour = index < m_entries ? palette + index * 4 : kBlack;
      std::memcpy(out + x * 3, colour, 3);
    }
  }
  const uint64_t size = sizeof(BITMAPINFOHEADER) + stride * rows;
  GlobalUnlock(block);
  // The old palette and rows are read up to this point; only now may their block go.
  return TakeBlock(block, size);
}

// An empty object has depth 0 and is refused too. Padding bytes at the row ends keep their values.
int c_MoveableDib::Fill(int red, int green, int blue) {
  uint8_t* pixels = m_bits == 24 ? Pixels() : nullptr;
  if (!pixels) return 0;
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  for (uint64_t y = 0; y < RowsOf(m_height); ++y)
    for (int x = 0; x < m_width; ++x) std::memcpy(pixels + y * m_stride + x * 3, bgr, 3);
  return 1;
}

int c_MoveableDib::Fill(uint8_t index) {
  uint8_t* pixels = m_bits == 8 ? Pixels() : nullptr;
  if (!pixels) return 0;
  for (uint64_t y = 0; y < RowsOf(m_height); ++y) std::memset(pixels + y * m_stride, index, static_cast<size_t>(m_width));
  return 1;
}

int c_MoveableDib::Draw(HDC dc, const RECT& destination, const RECT& source) {
  const BITMAPINFOHEADER* header = Lock();
  if (!header) return 0;
  // StretchDIBits counts the source rows from the picture's bottom, for
  // top-down bitmaps too.
  const int height = source.bottom - source.top;
  // In a picture of 100 rows, a source from top 10 to bottom 30 starts 100 - 30 = 70 rows from the
  // bottom.
  const int fromY = static_cast<int>(RowsOf(m_height)) - source.bottom;
  SetStretchBltMode(dc, COLORONCOLOR);
  return StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                       destination.bottom - destination.top, source.left, fromY, source.right - source.left, height,
                       Pixels(), reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY) != 0
             ? 1
             : 0;
}

c_MoveableDibScreen::c_MoveableDibScreen() {
  HDC screen = GetDC(nullptr);
  const int planes = GetDeviceCaps(screen, PLANES), bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  // A 32-bit screen counts as 24 bits, giving 16,777,216 colours. The second limit is for several
  // planes, whose product could exceed 24 again.
  int shift = planes * (bits < 24 ? bits : 24);
  if (shift > 24) shift = 24;
  m_screenColours = shift > 0 ? 1u << shift : 1u;
}
