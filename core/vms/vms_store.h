// The tiled store of one paged image of 8 or 32 bits per pixel: a grid of
// tiles that splits every row span at tile borders, guards the image with its
// own lock (row reads from tiles in memory share it, everything else holds
// it alone) and drives the image's undo and redo levels, which live in the
// tiles. A store-level step (save, undo, redo, drop) applies
// to every tile, so all tiles always hold the same number of levels and tile 0
// answers for all of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/plat/plat.h"
#include "core/vms/vms_column_plan.h"
#include "core/vms/vms_store_lock.h"
#include "core/vms/vms_tile.h"

class c_VmsCache;
class c_VmsSwap;
class c_VmsIoThread;

class c_VmsStore {
 public:
  static constexpr int kMaxTiles = 14400;  // 120 by 120 tiles: 30,000 pixels square at 32 bits

  c_VmsStore(c_VmsCache* cache, c_VmsSwap* swap);
  virtual ~c_VmsStore();
  c_VmsStore(const c_VmsStore&) = delete;
  c_VmsStore& operator=(const c_VmsStore&) = delete;

  // Build the grid; 0 (store unchanged) while the swap file's disk status is
  // not 0 or when the grid would need more than kMaxTiles tiles.
  int Create32(int width, int height, uint32_t fillCell);
  int Create8(int width, int height, int fill);
  void Clear();

  // Move count pixels of row y from pixel x; 1, or 0 for a store without
  // tiles or when a tile could not be loaded or written. A read whose tiles
  // are all in memory shares the lock with the reads of other threads.
  int ReadRow(void* buffer, int y, int x, int count);
  int WriteRow(const void* buffer, int y, int x, int count);
  // Picks the pixels at columns[0..count - 1] (never decreasing) out of row
  // y, one after the other into the buffer; 0 when a column lies outside the
  // row or a tile could not be loaded. Shares the lock like ReadRow. The
  // same columns of row nextY, the row the caller reads next (-1 for none),
  // are fetched toward the processor's caches meanwhile: a zoomed-out view
  // reads every second or third row, and each row would otherwise wait for
  // memory from its first byte.
  int ReadColumns(void* buffer, int y, const int* columns, int count, int nextY = -1);
  // The same in two steps, for the same columns of many rows: the plan of
  // the columns columns[k] - left, 0 (and an empty plan) where ReadColumns
  // would refuse them; then the planned columns of row y, 0 when the plan
  // was made for a store of another shape or a tile could not be loaded. A
  // plan planned again keeps its memory.
  int PlanColumns(const int* columns, int count, int64_t left, VmsColumnPlan* plan) const;
  int ReadColumns(void* buffer, int y, const VmsColumnPlan& plan, int nextY = -1);
  // Brings the paged-out tiles under units x0..x1 of rows y0..y1 (clipped
  // to the store) into the page cache, each read straight into its slot, so
  // that the reads of those rows that follow share the lock; tiles that
  // hold only their fill stay as they are. 0 when a tile could not be
  // loaded (its reads fail then as they would have).
  int LoadRect(int x0, int y0, int x1, int y1);
  // Copies this store's content into the destination, rebuilding it when its
  // shape differs; 0 when the rebuild or a tile copy fails. Both stores are
  // locked for the copy, in an order that does not depend on the direction.
  int CopyTo(c_VmsStore* destination);
  // The same depth and size as the other store, with tiles.
  bool HasShapeOf(const c_VmsStore& other) const;

  // Records one undo level whenever saving is on, also when nothing changed
  // (the unchanged tiles share their blocks, so this costs no I/O): 0 when a
  // level was recorded, 1 when saving is off or the content could not be
  // written to the swap file.
  int Save();
  int Undo();  // -1 when there is no level to step to (or it failed), else 0
  int Redo();
  int CanStep(int kind);  // kind 0 undo, 1 redo
  int SetUndoDepth(int depth);
  // Writes every dirty resident tile to the swap file (the tiles stay
  // resident); 0 when a write failed. The rows a sweep left to be written
  // behind it are finished by the swap-file threads first.
  int Flush();
  void ClearRedo();
  void EnableSave() { m_saveEnabled.store(true); }
  void DisableSave() { m_saveEnabled.store(false); }
  bool SaveEnabled() const { return m_saveEnabled.load(); }
  // The 2 by 2 block at (x, y), right and bottom neighbours clamped: four
  // cells (32 bits) or four bytes (8 bits). 0 outside the store or when a
  // tile could not be read; the cells it could not read are 0.
  int GetQuad(void* out, int x, int y);

  // Operations that the program itself does not use.
  int GetSize(int* width, int* height);
  int Resize(int width, int height);
  int GetCell(uint32_t* value, int x, int y);
  void DropOldest();
  void ClearLevels();
  int AtDepth();

  // The swap-file thread to which a row sweep hands the rows of tiles it
  // has written and left (writeBehind) and the rows it will read next
  // (readAhead); none (the default) leaves every transfer to the sweep's
  // own thread. Set before the store is used.
  void SetIoThread(c_VmsIoThread* io, bool writeBehind, bool readAhead) {
    m_io = io;
    m_writeBehind = io && writeBehind;
    m_readAhead = io && readAhead;
  }
  // On the swap-file thread: writes the dirty resident tiles of one row of
  // tiles, holding the lock only to claim them.
  void WriteBehindRow(int tileRow);
  // On the swap-file thread: reads the paged-out tiles of tile columns
  // firstTile..lastTile of one row of tiles in (as many as one load may
  // pin), holding the lock only to claim them.
  void ReadAheadRow(int tileRow, int firstTile, int lastTile);

  c_VmsStoreLock& Lock() { return m_lock; }
  int CellBits() const { return m_cellBits; }
  int TilesAcross() const { return m_tilesX; }
  int TilesDown() const { return m_tilesY; }
  int WidthInCells() const { return m_widthCells; }
  int Height() const { return m_height; }
  int WidthInPixels() const { return m_widthPixels; }
  int UndoDepth();
  int UndoCount();
  int RedoCount();
  c_VmsTile* Tile(int tx, int ty) { return m_tiles[static_cast<size_t>(ty) * m_tilesX + tx]; }
  size_t TileCount() const { return m_tiles.size(); }
  c_VmsTile* TileAt(size_t k) { return m_tiles[k]; }
  // The tiles' record of a row sweep, under the exclusive lock: whether the
  // tile is the right neighbour of the tile loaded last, and which was.
  bool SweepsTo(const c_VmsTile* tile) const;
  void Loaded(const c_VmsTile* tile);
  // Whether the row writes are a sweep of wide rows down the image, under
  // the exclusive lock.
  bool WideSweep() const { return m_wideSweep; }

 private:
  int Build(int cellBits, int widthCells, int widthPixels, int height, uint32_t fill);
  // The pieces of a row span, one tile call each; move returns the tile
  // call's result. 0 when the span lies outside the store.
  template <typename Move>
  int ForPieces(void* buffer, int y, int x, int count, Move move);
  // A read, read(true) with the tiles in memory under the shared lock, or
  // when that meets a tile to load (-1), read(false) under the exclusive one.
  template <typename Read>
  int ReadSharing(Read read);
  int UnitBytes() const { return m_cellBits == 32 ? 4 : 1; }
  // Units (pixels of UnitBytes) of a row, the padding of the last cell included.
  int RowUnits() const { return m_cellBits == 32 ? m_widthCells : m_widthCells * 4; }
  // After a read of count units of row y from unit x: a sweep down the image
  // that has entered the next row of tiles will read the rows after it soon.
  void ReadAheadOf(int y, int x, int count);
  // Whether a tile of tile columns firstTile..lastTile of the row of tiles
  // lies in the swap file only; shares the lock.
  bool HasPagedOut(int tileRow, int firstTile, int lastTile);
  int FlushAll();
  // Waits, without the lock, until the swap-file threads have written the
  // rows left to them; before the store writes every dirty tile itself.
  void FinishBehind();
  int StepAll(bool undo);
  void MakeTile(c_VmsTile*& slot, int tx, int ty);

  std::atomic<bool> m_saveEnabled{false};
  int m_undoDepth = 50;
  c_VmsStoreLock m_lock;
  uint32_t m_fill = 0;
  int m_cellBits = 0;
  int m_tilesX = 0, m_tilesY = 0;
  std::vector<c_VmsTile*> m_tiles;  // row-major
  c_VmsCache* m_cache;
  c_VmsSwap* m_swap;
  c_VmsStore* m_self;
  int m_widthCells = 0;
  int m_height = 0;
  int m_widthPixels = 0;
  int m_lastLoadX = -1, m_lastLoadY = -1;  // grid position of the tile loaded last
  c_VmsIoThread* m_io = nullptr;
  bool m_writeBehind = false, m_readAhead = false;
  int m_lastWriteRow = -1;            // row of tiles of the last row write
  // The last row write was wide and in the row of tiles of the one before
  // or the next: a sweep down the image, which reuses its own slots
  // (c_VmsCache::VmsCacheAcquire) and waits for the rows it left.
  bool m_wideSweep = false;
  // Rows of tiles a wide sweep may leave waiting to be written, or being
  // written, while it fills the next: one for each swap-file thread.
  static constexpr int kRowsBehind = 2;
  static constexpr int kRowsAhead = 2;  // as many as the swap-file threads read at once
  std::vector<c_VmsTile*> m_ahead;    // tiles LoadRect holds pinned, under the lock
};
