// The page cache: one fixed array of equal slots that holds the content of
// the resident tiles of every paged image. Slot 0 is never given to a tile for
// its content; tiles borrow it as a transfer buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/plat/plat.h"

class c_VmsTile;
class c_VmsStore;

class c_VmsCache {
 public:
  c_VmsCache();
  virtual ~c_VmsCache();
  c_VmsCache(const c_VmsCache&) = delete;
  c_VmsCache& operator=(const c_VmsCache&) = delete;

  // Reserves count slots of slotSize bytes (rounded up to 4,096). When the
  // address space refuses, the count is halved until it fits; 0 when not even
  // kMinSlots slots can be reserved.
  int VmsCacheInit(uint32_t slotSize, uint32_t slotCount);
  // A slot for the tile's content: a free slot, or one taken from the tile
  // chosen by VmsCacheVictim, which is paged out first. Null when no slot can
  // be freed (every candidate is in use on another thread or cannot be
  // written to the swap file). The caller holds the tile's store lock.
  // While the only candidates are in use on other threads, the call waits
  // for them up to a limit; a caller that must not wait (a read ahead,
  // which only saves a later load) gets null at once.
  // A load of a sweep through an image that the cache cannot hold whole
  // (sweep true) takes the image's own earliest clean slot before a free
  // one once the image holds kSweepRows rows of tiles: the sweep keeps
  // reusing a few rows of slots that are warm in memory, instead of
  // touching the whole cache once for tiles that it gives up anyway.
  uint8_t* VmsCacheAcquire(c_VmsTile* tile, bool wait = true, bool sweep = false);
  // Frees the slot the tile holds, if any.
  void VmsCacheRelease(c_VmsTile* tile);
  // The slot to give a tile of the owner store, 1 .. count - 1; -1 when none
  // can be taken. Tiles pinned by a load in progress are passed over. Runs
  // under the cache lock.
  int VmsCacheVictim(c_VmsStore* owner, bool sweep = false);
  // Lends slot 0 to the tile until VmsCacheReturnScratch; a second borrower
  // waits until it is given back.
  uint8_t* VmsCacheBorrowScratch(c_VmsTile* tile);
  void VmsCacheReturnScratch(c_VmsTile* tile);
  // Pages out and frees the tile's slot.
  int VmsCacheEvictTile(c_VmsTile* tile);
  // Releases the slot memory and the slot table.
  void VmsCacheFree();

  // Whether the store has more tiles than the cache has slots for them.
  bool Overflows(const c_VmsStore& store) const;

  // The most tiles one load may hold pinned at once: a small share of the
  // slots, so that loads on other threads always find a victim.
  int RunLimit() const;

  uint32_t SlotSize() const { return m_slotSize; }
  uint32_t SlotCount() const { return m_slotCount; }
  // Tile holding slot i (tests and diagnostics).
  c_VmsTile* SlotTile(uint32_t i);
  int SlotOf(const c_VmsTile* tile);

  static constexpr uint32_t kMinSlots = 3;  // the scratch slot and two tiles
  // Rows of tiles a sweep holds before it reuses its own slots: the one it
  // is in, those read ahead of it or still to be written behind it, and a
  // few more.
  static constexpr int kSweepRows = 8;

  // Lets a test make the address space short: the probe sees the bytes of
  // each reservation VmsCacheInit tries and returns false to refuse it.
  void SetReserveProbe(std::function<bool(uint64_t)> probe) { m_reserveProbe = std::move(probe); }

 private:
  struct Slot {
    uint8_t* address;
    c_VmsTile* tile;
    c_VmsStore* owner;  // the tile's store, kept here so that a search reads no tile
    bool unusable;    // excluded for the current victim search
    // Neighbours in the order of loading, among all taken slots and among
    // those of the same store (-1 at either end).
    int older, newer;
    int ownOlder, ownNewer;
  };
  // The taken slots in the order of loading: the earliest is the oldest.
  struct Chain {
    int oldest = -1, newest = -1;
    int count = 0;
  };
  // The first slot of a chain that a victim search may choose, walking
  // from the earliest: neither excluded nor pinned; -1 when none.
  int EarliestTakeable(const Chain& chain, bool own);
  // The first slot of a store's chain, among its first `most`, whose tile
  // is takeable and clean, so that it leaves without a write; -1 when none.
  int EarliestClean(const Chain& chain, int most);
  void Take(int slot, c_VmsTile* tile);
  void FreeSlot(int slot);

  uint32_t m_slotSize = 0;
  uint32_t m_slotCount = 0;
  uint64_t m_total = 0;
  uint8_t* m_memory = nullptr;
  std::vector<Slot> m_slots;
  Chain m_all;                                  // every taken slot
  std::unordered_map<c_VmsStore*, Chain> m_own;  // the taken slots of each store
  int m_firstFree = 1;  // no slot below it is free
  int m_previousVictim = -1;
  bool m_sawPinned = false;  // the last victim search passed over a pinned tile
  PlatLock m_lock;
  PlatLock m_scratchLock;
  std::function<bool(uint64_t)> m_reserveProbe;
};
