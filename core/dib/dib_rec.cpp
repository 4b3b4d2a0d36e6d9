/*
 * Builds, copies, reads, writes and converts bitmap records whose rows lie bottom up in one block
 * behind a 40-byte header and a palette. Creation ends in NewRecord, which derives the layout
 * fields; every row access then goes through StoredRow, which turns a top-based row number into an
 * address. Run calls share MoveRun, byte-wise calls share MoveRowRaw, and both check the record
 * before touching memory. ResizeNearest and ConvertTo32 pass rows through the object's two scratch
 * rows, so two such calls must not overlap on one object.
 */
#include "core/dib/dib_rec.h"

#include <cstring>

#include "core/dib/bmp_format.h"
#include "core/dib/bmp_load.h"
#include "core/dib/dib_clip.h"
#include "core/dib/dib_rows.h"
#include "core/dib/packed_dib.h"
#include "core/plat/plat.h"

c_DibRec g_DibRec;

namespace {
constexpr int kHeaderBytes = 40;

// Picture row 0 is stored last: with height 10, stride 8 and bitsOffset 40 it begins at 40 + 9 * 8
// = 112. The row is not checked here, so callers must have limited y to 0..height - 1.
uint8_t* StoredRow(const DibRec* rec, int y) {
  return rec->block + rec->bitsOffset + static_cast<uint64_t>(rec->height - 1 - y) * static_cast<uint32_t>(rec->stride);
}

// The depth must match because callers derive byte offsets from it. Null is tested first, so this
// has to run before Inside, which reads the record at once.
bool Usable(const DibRec* rec, int bits) { return rec && rec->block && rec->bitsPerPixel == bits; }

bool Inside(const DibRec* rec, int x, int y) {
  return x >= 0 && y >= 0 && x < rec->width && y < rec->height;
}

// Moves the clipped run between the caller's buffer and the record.
int MoveRun(const DibRec* rec, int bits, int y, int x0, int x1, uint8_t* buffer, bool put) {
  DibRun run;
  if (!Usable(rec, bits) || !DibClipRun(rec->width, rec->height, y, x0, x1, &run)) return 0;
  const int pixelBytes = bits / 8;
  // The skip keeps buffer entries tied to columns. A 32-bit run -2..3 has skip 2, so column 0 uses
  // buffer byte 8 and four pixels move; the first two entries stay untouched.
  uint8_t* entries = buffer + run.skip * pixelBytes;
  uint8_t* row = StoredRow(rec, y) + static_cast<size_t>(run.x0) * pixelBytes;
  const size_t bytes = static_cast<size_t>(run.count) * pixelBytes;
  if (put)
    std::memcpy(row, entries, bytes);
  else
    std::memcpy(entries, row, bytes);
  return 1;
}

// The stored bytes that hold the pixels x0..x1 of row y, for any depth.
int MoveRowRaw(const DibRec* rec, int y, int x0, int x1, uint8_t* buffer, bool put) {
  // A negative x0 is refused instead of skipped as in MoveRun, because below 8 bits a column has
  // no buffer entry of its own. The buffer starts with the byte that holds x0.
  if (!rec || !rec->block || y < 0 || y > rec->height - 1 || x0 < 0 || x0 > rec->width - 1 || x1 < x0) return 0;
  if (x1 > rec->width - 1) x1 = rec->width - 1;
  const int bits = rec->bitsPerPixel;
  uint64_t first, bytes;
  if (bits >= 8) {
    first = static_cast<uint64_t>(x0) * (bits / 8);
    bytes = static_cast<uint64_t>(x1 - x0 + 1) * bits / 8;
  } else {
    // Below 8 bits the run widens to whole bytes. At 4 bits the columns 3..6 give first = 12 / 8 =
    // 1 and bytes = 24 / 8 - 1 + 1 = 3. Edge bytes can also hold pixels outside the run, and a put
    // replaces those too.
    first = static_cast<uint64_t>(x0) * bits / 8;
    bytes = static_cast<uint64_t>(x1) * bits / 8 - first + 1;
  }
  uint8_t* row = StoredRow(rec, y) + first;
  if (put)
    std::memcpy(row, buffer, static_cast<size_t>(bytes));
  else
    std::memcpy(buffer, row, static_cast<size_t>(bytes));
  return 1;
}

// On failure the block still belongs to the caller, and both callers free it. The stride and
// offsets are computed from width and depth, so the block must already follow that layout.
DibRec* NewRecord(uint8_t* block, int width, int height, int bits) {
  DibRec* rec = static_cast<DibRec*>(PlatGlobalAlloc(sizeof(DibRec)));
  if (!rec) return nullptr;
  rec->block = block;
  rec->width = width;
  rec->height = height;
  rec->bitsPerPixel = bits;
  rec->stride = static_cast<int32_t>(DibStride(width, bits));
  rec->paletteBytes = DibRecPaletteBytesFor(bits);
  rec->bitsOffset = kHeaderBytes + rec->paletteBytes;
  return rec;
}
}  // namespace

// Four bytes for each possible index: 2, 16 or 256 entries.
int DibRecPaletteBytesFor(int bits) { return bits == 1 ? 8 : bits == 4 ? 64 : bits == 8 ? 1024 : 0; }

DibRec* DibRecMake(int width, int height, int bits) {
  uint8_t* block = PackedDibMakeBlock(width, height, bits);
  DibRec* rec = block ? NewRecord(block, width, height, bits) : nullptr;
  if (!rec) PlatGlobalFree(block);
  return rec;
}

// Owns the block from the call on, so the caller must not free it even when null comes back. A
// header with a negative height, which marks top-down rows, is refused because StoredRow counts
// from the bottom.
DibRec* DibRecWrap(uint8_t* block) {
  if (!block) return nullptr;
  BmpInfoHeader header;
  std::memcpy(&header, block, sizeof(header));
  DibRec* rec = nullptr;
  if (header.biSize == kHeaderBytes && header.biWidth > 0 && header.biHeight > 0)
    rec = NewRecord(block, header.biWidth, header.biHeight, header.biBitCount);
  if (!rec) PlatGlobalFree(block);
  return rec;
}

int DibRecRelease(DibRec** rec) {
  if (!rec || !*rec) return 0;
  // The block goes first, since its address is held in the record. Only the caller's own pointer
  // is cleared; other copies of it become invalid.
  PlatGlobalFree((*rec)->block);
  PlatGlobalFree(*rec);
  *rec = nullptr;
  return 1;
}

c_DibRec::c_DibRec() = default;
c_DibRec::~c_DibRec() = default;

DibRec* c_DibRec::Create(int width, int height, int bitsPerPixel) {
  // Colour records from here always have 4-byte pixels, which GetRun32 and PutRun32 need.
  // DibRecMake is the way to a record that stays at 24 bits.
  if (bitsPerPixel == 24) bitsPerPixel = 32;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 32) return nullptr;
  return DibRecMake(width, height, bitsPerPixel);
}

DibRec* DibRecForRect(int x0, int y0, int x1, int y1, int bits) {
  // Widening before the subtraction keeps extreme corners from overflowing: x0 = -2147483648 with
  // x1 = 2147483647 gives 4294967296 and is refused. x1 = x0 - 1 gives 0, an empty rectangle.
  const int64_t width = static_cast<int64_t>(x1) - x0 + 1;
  const int64_t height = static_cast<int64_t>(y1) - y0 + 1;
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return nullptr;
  return g_DibRec.Create(static_cast<int>(width), static_cast<int>(height), bits);
}

int c_DibRec::Free(DibRec** rec) { return DibRecRelease(rec); }

DibRec* c_DibRec::Clone(const DibRec* rec) {
  if (!rec || !rec->block) return nullptr;
  // The copy keeps the record's own depth, also 24 bits from a file, so that
  // the bytes copied always describe the copy.
  DibRec* copy = DibRecMake(rec->width, rec->height, rec->bitsPerPixel);
  if (!copy) return nullptr;
  // Both records have the same size and depth, so the copy's stride and palette length also
  // describe the source.
  std::memcpy(copy->block, rec->block,
              kHeaderBytes + copy->paletteBytes + static_cast<uint64_t>(copy->stride) * copy->height);
  return copy;
}

int c_DibRec::GetRun32(const DibRec* rec, int y, int x0, int x1, void* buffer) {
  return MoveRun(rec, 32, y, x0, x1, static_cast<uint8_t*>(buffer), false);
}

int c_DibRec::PutRun32(DibRec* rec, int y, int x0, int x1, const void* buffer) {
  return MoveRun(rec, 32, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

// The three outputs are left unchanged when 0 is returned.
int c_DibRec::GetRgb(const DibRec* rec, int x, int y, int* red, int* green, int* blue) {
  if (!Usable(rec, 32) || !Inside(rec, x, y)) return 0;
  const uint8_t* p = StoredRow(rec, y) + static_cast<size_t>(x) * 4;
  *blue = p[0];
  *green = p[1];
  *red = p[2];
  return 1;
}

int c_DibRec::GetRun8(const DibRec* rec, int y, int x0, int x1, void* buffer) {
  return MoveRun(rec, 8, y, x0, x1, static_cast<uint8_t*>(buffer), false);
}

int c_DibRec::PutRun8(DibRec* rec, int y, int x0, int x1, const void* buffer) {
  return MoveRun(rec, 8, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

int c_DibRec::GetPixel8(const DibRec* rec, int x, int y, int* value) {
  if (!Usable(rec, 8) || !Inside(rec, x, y)) return 0;
  *value = StoredRow(rec, y)[x];
  return 1;
}

int c_DibRec::PutPixel8(DibRec* rec, int x, int y, int value) {
  if (!Usable(rec, 8) || !Inside(rec, x, y)) return 0;
  // Only the low 8 bits are kept, so 300 is stored as 44.
  StoredRow(rec, y)[x] = static_cast<uint8_t>(value);
  return 1;
}

int c_DibRec::GetRowRaw(const DibRec* rec, int y, int x0, int x1, void* buffer) {
  return MoveRowRaw(rec, y, x0, x1, static_cast<uint8_t*>(buffer), false);
}

int c_DibRec::PutRowRaw(DibRec* rec, int y, int x0, int x1, const void* buffer) {
  return MoveRowRaw(rec, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

int c_DibRec::SetBit(DibRec* rec, int x, int y, int flag) {
  if (!Usable(rec, 1) || !Inside(rec, x, y)) return 0;
  uint8_t& byte = StoredRow(rec, y)[x / 8];
  // The leftmost pixel is the top bit of its byte: x = 10 lies in byte 1 under mask 0x20. The
  // other seven bits keep their values.
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = static_cast<uint8_t>(flag ? byte | mask : byte & ~mask);
  return 1;
}

int c_DibRec::GetBit(const DibRec* rec, int x, int y, int* flag) {
  if (!Usable(rec, 1) || !Inside(rec, x, y)) return 0;
  *flag = (StoredRow(rec, y)[x / 8] & (0x80 >> (x % 8))) ? 1 : 0;
  return 1;
}

int c_DibRec::ResizeNearest(const DibRec* source, DibRec* target) {
  if (!Usable(source, 32) || !Usable(target, 32)) return 0;
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  uint32_t* in = reinterpret_cast<uint32_t*>(m_row0.Get(static_cast<uint64_t>(S) * 4));
  uint32_t* out = reinterpret_cast<uint32_t*>(m_row1.Get(static_cast<uint64_t>(W) * 4));
  // Both scratch rows hold pixels during the loop, so the column map needs a buffer of its own.
  DibBuffer columns(static_cast<uint64_t>(W) * sizeof(int32_t));
  if (!in || !out || !columns) return 0;
  int32_t* column = columns.as<int32_t>();
  for (int j = 0; j < W; ++j) {
    // Computed once and reused for every row. From 4 columns to 8, j = 5 takes source column 4 * 5
    // / 8 = 2.
    const int64_t c = static_cast<int64_t>(S) * j / W;
    column[j] = static_cast<int32_t>(c < S - 1 ? c : S - 1);
  }
  for (int i = 0; i < R; ++i) {
    const int64_t r = static_cast<int64_t>(i) * H / R;
    GetRun32(source, static_cast<int>(r < H - 1 ? r : H - 1), 0, S - 1, in);
    for (int j = 0; j < W; ++j) out[j] = in[column[j]];
    PutRun32(target, i, 0, W - 1, out);
  }
  return 1;
}

// The caller owns the new record. Each stored row is fetched raw, expanded to 4-byte pixels and
// written to the same picture row.
DibRec* c_DibRec::ConvertTo32(const DibRec* rec) {
  if (!rec || !rec->block) return nullptr;
  DibRec* result = Create(rec->width, rec->height, 32);
  if (!result) return nullptr;
  const int w = rec->width, bits = rec->bitsPerPixel;
  uint8_t* in = m_row0.Get(static_cast<uint32_t>(rec->stride));
  uint8_t* out = m_row1.Get(static_cast<uint64_t>(w) * 4);
  if (!in || !out) {
    // The result already exists here, so it must be released before giving up.
    Free(&result);
    return nullptr;
  }
  PlatWaitCursor wait;
  // Palette indexes of any value stay inside the local table.
  uint8_t palette[1024] = {};
  // The palette follows the header directly. A 4-bit record fills 64 bytes and the remaining
  // entries stay zero.
  if (bits < 24) std::memcpy(palette, rec->block + kHeaderBytes, rec->paletteBytes < 1024 ? rec->paletteBytes : 1024);
  for (int y = 0; y < rec->height; ++y) {
    GetRowRaw(rec, y, 0, w - 1, in);
    DibRowToBgr0(in, bits, w, palette, 4, out);
    PutRun32(result, y, 0, w - 1, out);
  }
  return result;
}

// A null block passes through DibRecWrap as null, so a failed load needs no check here.
DibRec* c_DibRec::LoadBmp(const char* path) { return DibRecWrap(BmpLoadBlock(path)); }
