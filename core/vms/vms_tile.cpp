#include "core/vms/vms_tile.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/plat/plat.h"
#include "core/vms/vms_cache.h"
#include "core/vms/vms_store.h"
#include "core/vms/vms_swap.h"

namespace {

void FillCells(uint8_t* out, uint32_t fill, int count) {
  uint32_t* cells = reinterpret_cast<uint32_t*>(out);
  std::fill(cells, cells + count, fill);
}

// Bytes of the fill cell as they lie in memory, starting at byte position
// `position` of a tile row.
void FillBytes(uint8_t* out, uint32_t fill, int position, int length) {
  if (fill == 0x01010101u * (fill & 0xFF)) {  // every fill of an 8-bit store
    std::memset(out, static_cast<int>(fill & 0xFF), static_cast<size_t>(length));
    return;
  }
  uint8_t pattern[4];
  std::memcpy(pattern, &fill, 4);
  for (int i = 0; i < length; ++i) out[i] = pattern[(position + i) & 3];
}
}  // namespace

c_VmsTile::c_VmsTile() = default;

c_VmsTile::c_VmsTile(c_VmsStore* owner) : m_owner(owner) {}

c_VmsTile::~c_VmsTile() {
  DropBuffer();
  std::vector<uint32_t> blocks;
  CollectBlocks(blocks);
  m_undo.clear();
  m_redo.clear();
  m_block = 0;
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (uint32_t b : blocks) m_swap->FreeBlock(b);
}

void c_VmsTile::Init(int originX, int originY, int width, int height, uint32_t fill,
                     c_VmsCache* cache, c_VmsSwap* swap, c_VmsStore* owner, int bytesPerCell) {
  if (m_cache) {  // a tile made again gives back what it held
    DropBuffer();
    ClearRedo();
    ClearUndo();
    ReleaseIfUnnamed(m_block);
  }
  m_originX = originX;
  m_originY = originY;
  m_width = width;
  m_height = height;
  m_fill = fill;
  m_cache = cache;
  m_swap = swap;
  m_owner = owner;
  m_bytesPerCell = bytesPerCell;
  m_block = 0;
  m_buffer = nullptr;
  m_filledRows = kCells;
  m_hasData = m_resident = false;
  MarkClean();
  m_modified = true;
  m_slot = -1;
  m_undo.clear();
  m_redo.clear();
}

bool c_VmsTile::LevelsName(uint32_t block) const {
  for (const Level& l : m_undo)
    if (l.block == block) return true;
  for (const Level& l : m_redo)
    if (l.block == block) return true;
  return false;
}

void c_VmsTile::ReleaseIfUnnamed(uint32_t block) {
  if (block != 0 && block != m_block && !LevelsName(block)) m_swap->FreeBlock(block);
}

int c_VmsTile::EnsureWritableBlock() {
  if (m_block != 0 && !LevelsName(m_block)) return 1;
  AwaitWriteBehind();
  // Copy-on-write: the levels keep the old block.
  const uint32_t fresh = m_swap->Alloc(kBytes);
  if (fresh == 0) return 0;
  m_block = fresh;
  return 1;
}

void c_VmsTile::AwaitWriteBehind() const {
  while (m_writing.load()) std::this_thread::yield();
}

bool c_VmsTile::TakeLost() {
  while (m_arrival.load() == kOnTheWay) std::this_thread::yield();
  if (m_arrival.load() != kLost) return false;
  m_arrival.store(kHere);
  return true;
}

void c_VmsTile::Settle() {
  if (TakeLost()) DropBuffer();
}

void c_VmsTile::DropBuffer() {
  TakeLost();
  if (!m_resident) return;
  AwaitWriteBehind();
  m_cache->VmsCacheRelease(this);
  m_buffer = nullptr;
  m_filledRows = kCells;
  m_resident = false;
  MarkClean();
}

void c_VmsTile::BecomeFillOnly() {
  DropBuffer();
  const uint32_t old = m_block;
  m_block = 0;
  m_hasData = false;
  ReleaseIfUnnamed(old);
}

int c_VmsTile::LoadForWrite() {
  Settle();
  if (m_resident) return m_buffer ? 1 : 0;
  uint8_t* buffer = m_cache->VmsCacheAcquire(this, true, m_owner && m_owner->WideSweep());
  if (!buffer) return 0;
  m_buffer = buffer;
  m_resident = true;
  if (m_hasData) {
    if (m_swap->Read(m_block, m_buffer) != kBytes) {
      DropBuffer();
      return 0;
    }
  } else {
    // The rows are filled as they are first written, or all at once when
    // the buffer is used otherwise: a sweep writes every row whole.
    m_filledRows = 0;
    m_hasData = true;
    MarkDirty();  // the content is in no block yet
  }
  return 1;
}

int c_VmsTile::LoadForRead() {
  Settle();
  if (m_resident) return m_buffer ? 1 : 0;
  // A sweep along the row reads the following tiles with this one.
  if (m_owner && m_cache->RunLimit() > 1 && m_owner->SweepsTo(this)) return LoadRun();
  return LoadAlone();
}

int c_VmsTile::LoadAlone() {
  uint8_t* buffer = m_cache->VmsCacheAcquire(this);
  if (!buffer) return 0;
  m_buffer = buffer;
  m_resident = true;
  if (m_swap->Read(m_block, m_buffer) != kBytes) {
    DropBuffer();
    return 0;
  }
  if (m_owner) m_owner->Loaded(this);
  return 1;
}

c_VmsTile* c_VmsTile::RightNeighbour() const {
  if (!m_owner) return nullptr;
  const int tx = m_originX / kCells + 1, ty = m_originY / kCells;
  return tx < m_owner->TilesAcross() ? m_owner->Tile(tx, ty) : nullptr;
}

int c_VmsTile::LoadRun() {
  c_VmsTile* run[c_VmsSwap::kRunBlocks];
  uint32_t blocks[c_VmsSwap::kRunBlocks];
  uint8_t* buffers[c_VmsSwap::kRunBlocks];
  int n = 0;
  // The tiles of the run keep their slots until all have their content.
  const int most = std::min(c_VmsSwap::kRunBlocks, m_cache->RunLimit());
  for (c_VmsTile* t = this; t && n < most; t = t->RightNeighbour()) {
    if (t != this && (!t->IsPagedOut() || !m_swap->Follows(blocks[n - 1], t->m_block))) break;
    t->m_pinned.store(true);
    // A run is a sweep along the row: it takes its slots as a sweep does.
    uint8_t* buffer = m_cache->VmsCacheAcquire(t, true, true);
    if (!buffer) {
      t->m_pinned.store(false);
      break;
    }
    t->m_buffer = buffer;
    t->m_resident = true;
    run[n] = t;
    blocks[n] = t->m_block;
    buffers[n] = buffer;
    ++n;
  }
  const bool loaded = n > 0 && m_swap->ReadRun(blocks, n, buffers);
  for (int i = 0; i < n; ++i) {
    run[i]->m_pinned.store(false);
    if (!loaded) run[i]->DropBuffer();
  }
  // A run that could not be read leaves this tile to load alone.
  if (!loaded) return LoadAlone();
  m_owner->Loaded(run[n - 1]);
  return 1;
}

bool c_VmsTile::BeginReadAhead(bool sweep) {
  if (!IsPagedOut()) return false;
  // Pinned while its slot is taken, so that the search cannot choose the
  // tile itself; on its way, it stays pinned by its arrival alone. The
  // claim holds the store lock, and a wait for a victim whose image is in
  // use on another thread could be a wait for a thread that waits for
  // this lock: a read ahead that finds no slot at once takes none.
  m_pinned.store(true);
  uint8_t* buffer = m_cache->VmsCacheAcquire(this, false, sweep);
  if (buffer) {
    m_buffer = buffer;
    m_resident = true;
    m_arrival.store(kOnTheWay);
  }
  m_pinned.store(false);
  return buffer != nullptr;
}

int c_VmsTile::ReadAhead() { return m_swap->Read(m_block, m_buffer) == kBytes ? 1 : 0; }

void c_VmsTile::EndReadAhead(bool read) { m_arrival.store(read ? kHere : kLost); }

void c_VmsTile::FillRows(int end) {
  if (end <= m_filledRows || !m_buffer) return;
  FillCells(m_buffer + m_filledRows * kRowBytes, m_fill, (end - m_filledRows) * kCells);
  m_filledRows = end;
}

int c_VmsTile::WriteCells(const void* source, int row, int cell, int count) {
  return WriteBytes(source, row, cell * 4, count * 4);
}

int c_VmsTile::WriteBytes(const void* source, int row, int byte, int length) {
  if (row < 0 || row >= kCells || byte < 0 || length < 0 || byte + length > kRowBytes) return 0;
  if (!LoadForWrite()) return 0;
  MarkDirty();
  m_modified = true;
  // A row written whole needs no fill first.
  if (row >= m_filledRows) FillRows(byte == 0 && length == kRowBytes ? row : row + 1);
  if (row == m_filledRows) m_filledRows = row + 1;
  std::memcpy(m_buffer + row * kRowBytes + byte, source, static_cast<size_t>(length));
  return 1;
}

int c_VmsTile::ReadCells(void* destination, int row, int cell, int count) {
  if (!m_hasData) {
    if (row < 0 || row >= kCells || cell < 0 || count < 0 || cell + count > kCells) return 0;
    FillCells(static_cast<uint8_t*>(destination), m_fill, count);
    return 1;
  }
  return ReadBytes(destination, row, cell * 4, count * 4);
}

int c_VmsTile::ReadBytes(void* destination, int row, int byte, int length) {
  if (row < 0 || row >= kCells || byte < 0 || length < 0 || byte + length > kRowBytes) return 0;
  if (!m_hasData) {
    FillBytes(static_cast<uint8_t*>(destination), m_fill, byte, length);
    return 1;
  }
  if (!LoadForRead()) return 0;
  return ReadBytesInMemory(destination, row, byte, length);
}

int c_VmsTile::ReadBytesInMemory(void* destination, int row, int byte, int length) const {
  if (row < 0 || row >= kCells || byte < 0 || length < 0 || byte + length > kRowBytes) return 0;
  if (!m_hasData) {
    FillBytes(static_cast<uint8_t*>(destination), m_fill, byte, length);
    return 1;
  }
  if (!m_resident || !m_buffer || m_arrival.load() != kHere) return -1;
  if (row >= m_filledRows) {
    FillBytes(static_cast<uint8_t*>(destination), m_fill, byte, length);
    return 1;
  }
  std::memcpy(destination, m_buffer + row * kRowBytes + byte, static_cast<size_t>(length));
  return 1;
}

int c_VmsTile::GatherInMemory(void* destination, int row, const int* units, int count, int base,
                              int unitBytes) const {
  if (row < 0 || row >= kCells || count < 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(destination);
  if (m_hasData && (!m_resident || !m_buffer || m_arrival.load() != kHere)) return -1;
  if (!m_hasData || row >= m_filledRows) {
    for (int k = 0; k < count; ++k) FillBytes(out + k * unitBytes, m_fill, (units[k] - base) * unitBytes, unitBytes);
    return 1;
  }
  const uint8_t* in = m_buffer + row * kRowBytes - base * unitBytes;
  if (unitBytes == 4) {
    for (int k = 0; k < count; ++k) std::memcpy(out + 4 * k, in + 4 * units[k], 4);
  } else {
    for (int k = 0; k < count; ++k) out[k] = in[units[k]];
  }
  return 1;
}

void c_VmsTile::Prefetch(int row, int first, int last, int base, int unitBytes) const {
  if (row < 0 || row >= kCells || last < first || !m_hasData || !m_resident || !m_buffer ||
      m_arrival.load() != kHere || row >= m_filledRows)
    return;
  const uint8_t* in = m_buffer + row * kRowBytes - base * unitBytes;
  const uint8_t* end = in + (last + 1) * unitBytes;
  constexpr uintptr_t kLine = 64;
  for (const uint8_t* p = in + first * unitBytes; p < end; p += kLine) __builtin_prefetch(p);
  // The loop steps from the first byte, so the line of the last one may
  // not have been named.
  __builtin_prefetch(end - 1);
}

int c_VmsTile::Gather(void* destination, int row, const int* units, int count, int base, int unitBytes) {
  if (m_hasData && !LoadForRead()) return 0;
  return GatherInMemory(destination, row, units, count, base, unitBytes);
}

int c_VmsTile::WriteRect(const void* source, int pitch, int row, int byte, int rowBytes, int rows) {
  if (rows < 0 || row < 0 || row + rows > kCells) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(source);
  for (int r = 0; r < rows; ++r)
    if (!WriteBytes(in + static_cast<ptrdiff_t>(r) * pitch, row + r, byte, rowBytes)) return 0;
  return 1;
}

int c_VmsTile::ReadRect(void* destination, int pitch, int row, int byte, int rowBytes, int rows) {
  if (rows < 0 || row < 0 || row + rows > kCells) return 0;
  uint8_t* out = static_cast<uint8_t*>(destination);
  for (int r = 0; r < rows; ++r)
    if (!ReadBytes(out + static_cast<ptrdiff_t>(r) * pitch, row + r, byte, rowBytes)) return 0;
  return 1;
}

int c_VmsTile::Flush() {
  if (!m_resident || !IsDirty()) return 1;
  AwaitWriteBehind();
  if (!IsDirty()) return 1;
  if (!EnsureWritableBlock()) return 0;
  FillRows(kCells);
  if (m_swap->Write(m_block, m_buffer) != kBytes) return 0;
  MarkClean();
  return 1;
}

bool c_VmsTile::BeginWriteBehind() {
  if (!m_resident || !m_buffer || !IsDirty() || IsPinned() || !EnsureWritableBlock()) return false;
  FillRows(kCells);  // the write reads the whole buffer
  m_writeChange = m_change.load();
  m_writing.store(true);
  return true;
}

int c_VmsTile::WriteBehind() {
  // The members stay put until End: whatever would change them waits for it
  // (AwaitWriteBehind), so these reads are ordered and a race detector
  // checks them. The buffer's bytes may be changed by a row write meanwhile;
  // that read is intended (End keeps the tile dirty then), and only it is
  // passed over.
  c_VmsSwap* const swap = m_swap;
  const uint32_t block = m_block;
  const uint8_t* const buffer = m_buffer;
  // The slot holds more bytes than the content: the write may run on over
  // the room between this block and the next.
  return swap->WriteChanging(block, buffer, m_cache->SlotSize()) == kBytes ? 1 : 0;
}

void c_VmsTile::EndWriteBehind(bool written) {
  // A change during the write may have reached the block half-way; the
  // count has moved on then, and the tile stays dirty.
  if (written && m_change.load() == m_writeChange) m_cleanAt.store(m_writeChange);
  m_writing.store(false);
}

int c_VmsTile::FlushRun() {
  AwaitWriteBehind();
  if (!IsDirty()) return 1;
  if (!EnsureWritableBlock()) return 0;
  FillRows(kCells);
  c_VmsTile* run[c_VmsSwap::kRunBlocks];
  uint32_t blocks[c_VmsSwap::kRunBlocks];
  const uint8_t* buffers[c_VmsSwap::kRunBlocks];
  int n = 0;
  run[n] = this, blocks[n] = m_block, buffers[n] = m_buffer, ++n;
  for (c_VmsTile* t = RightNeighbour(); t && n < c_VmsSwap::kRunBlocks; t = t->RightNeighbour()) {
    if (!t->m_resident || !t->IsDirty() || !t->m_buffer || t->IsPinned() || !t->EnsureWritableBlock() ||
        !m_swap->Follows(blocks[n - 1], t->m_block))
      break;
    t->FillRows(kCells);
    run[n] = t, blocks[n] = t->m_block, buffers[n] = t->m_buffer, ++n;
  }
  if (n > 1 && m_swap->WriteRun(blocks, n, buffers)) {
    for (int i = 0; i < n; ++i) run[i]->MarkClean();
    return 1;
  }
  // Alone, as any write: the neighbours stay dirty.
  if (m_swap->Write(m_block, m_buffer) != kBytes) return 0;
  MarkClean();
  return 1;
}

int c_VmsTile::FlushAlong() {
  if (!m_resident || !IsDirty() || !m_buffer) return 1;
  return FlushRun();
}

int c_VmsTile::PageOut() {
  if (!m_resident) return 1;
  AwaitWriteBehind();
  // A content that did not arrive leaves nothing to write; the cache frees
  // the slot.
  if (TakeLost()) {
    m_buffer = nullptr;
    m_resident = false;
    return 1;
  }
  if (IsDirty() && m_buffer && !FlushRun()) return 0;
  m_buffer = nullptr;
  m_filledRows = kCells;
  m_resident = false;
  return 1;
}

int c_VmsTile::PushLevel(std::vector<Level>& levels) {
  // The level names the current block, so the buffer must be in it first.
  if (!Flush()) return 0;
  levels.push_back(Level{m_fill, m_hasData ? m_block : 0});
  return 1;
}

int c_VmsTile::PushUndo() { return PushLevel(m_undo); }

int c_VmsTile::PushRedo() { return PushLevel(m_redo); }

int c_VmsTile::Save() {
  const int wasModified = m_modified ? 1 : 0;
  if (!PushUndo()) return -1;
  m_modified = false;
  return wasModified;
}

int c_VmsTile::Restore(std::vector<Level>& from) {
  const uint32_t current = m_hasData ? m_block : 0;
  const Level target = from.back();
  from.pop_back();
  m_fill = target.fill;
  m_modified = true;
  if (target.block == 0) {
    BecomeFillOnly();
  } else if (target.block != current) {
    // The restored content lies in its block; a resident buffer is given
    // back and reloaded on the next access.
    DropBuffer();
    m_block = target.block;
    m_hasData = true;
  }
  // target.block == current: the buffer (or block) already holds it.
  return 0;
}

int c_VmsTile::Undo() {
  if (m_undo.empty()) return -1;
  if (!PushRedo()) return -2;
  return Restore(m_undo);
}

int c_VmsTile::Redo() {
  if (m_redo.empty()) return -1;
  if (!PushUndo()) return -2;
  return Restore(m_redo);
}

int c_VmsTile::HasNoLevels(int kind) const { return (kind == 0 ? m_undo : m_redo).empty() ? 1 : 0; }

void c_VmsTile::DropLevels(std::vector<Level>& levels) {
  if (levels.empty()) return;
  std::vector<uint32_t> blocks;
  for (const Level& l : levels) blocks.push_back(l.block);
  levels.clear();
  // Each block once: a block given back may be handed to another tile at once.
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (uint32_t b : blocks) ReleaseIfUnnamed(b);
}

void c_VmsTile::ClearRedo() { DropLevels(m_redo); }

void c_VmsTile::ClearUndo() { DropLevels(m_undo); }

void c_VmsTile::DropOldest() {
  if (m_undo.empty()) return;
  const uint32_t block = m_undo.front().block;
  m_undo.erase(m_undo.begin());
  ReleaseIfUnnamed(block);
}

int c_VmsTile::PopNewest() {
  if (m_undo.empty()) return 1;
  const uint32_t block = m_undo.back().block;
  m_undo.pop_back();
  ReleaseIfUnnamed(block);
  PlatDebugWrite("UndoPopback\n");
  return 0;
}

int c_VmsTile::CopyTo(c_VmsTile* d) {
  Settle();
  d->Settle();
  // The destination's whole content is replaced: a write behind of its old
  // content, which reads its members without the store lock, ends first.
  d->AwaitWriteBehind();
  FillRows(kCells);
  d->m_originX = m_originX;
  d->m_originY = m_originY;
  d->m_width = m_width;
  d->m_height = m_height;
  d->m_fill = m_fill;
  d->m_cache = m_cache;
  d->m_swap = m_swap;
  d->m_modified = true;

  if (!m_hasData) {
    d->BecomeFillOnly();
    return 1;
  }
  if (m_resident) {
    if (d->m_resident) {
      d->MarkDirty();
      std::memcpy(d->m_buffer, m_buffer, kBytes);
      d->m_filledRows = kCells;
      d->m_hasData = true;
      return 1;
    }
    if (!d->EnsureWritableBlock() || m_swap->Write(d->m_block, m_buffer) != kBytes) return 0;
    d->m_hasData = true;
    d->MarkClean();
    return 1;
  }
  if (d->m_resident) {
    d->MarkDirty();  // before the read, so that a write behind of d keeps it dirty
    d->m_filledRows = kCells;
    if (m_swap->Read(m_block, d->m_buffer) != kBytes) return 0;
    d->m_hasData = true;
    return 1;
  }
  int ok = 0;
  uint8_t* scratch = m_cache->VmsCacheBorrowScratch(this);
  if (scratch && m_swap->Read(m_block, scratch) == kBytes && d->EnsureWritableBlock() &&
      m_swap->Write(d->m_block, scratch) == kBytes) {
    d->m_hasData = true;
    d->MarkClean();
    ok = 1;
  }
  m_cache->VmsCacheReturnScratch(this);
  return ok;
}

int c_VmsTile::IsUniform() {
  Settle();
  FillRows(kCells);
  if (!m_resident || !m_buffer) return 0;
  uint32_t first;
  std::memcpy(&first, m_buffer, 4);
  if (m_bytesPerCell == 1) {
    const uint8_t b = m_buffer[0];
    for (int r = 0; r < m_height; ++r) {
      const uint8_t* row = m_buffer + r * kRowBytes;
      for (int i = 0; i < m_width * 4; ++i)
        if (row[i] != b) return 0;
    }
    first = 0x01010101u * b;
  } else {
    for (int r = 0; r < m_height; ++r) {
      const uint8_t* row = m_buffer + r * kRowBytes;
      for (int c = 0; c < m_width; ++c)
        if (std::memcmp(row + c * 4, &first, 4) != 0) return 0;
    }
  }
  m_fill = first;
  return 1;
}

void c_VmsTile::GetRect(int* originX, int* originY, int* width, int* height) const {
  if (originX) *originX = m_originX;
  if (originY) *originY = m_originY;
  if (width) *width = m_width;
  if (height) *height = m_height;
}

void c_VmsTile::CollectBlocks(std::vector<uint32_t>& out) const {
  if (m_block) out.push_back(m_block);
  for (const Level& l : m_undo)
    if (l.block) out.push_back(l.block);
  for (const Level& l : m_redo)
    if (l.block) out.push_back(l.block);
}
