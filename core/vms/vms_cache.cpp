#include "core/vms/vms_cache.h"

#include <chrono>
#include <thread>

#include "core/vms/vms_store.h"
#include "core/vms/vms_tile.h"

namespace {
// How long a load waits for another thread to finish with its image before
// it gives up on finding a slot.
constexpr auto kContentionLimit = std::chrono::seconds(30);
}  // namespace

c_VmsCache::c_VmsCache() = default;

c_VmsCache::~c_VmsCache() { VmsCacheFree(); }

int c_VmsCache::VmsCacheInit(uint32_t slotSize, uint32_t slotCount) {
  PlatLockHold hold(m_lock);
  VmsCacheFree();
  const uint64_t size = (static_cast<uint64_t>(slotSize) + 4095) / 4096 * 4096;
  if (size == 0 || size > kPlatMaxBlock / kMinSlots) return 0;
  uint64_t count = slotCount;
  if (count < kMinSlots) count = kMinSlots;
  if (count * size > kPlatMaxBlock) count = kPlatMaxBlock / size;
  // Halve until the address space grants one piece.
  uint8_t* memory = nullptr;
  for (; count >= kMinSlots; count /= 2) {
    memory = static_cast<uint8_t*>(PlatMemReserve(count * size));
    if (memory) break;
  }
  if (!memory) return 0;

  m_slotSize = static_cast<uint32_t>(size);
  m_slotCount = static_cast<uint32_t>(count);
  m_total = count * size;
  m_memory = memory;
  m_slots.assign(m_slotCount, Slot{nullptr, nullptr, nullptr, kFree, false});
  for (uint32_t i = 0; i < m_slotCount; ++i) m_slots[i].address = m_memory + static_cast<uint64_t>(i) * size;
  m_previousVictim = -1;
  m_loadCounter = 0;
  return 1;
}

void c_VmsCache::VmsCacheFree() {
  PlatLockHold hold(m_lock);
  PlatMemRelease(m_memory, m_total);
  m_memory = nullptr;
  m_total = 0;
  m_slotCount = 0;
  m_slots.clear();
}

int c_VmsCache::VmsCacheVictim(c_VmsStore* owner) {
  const int n = static_cast<int>(m_slotCount);
  int choice = -1;
  int oldestOwn = -1;
  int oldestAll = -1;
  int ownCount = 0;
  for (int i = 1; i < n; ++i) {
    const Slot& s = m_slots[i];
    if (!s.tile) {
      if (s.unusable) continue;
      choice = i;  // the first free slot is taken at once
      break;
    }
    const bool own = s.owner == owner;
    if (own) ++ownCount;
    if (s.unusable) continue;
    const bool earlierOwn = own && (oldestOwn < 0 || s.loaded < m_slots[oldestOwn].loaded);
    const bool earlierAll = oldestAll < 0 || s.loaded < m_slots[oldestAll].loaded;
    if (!earlierOwn && !earlierAll) continue;
    // Only a slot that would be chosen is asked whether it is pinned; when
    // none can be chosen, every one has been asked.
    if (s.tile->IsPinned()) {
      m_sawPinned = true;  // held only for the length of a load
      continue;
    }
    if (earlierOwn) oldestOwn = i;
    if (earlierAll) oldestAll = i;
  }
  // An image gives up its own earliest tile once it holds a whole row of
  // tiles and one more, so that a large image at work does not push out the
  // tiles of the others; below that it takes the earliest tile of all, so
  // that a row read across the image never pages its own tiles in and out.
  if (choice < 0) {
    const int band = owner ? owner->TilesAcross() + 1 : 1;
    choice = oldestOwn >= 0 && ownCount >= band ? oldestOwn : oldestAll;
  }
  if (choice < 0) return -1;
  // The slot just chosen gives way to its neighbour, so that two images
  // loading in turn do not keep taking each other's newest slot.
  if (choice == m_previousVictim && n > 2) {
    const int next = choice + 1 < n ? choice + 1 : 1;
    const Slot& s = m_slots[next];
    if (!s.unusable && !(s.tile && s.tile->IsPinned())) choice = next;
  }
  m_previousVictim = choice;
  return choice;
}

void c_VmsCache::FreeSlot(int slot) {
  Slot& s = m_slots[slot];
  if (s.tile) s.tile->m_slot = -1;
  s.tile = nullptr;
  s.owner = nullptr;
  s.loaded = kFree;
}

uint8_t* c_VmsCache::VmsCacheAcquire(c_VmsTile* tile) {
  c_VmsStore* owner = tile->Owner();
  const auto start = std::chrono::steady_clock::now();
  std::vector<int> marked;
  for (;;) {
    bool contention = false;
    {
      PlatLockHold hold(m_lock);
      for (;;) {
        m_sawPinned = false;
        const int i = VmsCacheVictim(owner);
        if (i < 0 && m_sawPinned) contention = true;
        if (i < 0) break;
        Slot& s = m_slots[i];
        if (s.tile) {
          // The victim's store lock keeps its tile from being used on another
          // thread while it is paged out; an image busy elsewhere is skipped.
          c_VmsStore* victimOwner = s.tile->Owner();
          if (!victimOwner->Lock().TryLock()) {
            contention = true;
            s.unusable = true;
            marked.push_back(i);
            continue;
          }
          const int written = s.tile->PageOut();
          victimOwner->Lock().Unlock();
          if (!written) {  // stays resident and dirty
            s.unusable = true;
            marked.push_back(i);
            continue;
          }
          FreeSlot(i);
        }
        for (int k : marked) m_slots[k].unusable = false;
        s.tile = tile;
        s.owner = tile->Owner();
        s.loaded = ++m_loadCounter;
        tile->m_slot = i;
        return s.address;
      }
      for (int k : marked) m_slots[k].unusable = false;
      marked.clear();
    }
    if (!contention || std::chrono::steady_clock::now() - start > kContentionLimit) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void c_VmsCache::VmsCacheRelease(c_VmsTile* tile) {
  PlatLockHold hold(m_lock);
  const int i = tile->m_slot;
  if (i > 0 && static_cast<uint32_t>(i) < m_slotCount && m_slots[i].tile == tile) FreeSlot(i);
}

uint8_t* c_VmsCache::VmsCacheBorrowScratch(c_VmsTile*) {
  m_scratchLock.Enter();
  return m_slotCount ? m_slots[0].address : nullptr;
}

void c_VmsCache::VmsCacheReturnScratch(c_VmsTile*) { m_scratchLock.Leave(); }

int c_VmsCache::VmsCacheEvictTile(c_VmsTile* tile) {
  PlatLockHold hold(m_lock);
  const int i = tile->m_slot;
  if (i <= 0 || static_cast<uint32_t>(i) >= m_slotCount || m_slots[i].tile != tile) return 0;
  if (!tile->Owner()->Lock().TryLock()) return 0;
  if (tile->PageOut()) FreeSlot(i);
  tile->Owner()->Lock().Unlock();
  return 0;
}

int c_VmsCache::RunLimit() const { return static_cast<int>(m_slotCount / 16); }

c_VmsTile* c_VmsCache::SlotTile(uint32_t i) {
  PlatLockHold hold(m_lock);
  return i < m_slotCount ? m_slots[i].tile : nullptr;
}

int c_VmsCache::SlotOf(const c_VmsTile* tile) {
  PlatLockHold hold(m_lock);
  return tile->m_slot;
}
