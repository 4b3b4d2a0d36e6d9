// One tile of a tiled store: 250 by 250 four-byte cells whose content is a
// uniform fill value, a page-cache slot (resident) or a swap-file block (paged
// out). The tile keeps the undo and redo levels of its area as pairs of fill
// value and swap block; levels share blocks copy-on-write, so an unchanged
// tile costs neither disk space nor disk traffic for a new level.
//
// Block ownership: the current content and any number of levels may name the
// same block. A block named by a level is never overwritten, and a block is
// given back to the swap file as soon as neither the current content nor any
// level names it.
//
// Every operation runs under the owner store's lock (ReadBytesInMemory under
// the shared lock), which is also what keeps the page cache from paging the
// tile out while it is in use.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class c_VmsCache;
class c_VmsSwap;
class c_VmsStore;

class c_VmsTile {
 public:
  static constexpr int kCells = 250;                  // cells a side
  static constexpr int kRowBytes = kCells * 4;        // bytes of one tile row
  static constexpr uint32_t kBytes = kCells * kRowBytes;  // 250,000

  c_VmsTile();
  c_VmsTile(c_VmsStore* owner);
  virtual ~c_VmsTile();
  c_VmsTile(const c_VmsTile&) = delete;
  c_VmsTile& operator=(const c_VmsTile&) = delete;

  void Init(int originX, int originY, int width, int height, uint32_t fill, c_VmsCache* cache,
            c_VmsSwap* swap, c_VmsStore* owner, int bytesPerCell);

  int LoadForWrite();
  int LoadForRead();
  int WriteCells(const void* source, int row, int cell, int count);
  int WriteBytes(const void* source, int row, int byte, int length);
  int ReadCells(void* destination, int row, int cell, int count);
  int ReadBytes(void* destination, int row, int byte, int length);
  // The same without loading anything: -1 when the tile's content is in the
  // swap file only. Changes nothing, so readers sharing the store lock may
  // call it at once.
  int ReadBytesInMemory(void* destination, int row, int byte, int length) const;
  // Picks units (pixels of unitBytes bytes) out of one row: unit k of the
  // destination is the unit at units[k] - base within the row. The offsets
  // are the caller's to keep inside the row. The in-memory form is -1 when
  // the content is in the swap file only, like ReadBytesInMemory.
  int Gather(void* destination, int row, const int* units, int count, int base, int unitBytes);
  int GatherInMemory(void* destination, int row, const int* units, int count, int base, int unitBytes) const;
  // Asks the processor to bring the bytes of a row from unit first to unit
  // last (offsets as for Gather) toward its caches, so that a read of that
  // row soon after does not wait for memory. Reads and changes nothing, and
  // does nothing unless the content is in memory.
  void Prefetch(int row, int first, int last, int base, int unitBytes) const;
  // A rectangle of cells (or bytes) with the caller's row pitch.
  int WriteRect(const void* source, int pitch, int row, int byte, int rowBytes, int rows);
  int ReadRect(void* destination, int pitch, int row, int byte, int rowBytes, int rows);

  // Writes a dirty buffer to a block that no level names; 1 on success (also
  // when nothing had to be written), 0 when the swap file refused.
  int Flush();
  // The same, with the dirty resident tiles to its right whose blocks
  // follow its own written in the same transfer (they stay resident, clean).
  int FlushAlong();
  // Called by the page cache, under the owner store's lock, when it takes the
  // slot: 1 when the tile is no longer resident, 0 when its dirty content
  // could not be written (it stays resident and dirty). The dirty tiles to
  // its right whose blocks follow its own in the file are written with it
  // in one transfer and stay resident, clean.
  int PageOut();
  // Kept from being paged out while it is being loaded (alone, in a run,
  // with a rectangle of its image loaded ahead or read ahead) or written
  // behind.
  bool IsPinned() const { return m_pinned.load() || m_writing.load() || m_arrival.load() == kOnTheWay; }

  // Writing behind, off the store lock. Begin (under the store lock) claims
  // a dirty resident tile: it gets a block that no level names and is kept
  // where it is until End; whatever would move its buffer or block waits
  // for End meanwhile. The write itself (WriteBehind) runs without the store
  // lock, straight from the buffer; End marks the tile clean only when the
  // write succeeded and the content did not change since Begin.
  bool BeginWriteBehind();
  int WriteBehind();
  void EndWriteBehind(bool written);

  // Reading ahead, off the store lock. Begin (under the store lock) claims
  // a paged-out tile: it gets its slot and counts as resident, but its
  // content is on its way; false when no slot could be had. The read itself
  // (ReadAhead) runs without the store lock, straight into the slot; End
  // tells the tile whether its content arrived. Until then reads that share
  // the lock pass the tile by, and whatever else would use its buffer waits;
  // a content that did not arrive is dropped by the next user, who loads the
  // tile again. A read ahead of whole rows of tiles (sweep) takes its slot
  // as a sweep does (c_VmsCache::VmsCacheAcquire).
  bool BeginReadAhead(bool sweep = false);
  int ReadAhead();
  void EndReadAhead(bool read);

  // Level operations. The store flushes every tile before it records or
  // steps levels, so these never need the swap file to write.
  // Save records the current content as an undo level and returns whether
  // the tile had changed since the level before (-1 when its buffer could
  // not be written). Undo and Redo step one level: -1 without one, -2 when
  // the current content could not be written, else 0.
  int Save();
  int Undo();
  int Redo();
  // The current content as a new undo or redo level, its buffer written to
  // a block first; 0 when that write fails (nothing is pushed).
  int PushUndo();
  int PushRedo();
  int HasNoLevels(int kind) const;  // kind 0 undo, 1 redo
  void ClearRedo();
  void ClearUndo();
  void DropOldest();
  int PopNewest();
  int UndoCount() const { return static_cast<int>(m_undo.size()); }
  int RedoCount() const { return static_cast<int>(m_redo.size()); }

  int CopyTo(c_VmsTile* destination);
  int IsUniform();

  void GetRect(int* originX, int* originY, int* width, int* height) const;
  c_VmsStore* Owner() const { return m_owner; }
  bool HasData() const { return m_hasData; }
  bool IsResident() const { return m_resident; }
  // The content lies in the swap file only: a load would have to read it.
  bool IsPagedOut() const { return m_hasData && !m_resident; }
  bool IsDirty() const { return m_change.load() != m_cleanAt.load(); }
  // A write of the content takes a new block: the tile has none, or a level
  // names its own.
  bool WantsBlock() const { return m_block == 0 || LevelsName(m_block); }
  uint32_t Block() const { return m_block; }
  uint32_t Fill() const { return m_fill; }
  // Every block the tile names: its current one and those of its levels.
  void CollectBlocks(std::vector<uint32_t>& out) const;

 private:
  friend class c_VmsCache;
  friend class c_VmsStore;  // grows and shrinks the grid in Resize, loads ahead in LoadRect
  struct Level {
    uint32_t fill;
    uint32_t block;  // 0: the tile held only its fill value
  };

  bool LevelsName(uint32_t block) const;
  // The tile to the right in the owner's grid, or null.
  c_VmsTile* RightNeighbour() const;
  // Writes this dirty tile together with the dirty tiles to its right whose
  // blocks follow one another; 0 when this tile's content was not written.
  int FlushRun();
  // Loads the paged-out tiles to the right whose blocks follow this one's
  // together with it; 0 when this tile could not be loaded.
  int LoadRun();
  // Loads this tile's block into a slot of its own.
  int LoadAlone();
  // Makes the current block one that may be overwritten; 0 when no block
  // could be allocated.
  int EnsureWritableBlock();
  void ReleaseIfUnnamed(uint32_t block);
  void DropBuffer();      // gives the slot back without writing
  // The content changed; its block no longer holds it.
  void MarkDirty() { m_change.store(m_change.load() + 1); }
  // The block holds the content as it is.
  void MarkClean() { m_cleanAt.store(m_change.load()); }
  // Waits until a write behind of this tile has ended.
  void AwaitWriteBehind() const;
  // Waits until the content read ahead for this tile has arrived or not;
  // true (once) when it did not, and the slot holds nothing of the tile.
  bool TakeLost();
  // The same, giving the slot of a content that did not arrive back, so
  // that the tile is paged out as before the read.
  void Settle();
  void BecomeFillOnly();  // current content is the fill value
  // Fills the buffer's rows that still stand for the fill, up to row end.
  void FillRows(int end);
  int PushLevel(std::vector<Level>& levels);
  // Makes the newest of the levels the current content and removes it.
  int Restore(std::vector<Level>& from);
  void DropLevels(std::vector<Level>& levels);  // gives back what only they named

  c_VmsStore* m_owner = nullptr;
  uint32_t m_block = 0;
  uint8_t* m_buffer = nullptr;
  c_VmsCache* m_cache = nullptr;
  c_VmsSwap* m_swap = nullptr;
  int m_originX = 0, m_originY = 0;
  int m_width = 0, m_height = 0;
  bool m_hasData = false;
  bool m_resident = false;
  // Dirty while the content's change count differs from the count whose
  // content the block holds. Both are read by the write-behind thread.
  std::atomic<uint32_t> m_change{0};
  std::atomic<uint32_t> m_cleanAt{0};
  uint32_t m_writeChange = 0;  // the change count a write behind started at
  std::atomic<bool> m_writing{false};
  uint32_t m_fill = 0;
  int m_bytesPerCell = 4;
  bool m_modified = true;
  int m_slot = -1;  // page-cache slot while resident
  // Rows of the buffer from this one on still hold nothing and stand for the
  // fill value: a tile that had only its fill is filled as its rows are
  // first written. All rows whenever the tile is not resident, or is clean.
  int m_filledRows = kCells;
  std::atomic<bool> m_pinned{false};  // read by the page cache under its own lock
  // Whether the content of a resident tile is in its slot: a read ahead
  // puts it there off the store lock.
  enum Arrival : uint8_t { kHere, kOnTheWay, kLost };
  std::atomic<uint8_t> m_arrival{kHere};
  std::vector<Level> m_undo;  // oldest first
  std::vector<Level> m_redo;  // oldest first
};
