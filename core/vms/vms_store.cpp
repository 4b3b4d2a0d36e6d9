#include "core/vms/vms_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "core/vms/vms_cache.h"
#include "core/vms/vms_io_thread.h"
#include "core/vms/vms_swap.h"

namespace {
constexpr int kTileCells = c_VmsTile::kCells;

// Tiles needed for a grid, in 64 bits so that no product can wrap.
uint64_t GridTiles(int widthCells, int height) {
  const uint64_t across = (static_cast<uint64_t>(widthCells) + kTileCells - 1) / kTileCells;
  const uint64_t down = (static_cast<uint64_t>(height) + kTileCells - 1) / kTileCells;
  return across * down;
}
}  // namespace

c_VmsStore::c_VmsStore(c_VmsCache* cache, c_VmsSwap* swap) : m_cache(cache), m_swap(swap), m_self(this) {}

c_VmsStore::~c_VmsStore() {
  // The swap-file thread lets go of the store before its tiles go.
  if (m_io) m_io->Forget(this);
  Clear();
}

void c_VmsStore::MakeTile(c_VmsTile*& slot, int tx, int ty) {
  const int w = std::min(kTileCells, m_widthCells - tx * kTileCells);
  const int h = std::min(kTileCells, m_height - ty * kTileCells);
  slot->Init(tx * kTileCells, ty * kTileCells, w, h, m_fill, m_cache, m_swap, m_self,
             m_cellBits == 32 ? 4 : 1);
}

int c_VmsStore::Build(int cellBits, int widthCells, int widthPixels, int height, uint32_t fill) {
  c_VmsStoreHold hold(m_lock);
  if (widthCells < 1 || height < 1) return 0;
  if (GridTiles(widthCells, height) > static_cast<uint64_t>(kMaxTiles)) return 0;
  if (m_swap->GetDiskStatus() != 0) return 0;
  Clear();
  const int across = (widthCells + kTileCells - 1) / kTileCells;
  const int down = (height + kTileCells - 1) / kTileCells;
  std::vector<c_VmsTile*> tiles(static_cast<size_t>(across) * down, nullptr);
  for (c_VmsTile*& t : tiles) {
    t = new (std::nothrow) c_VmsTile(m_self);
    if (!t) {
      for (c_VmsTile* made : tiles) delete made;
      return 0;
    }
  }
  m_fill = fill;
  m_cellBits = cellBits;
  m_widthPixels = widthPixels;
  m_widthCells = widthCells;
  m_height = height;
  m_tilesX = across;
  m_tilesY = down;
  m_tiles.swap(tiles);
  for (int ty = 0; ty < down; ++ty)
    for (int tx = 0; tx < across; ++tx) MakeTile(m_tiles[static_cast<size_t>(ty) * across + tx], tx, ty);
  DisableSave();
  return 1;
}

int c_VmsStore::Create32(int width, int height, uint32_t fillCell) {
  return Build(32, width, width, height, fillCell);
}

int c_VmsStore::Create8(int width, int height, int fill) {
  const uint32_t cell = 0x01010101u * static_cast<uint8_t>(fill);
  return Build(8, static_cast<int>((static_cast<int64_t>(width) + 3) / 4), width, height, cell);
}

void c_VmsStore::Clear() {
  c_VmsStoreHold hold(m_lock);
  for (c_VmsTile* t : m_tiles) delete t;
  m_tiles.clear();
  m_widthCells = m_height = m_cellBits = m_tilesX = m_tilesY = 0;
}

template <typename Move>
int c_VmsStore::ForPieces(void* buffer, int y, int x, int count, Move move) {
  if (m_tiles.empty() || (m_cellBits != 8 && m_cellBits != 32)) return 0;
  // 32 bits: a unit is a 4-byte cell and a tile is 250 units wide;
  // 8 bits: a unit is one pixel byte and a tile is 1,000 units wide.
  const int unitBytes = m_cellBits == 32 ? 4 : 1;
  const int tileUnits = c_VmsTile::kRowBytes / unitBytes;
  const int64_t rowUnits = m_cellBits == 32 ? m_widthCells : static_cast<int64_t>(m_widthCells) * 4;
  if (y < 0 || y >= m_height || x < 0 || count < 0 || x + static_cast<int64_t>(count) > rowUnits) return 0;

  const int ty = y / kTileCells;
  const int r = y % kTileCells;
  int tx = x / tileUnits;
  int offset = x % tileUnits;
  int remaining = count;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  int ok = 1;
  while (remaining > 0) {
    // The first piece runs to the tile's edge, the last is what remains.
    const int n = std::min(tileUnits - offset, remaining);
    const int moved = move(Tile(tx, ty), p, r, offset * unitBytes, n * unitBytes);
    if (moved < 0) return moved;
    if (!moved) ok = 0;
    p += static_cast<ptrdiff_t>(n) * unitBytes;
    remaining -= n;
    offset = 0;
    ++tx;
  }
  return ok;
}

template <typename Read>
int c_VmsStore::ReadSharing(Read read) {
  const int ticket = m_lock.LockShared();
  if (ticket >= 0) {
    // Tiles in memory are copied under the shared lock; the first tile that
    // would have to be loaded sends the whole read to the exclusive path.
    const int got = read(true);
    m_lock.UnlockShared(ticket);
    if (got >= 0) return got;
  }
  c_VmsStoreHold hold(m_lock);
  return read(false);
}

int c_VmsStore::ReadRow(void* buffer, int y, int x, int count) {
  const int read = ReadSharing([&](bool inMemory) {
    return ForPieces(buffer, y, x, count, [inMemory](c_VmsTile* tile, uint8_t* p, int row, int byte, int length) {
      const int got = inMemory ? tile->ReadBytesInMemory(p, row, byte, length) : tile->ReadBytes(p, row, byte, length);
      if (got > 0 && row + 1 < kTileCells) tile->Prefetch(row + 1, byte, byte + length - 1, 0, 1);
      return got;
    });
  });
  if (read == 1 && m_readAhead && count > 0) ReadAheadOf(y, x, count);
  return read;
}

void c_VmsStore::ReadAheadOf(int y, int x, int count) {
  // A sweep is one thread reading one image row after row. Each thread
  // keeps its own last read, so that reads on several threads share no
  // record, and a thread that reads several images in turn (a composite)
  // or jumps about is no sweep.
  thread_local const c_VmsStore* lastStore = nullptr;
  thread_local int lastTileRow = -1;
  const int tileRow = y / kTileCells;
  const bool enters = lastStore == this && tileRow == lastTileRow + 1;
  lastStore = this;
  lastTileRow = tileRow;
  if (!enters) return;
  const int tileUnits = c_VmsTile::kRowBytes / UnitBytes();
  const int first = x / tileUnits, last = (x + count - 1) / tileUnits;
  // Only while the cache holds the rows read ahead, the one the sweep is in
  // and one more, so that the rows read ahead never push out the sweep's.
  if (static_cast<uint64_t>(last - first + 1) * (kRowsAhead + 2) > m_cache->SlotCount()) return;
  for (int row = tileRow + 1; row <= tileRow + kRowsAhead; ++row)
    if (HasPagedOut(row, first, last)) m_io->Post(m_self, c_VmsIoThread::Kind::kReadAhead, row, first, last);
}

bool c_VmsStore::HasPagedOut(int tileRow, int firstTile, int lastTile) {
  const int ticket = m_lock.LockShared();
  bool any = false;
  if (tileRow >= 0 && tileRow < m_tilesY)
    for (int tx = std::max(firstTile, 0); tx <= std::min(lastTile, m_tilesX - 1) && !any; ++tx)
      any = Tile(tx, tileRow)->IsPagedOut();
  if (ticket >= 0) m_lock.UnlockShared(ticket);
  return any;
}

void c_VmsStore::ReadAheadRow(int tileRow, int firstTile, int lastTile) {
  const size_t most = static_cast<size_t>(std::max(0, m_cache->RunLimit()));
  std::vector<c_VmsTile*> onTheWay;  // each thread's own, as in WriteBehindRow
  onTheWay.reserve(most);            // no allocation after a claim
  {
    // Every tile is claimed in one hold of the lock, so that the sweep
    // reading the rows above waits for the lock once.
    c_VmsStoreHold hold(m_lock);
    if (tileRow < 0 || tileRow >= m_tilesY) return;
    // A sweep of whole rows reuses its own slots; one down a few columns of
    // tiles (a turn reads the picture by columns) may come back to its
    // earlier tiles, and keeps them.
    const bool whole = firstTile <= 0 && lastTile >= m_tilesX - 1;
    for (int tx = std::max(firstTile, 0); tx <= std::min(lastTile, m_tilesX - 1) && onTheWay.size() < most; ++tx) {
      c_VmsTile* t = Tile(tx, tileRow);
      if (t->IsPagedOut()) {
        if (!t->BeginReadAhead(whole)) break;  // no slot to be had: the sweep loads the rest itself
        onTheWay.push_back(t);
      }
    }
  }
  // The claimed tiles keep their slots and blocks until each one's end;
  // each can be used as soon as it is in.
  for (c_VmsTile* t : onTheWay) t->EndReadAhead(t->ReadAhead() == 1);
}

int c_VmsStore::PlanColumns(const int* columns, int count, int64_t left, VmsColumnPlan* plan) const {
  plan->Clear();
  if (m_tiles.empty() || (m_cellBits != 8 && m_cellBits != 32) || count < 0) return 0;
  if (count > 0 && (columns[0] - left < 0 || columns[count - 1] - left >= RowUnits())) return 0;
  const int tileUnits = c_VmsTile::kRowBytes / UnitBytes();
  plan->offsets.resize(static_cast<size_t>(count));
  for (int k = 0; k < count;) {
    // The run of columns inside one tile; the first of a run lies past the
    // tile of the run before, so only the columns after it can go back.
    const int tx = static_cast<int>((columns[k] - left) / tileUnits);
    const int64_t base = left + static_cast<int64_t>(tx) * tileUnits;
    int end = k;
    while (end < count && columns[end] - base < tileUnits) {
      if (end > k && columns[end] < columns[end - 1]) {
        plan->Clear();
        return 0;
      }
      plan->offsets[end] = static_cast<int>(columns[end] - base);
      ++end;
    }
    plan->runs.push_back(VmsColumnPlan::Run{tx, k, end - k});
    k = end;
  }
  plan->unitBytes = UnitBytes();
  plan->rowUnits = RowUnits();
  return 1;
}

int c_VmsStore::ReadColumns(void* buffer, int y, const VmsColumnPlan& plan, int nextY) {
  if (m_tiles.empty() || plan.unitBytes != UnitBytes() || plan.rowUnits != RowUnits()) return 0;
  if (y < 0 || y >= m_height) return 0;
  const int unit = plan.unitBytes;
  const int ty = y / kTileCells, row = y % kTileCells;
  const bool ahead = nextY >= 0 && nextY < m_height;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  return ReadSharing([&](bool inMemory) {
    int ok = 1;
    for (const VmsColumnPlan::Run& run : plan.runs) {
      c_VmsTile* tile = Tile(run.tx, ty);
      const int* offsets = plan.offsets.data() + run.first;
      uint8_t* at = p + static_cast<ptrdiff_t>(run.first) * unit;
      const int got = inMemory ? tile->GatherInMemory(at, row, offsets, run.count, 0, unit)
                               : tile->Gather(at, row, offsets, run.count, 0, unit);
      if (got < 0) return got;
      if (!got) ok = 0;
      if (ahead && got > 0)
        Tile(run.tx, nextY / kTileCells)->Prefetch(nextY % kTileCells, offsets[0], offsets[run.count - 1], 0, unit);
    }
    return ok;
  });
}

int c_VmsStore::ReadColumns(void* buffer, int y, const int* columns, int count, int nextY) {
  VmsColumnPlan plan;
  if (!PlanColumns(columns, count, 0, &plan)) return 0;
  return ReadColumns(buffer, y, plan, nextY);
}

int c_VmsStore::LoadRect(int x0, int y0, int x1, int y1) {
  c_VmsStoreHold hold(m_lock);
  if (m_tiles.empty() || (m_cellBits != 8 && m_cellBits != 32)) return 0;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, RowUnits() - 1);
  y1 = std::min(y1, m_height - 1);
  if (x0 > x1 || y0 > y1) return 1;
  const int tileUnits = c_VmsTile::kRowBytes / UnitBytes();
  // The tiles of the rectangle stay pinned until all are in, so that the
  // loads of its later tiles take the slots of other tiles, not those of
  // its earlier ones: an image that holds little more than a row of tiles
  // would otherwise give up each tile for the next. As many as one load
  // may pin; the rest are loaded unpinned.
  const size_t most = static_cast<size_t>(std::max(0, m_cache->RunLimit()));
  m_ahead.clear();
  for (int ty = y0 / kTileCells; ty <= y1 / kTileCells; ++ty)
    for (int tx = x0 / tileUnits; tx <= x1 / tileUnits; ++tx) {
      c_VmsTile* t = Tile(tx, ty);
      if (t->HasData() && m_ahead.size() < most) {
        t->m_pinned.store(true);
        m_ahead.push_back(t);
      }
    }
  int ok = 1;
  for (int ty = y0 / kTileCells; ty <= y1 / kTileCells; ++ty)
    for (int tx = x0 / tileUnits; tx <= x1 / tileUnits; ++tx) {
      c_VmsTile* t = Tile(tx, ty);
      if (t->IsPagedOut() && !t->LoadAlone()) ok = 0;
    }
  for (c_VmsTile* t : m_ahead) t->m_pinned.store(false);
  m_ahead.clear();
  return ok;
}

int c_VmsStore::WriteRow(const void* buffer, int y, int x, int count) {
  int written = 0;
  bool left = false, sweep = false;
  {
    c_VmsStoreHold hold(m_lock);
    ClearRedo();
    written = ForPieces(const_cast<void*>(buffer), y, x, count,
                        [](c_VmsTile* tile, uint8_t* p, int row, int byte, int length) {
                          return tile->WriteBytes(p, row, byte, length);
                        });
    // A sweep down the image that enters the next row of tiles is done with
    // the row before: its tiles are written behind it.
    const int tileRow = y / kTileCells;
    if (m_writeBehind && written && tileRow == m_lastWriteRow + 1 && m_lastWriteRow >= 0)
      left = m_io->Post(m_self, c_VmsIoThread::Kind::kWriteBehind, m_lastWriteRow, 0, m_tilesX - 1);
    // Rows a tile wide or more (or whole, when the image is narrower) that
    // go down the image are a sweep; writes down a column (a turn writes the
    // picture by columns) enter a row of tiles at every 250th pixel and
    // leave one dirty tile in each, and are none.
    const bool wide = count >= std::min(c_VmsTile::kRowBytes / UnitBytes(), RowUnits());
    if (written) {
      m_wideSweep = wide && (tileRow == m_lastWriteRow || tileRow == m_lastWriteRow + 1);
      m_lastWriteRow = tileRow;
    }
    sweep = m_wideSweep && m_cache->Overflows(*this);
  }
  // A wide sweep through an image that the cache cannot hold keeps only a
  // few rows of tiles ahead of the swap-file threads: it fills the next row
  // while they write the ones before, and the tiles it left are clean by
  // the time the cache wants their slots, so that neither the cache nor a
  // flush writes them on this thread. An image that the cache holds keeps
  // its dirty tiles there meanwhile, and its sweep does not wait.
  if (left && sweep && !m_lock.HeldHere()) m_io->AwaitBehind(m_self, kRowsBehind);
  return written;
}

void c_VmsStore::WriteBehindRow(int tileRow) {
  // Each thread's own list: two threads may work on one store at once.
  std::vector<c_VmsTile*> behind;
  behind.reserve(static_cast<size_t>(m_tilesX));  // no allocation after a claim
  {
    c_VmsStoreHold hold(m_lock);
    if (tileRow < 0 || tileRow >= m_tilesY) return;
    // The file grows once for the row's new blocks, which then lie one
    // after another in it.
    uint32_t fresh = 0;
    for (int tx = 0; tx < m_tilesX; ++tx) {
      const c_VmsTile* t = Tile(tx, tileRow);
      if (t->IsResident() && t->IsDirty() && t->WantsBlock()) ++fresh;
    }
    if (fresh > 1) m_swap->MakeRoom(fresh, c_VmsTile::kBytes);
    for (int tx = 0; tx < m_tilesX; ++tx)
      if (Tile(tx, tileRow)->BeginWriteBehind()) behind.push_back(Tile(tx, tileRow));
  }
  // The claimed tiles keep their buffers and blocks until each one's end.
  for (c_VmsTile* t : behind) t->EndWriteBehind(t->WriteBehind() == 1);
}

int c_VmsStore::CopyTo(c_VmsStore* d) {
  if (d == this) return 1;
  // The destination is locked too, so that the page cache cannot page its
  // tiles out on another thread while they are rewritten. Both locks are
  // taken in the order of the stores' addresses, so two copies in opposite
  // directions on two threads cannot wait for each other; the second only
  // when it is free at once, so that a thread that holds it and waits for
  // a slot that only the first store's tiles could give is not kept waiting.
  c_VmsStore* first = this < d ? this : d;
  c_VmsStore* second = this < d ? d : this;
  for (;;) {
    first->m_lock.Lock();
    if (second->m_lock.TryLock()) break;
    first->m_lock.Unlock();
    std::this_thread::yield();
  }
  c_VmsStoreHold holdFirst(first->m_lock, c_VmsStoreHold::kAdopt);
  c_VmsStoreHold holdSecond(second->m_lock, c_VmsStoreHold::kAdopt);
  if (m_tiles.empty()) {
    d->Clear();
    return 1;
  }
  if (!d->HasShapeOf(*this)) {
    const int rebuilt = m_cellBits == 8 ? d->Create8(m_widthPixels, m_height, static_cast<int>(m_fill & 0xFF))
                                        : d->Create32(m_widthCells, m_height, m_fill);
    if (!rebuilt) return 0;
  } else {
    // The copy is a write: the levels that a redo would step to go.
    d->ClearRedo();
  }
  int ok = 1;
  for (size_t k = 0; k < m_tiles.size(); ++k)
    if (!m_tiles[k]->CopyTo(d->m_tiles[k])) ok = 0;
  return ok;
}

bool c_VmsStore::HasShapeOf(const c_VmsStore& other) const {
  return m_cellBits == other.m_cellBits && !m_tiles.empty() && m_height == other.m_height &&
         (m_cellBits == 8 ? m_widthPixels == other.m_widthPixels : m_widthCells == other.m_widthCells);
}

int c_VmsStore::FlushAll() {
  // Row by row, so that neighbours whose blocks follow go out in one transfer.
  for (c_VmsTile* t : m_tiles)
    if (!t->FlushAlong()) return 0;
  return 1;
}

void c_VmsStore::FinishBehind() {
  // The rows written behind are finished by the swap-file threads, without
  // this thread holding the lock that they take to claim each row, and
  // without a second writer beside them.
  if (m_writeBehind && !m_lock.HeldHere()) m_io->AwaitBehind(m_self, 0);
}

int c_VmsStore::Flush() {
  FinishBehind();
  c_VmsStoreHold hold(m_lock);
  return FlushAll();
}

int c_VmsStore::Save() {
  FinishBehind();
  c_VmsStoreHold hold(m_lock);
  if (!m_saveEnabled.load()) {
    PlatDebugWrite("SaveDisable\n");
    return 1;
  }
  if (m_tiles.empty()) return 1;
  // Every dirty buffer goes to a block first, so that recording cannot fail
  // half-way and leave the tiles with different numbers of levels.
  if (!FlushAll()) return 1;
  const int depth = std::max(1, m_undoDepth);
  while (m_tiles[0]->UndoCount() >= depth)
    for (c_VmsTile* t : m_tiles) t->DropOldest();
  PlatDebugWrite("Save-\n");
  for (c_VmsTile* t : m_tiles) t->Save();
  return 0;
}

int c_VmsStore::StepAll(bool undo) {
  FinishBehind();
  c_VmsStoreHold hold(m_lock);
  PlatDebugWrite(undo ? "Undo-\n" : "Redo-\n");
  if (m_tiles.empty() || m_tiles[0]->HasNoLevels(undo ? 0 : 1)) return -1;
  if (!FlushAll()) return -1;
  for (c_VmsTile* t : m_tiles) undo ? t->Undo() : t->Redo();
  return 0;
}

int c_VmsStore::Undo() { return StepAll(true); }

int c_VmsStore::Redo() { return StepAll(false); }

bool c_VmsStore::SweepsTo(const c_VmsTile* tile) const {
  int x, y;
  tile->GetRect(&x, &y, nullptr, nullptr);
  return y / kTileCells == m_lastLoadY && x / kTileCells == m_lastLoadX + 1;
}

void c_VmsStore::Loaded(const c_VmsTile* tile) {
  int x, y;
  tile->GetRect(&x, &y, nullptr, nullptr);
  m_lastLoadX = x / kTileCells;
  m_lastLoadY = y / kTileCells;
}

int c_VmsStore::CanStep(int kind) {
  c_VmsStoreHold hold(m_lock);
  return !m_tiles.empty() && !m_tiles[0]->HasNoLevels(kind == 0 ? 0 : 1) ? 1 : 0;
}

int c_VmsStore::UndoCount() {
  c_VmsStoreHold hold(m_lock);
  return m_tiles.empty() ? 0 : m_tiles[0]->UndoCount();
}

int c_VmsStore::RedoCount() {
  c_VmsStoreHold hold(m_lock);
  return m_tiles.empty() ? 0 : m_tiles[0]->RedoCount();
}

int c_VmsStore::SetUndoDepth(int depth) {
  // The levels go and the depth changes in one hold, so that a save on
  // another thread sees either the old depth with the old levels or the new.
  c_VmsStoreHold hold(m_lock);
  for (c_VmsTile* t : m_tiles) {
    t->ClearRedo();
    t->ClearUndo();
  }
  const int old = m_undoDepth;
  m_undoDepth = depth;
  return old;
}

int c_VmsStore::UndoDepth() {
  c_VmsStoreHold hold(m_lock);
  return m_undoDepth;
}

void c_VmsStore::ClearRedo() {
  c_VmsStoreHold hold(m_lock);
  // Tile 0 answers for all: most writes find no redo level and cost nothing.
  if (m_tiles.empty() || m_tiles[0]->HasNoLevels(1)) return;
  for (c_VmsTile* t : m_tiles) t->ClearRedo();
}

int c_VmsStore::GetQuad(void* out, int x, int y) {
  c_VmsStoreHold hold(m_lock);
  const int width = m_cellBits == 8 ? m_widthPixels : m_widthCells;
  if (m_tiles.empty() || x < 0 || y < 0 || x >= width || y >= m_height) return 0;
  const int x2 = x + 1 < width ? x + 1 : x;
  const int y2 = y + 1 < m_height ? y + 1 : y;
  const int xs[4] = {x, x2, x, x2};
  const int ys[4] = {y, y, y2, y2};
  uint8_t* o = static_cast<uint8_t*>(out);
  const int cellBytes = m_cellBits == 32 ? 4 : 1;
  // A cell whose tile cannot be read comes out 0, and the result says so.
  std::memset(o, 0, static_cast<size_t>(4 * cellBytes));
  int ok = 1;
  for (int k = 0; k < 4; ++k) {
    const int read = m_cellBits == 32
                         ? Tile(xs[k] / kTileCells, ys[k] / kTileCells)
                               ->ReadCells(o + 4 * k, ys[k] % kTileCells, xs[k] % kTileCells, 1)
                         : Tile(xs[k] / 1000, ys[k] / kTileCells)->ReadBytes(o + k, ys[k] % kTileCells, xs[k] % 1000, 1);
    if (!read) {
      std::memset(o + k * cellBytes, 0, static_cast<size_t>(cellBytes));
      ok = 0;
    }
  }
  return ok;
}

int c_VmsStore::GetSize(int* width, int* height) {
  if (width) *width = m_cellBits == 8 ? m_widthPixels : m_widthCells;
  if (height) *height = m_height;
  return m_cellBits;
}

int c_VmsStore::GetCell(uint32_t* value, int x, int y) {
  c_VmsStoreHold hold(m_lock);
  const int width = m_cellBits == 8 ? m_widthPixels : m_widthCells;
  if (m_tiles.empty() || x < 0 || y < 0 || x >= width || y >= m_height) return 0;
  if (m_cellBits == 32)
    return Tile(x / kTileCells, y / kTileCells)->ReadCells(value, y % kTileCells, x % kTileCells, 1);
  uint8_t b = 0;
  const int ok = Tile(x / 1000, y / kTileCells)->ReadBytes(&b, y % kTileCells, x % 1000, 1);
  *value = b;
  return ok;
}

void c_VmsStore::DropOldest() {
  c_VmsStoreHold hold(m_lock);
  if (m_tiles.empty() || m_tiles[0]->HasNoLevels(0)) return;
  for (c_VmsTile* t : m_tiles) t->DropOldest();
}

void c_VmsStore::ClearLevels() {
  c_VmsStoreHold hold(m_lock);
  for (c_VmsTile* t : m_tiles) {
    t->ClearRedo();
    t->ClearUndo();
  }
}

int c_VmsStore::AtDepth() {
  c_VmsStoreHold hold(m_lock);
  return !m_tiles.empty() && m_tiles[0]->UndoCount() == m_undoDepth ? -1 : 0;
}

int c_VmsStore::Resize(int width, int height) {
  if (width <= 0 || height <= 0 || m_cellBits == 0) return -1;
  c_VmsStoreHold hold(m_lock);
  const int widthCells = m_cellBits == 8 ? static_cast<int>((static_cast<int64_t>(width) + 3) / 4) : width;
  if (GridTiles(widthCells, height) > static_cast<uint64_t>(kMaxTiles)) return -1;
  const int across = (widthCells + kTileCells - 1) / kTileCells;
  const int down = (height + kTileCells - 1) / kTileCells;
  const int undoLevels = m_tiles.empty() ? 0 : m_tiles[0]->UndoCount();
  const int redoLevels = m_tiles.empty() ? 0 : m_tiles[0]->RedoCount();

  // New tiles are made first, so that a refusal leaves the store as it was.
  std::vector<c_VmsTile*> grid(static_cast<size_t>(across) * down, nullptr);
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      if (tx < m_tilesX && ty < m_tilesY) continue;
      c_VmsTile*& t = grid[static_cast<size_t>(ty) * across + tx];
      t = new (std::nothrow) c_VmsTile(m_self);
      if (!t) {
        for (c_VmsTile* made : grid) delete made;
        return -1;
      }
    }
  }
  for (int ty = 0; ty < m_tilesY; ++ty) {
    for (int tx = 0; tx < m_tilesX; ++tx) {
      if (tx < across && ty < down)
        grid[static_cast<size_t>(ty) * across + tx] = Tile(tx, ty);
      else
        delete Tile(tx, ty);
    }
  }
  const int oldAcross = m_tilesX, oldDown = m_tilesY;
  m_tiles.swap(grid);
  m_widthCells = widthCells;
  m_widthPixels = width;
  m_height = height;
  m_tilesX = across;
  m_tilesY = down;
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      c_VmsTile* t = Tile(tx, ty);
      if (tx < oldAcross && ty < oldDown) {
        t->m_width = std::min(kTileCells, m_widthCells - tx * kTileCells);
        t->m_height = std::min(kTileCells, m_height - ty * kTileCells);
      } else {
        // A new tile holds the fill at every level, so that all tiles keep
        // the same number of levels.
        MakeTile(t, tx, ty);
        t->m_undo.assign(undoLevels, c_VmsTile::Level{m_fill, 0});
        t->m_redo.assign(redoLevels, c_VmsTile::Level{m_fill, 0});
      }
    }
  }
  return 0;
}
