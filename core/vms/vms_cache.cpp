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
    if (m_reserveProbe && !m_reserveProbe(count * size)) continue;
    memory = static_cast<uint8_t*>(PlatMemReserve(count * size));
    if (memory) break;
  }
  if (!memory) return 0;

  m_slotSize = static_cast<uint32_t>(size);
  m_slotCount = static_cast<uint32_t>(count);
  m_total = count * size;
  m_memory = memory;
  m_slots.assign(m_slotCount, Slot{nullptr, nullptr, nullptr, false, -1, -1, -1, -1});
  m_all = Chain();
  m_own.clear();
  m_firstFree = 1;
  for (uint32_t i = 0; i < m_slotCount; ++i) m_slots[i].address = m_memory + static_cast<uint64_t>(i) * size;
  m_previousVictim = -1;
  return 1;
}

void c_VmsCache::VmsCacheFree() {
  PlatLockHold hold(m_lock);
  PlatMemRelease(m_memory, m_total);
  m_memory = nullptr;
  m_total = 0;
  m_slotCount = 0;
  m_slots.clear();
  m_all = Chain();
  m_own.clear();
  m_firstFree = 1;
}

int c_VmsCache::EarliestTakeable(const Chain& chain, bool own) {
  for (int i = chain.oldest; i >= 0; i = own ? m_slots[i].ownNewer : m_slots[i].newer) {
    const Slot& s = m_slots[i];
    if (s.unusable) continue;
    if (s.tile->IsPinned()) {
      m_sawPinned = true;  // held only for the length of a load
      continue;
    }
    return i;
  }
  return -1;
}

int c_VmsCache::EarliestClean(const Chain& chain, int most) {
  for (int i = chain.oldest; i >= 0 && most-- > 0; i = m_slots[i].ownNewer) {
    const Slot& s = m_slots[i];
    if (s.unusable) continue;
    if (s.tile->IsPinned()) {
      m_sawPinned = true;
      continue;
    }
    if (!s.tile->IsDirty()) return i;
  }
  return -1;
}

int c_VmsCache::VmsCacheVictim(c_VmsStore* owner, bool sweep) {
  const int n = static_cast<int>(m_slotCount);
  int choice = -1;
  if (sweep && owner && Overflows(*owner)) {
    const auto own = m_own.find(owner);
    const int rows = owner->TilesAcross();
    if (own != m_own.end() && own->second.count >= kSweepRows * rows) choice = EarliestClean(own->second, 2 * rows);
    if (choice >= 0) {
      m_previousVictim = choice;
      return choice;
    }
  }
  // The first free slot is taken at once.
  while (m_firstFree < n && m_slots[m_firstFree].tile) ++m_firstFree;
  for (int i = m_firstFree; i < n; ++i)
    if (!m_slots[i].tile && !m_slots[i].unusable) {
      choice = i;
      break;
    }
  // An image gives up its own earliest tile once it holds a whole row of
  // tiles and one more, so that a large image at work does not push out the
  // tiles of the others; below that it takes the earliest tile of all, so
  // that a row read across the image never pages its own tiles in and out.
  // Pinned tiles and slots excluded for this search are passed over.
  if (choice < 0) {
    const auto own = m_own.find(owner);
    const int ownCount = own == m_own.end() ? 0 : own->second.count;
    const int band = owner ? owner->TilesAcross() + 1 : 1;
    if (ownCount >= band) choice = EarliestTakeable(own->second, true);
    if (choice < 0) choice = EarliestTakeable(m_all, false);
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

void c_VmsCache::Take(int slot, c_VmsTile* tile) {
  Slot& s = m_slots[slot];
  s.tile = tile;
  s.owner = tile->Owner();
  tile->m_slot = slot;
  // The newest of both chains.
  Chain& own = m_own[s.owner];
  s.older = m_all.newest;
  s.newer = -1;
  if (m_all.newest >= 0) m_slots[m_all.newest].newer = slot; else m_all.oldest = slot;
  m_all.newest = slot;
  ++m_all.count;
  s.ownOlder = own.newest;
  s.ownNewer = -1;
  if (own.newest >= 0) m_slots[own.newest].ownNewer = slot; else own.oldest = slot;
  own.newest = slot;
  ++own.count;
}

void c_VmsCache::FreeSlot(int slot) {
  Slot& s = m_slots[slot];
  if (!s.tile) return;
  s.tile->m_slot = -1;
  (s.older >= 0 ? m_slots[s.older].newer : m_all.oldest) = s.newer;
  (s.newer >= 0 ? m_slots[s.newer].older : m_all.newest) = s.older;
  --m_all.count;
  const auto own = m_own.find(s.owner);
  (s.ownOlder >= 0 ? m_slots[s.ownOlder].ownNewer : own->second.oldest) = s.ownNewer;
  (s.ownNewer >= 0 ? m_slots[s.ownNewer].ownOlder : own->second.newest) = s.ownOlder;
  if (--own->second.count == 0) m_own.erase(own);
  s.older = s.newer = s.ownOlder = s.ownNewer = -1;
  s.tile = nullptr;
  s.owner = nullptr;
  if (slot < m_firstFree) m_firstFree = slot;
}

uint8_t* c_VmsCache::VmsCacheAcquire(c_VmsTile* tile, bool wait, bool sweep) {
  c_VmsStore* owner = tile->Owner();
  const auto start = std::chrono::steady_clock::now();
  std::vector<int> marked;
  for (;;) {
    bool contention = false;
    {
      PlatLockHold hold(m_lock);
      for (;;) {
        m_sawPinned = false;
        const int i = VmsCacheVictim(owner, sweep);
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
        Take(i, tile);
        return s.address;
      }
      for (int k : marked) m_slots[k].unusable = false;
      marked.clear();
    }
    if (!contention || !wait || std::chrono::steady_clock::now() - start > kContentionLimit) return nullptr;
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

bool c_VmsCache::Overflows(const c_VmsStore& store) const { return store.TileCount() + 1 >= m_slotCount; }

int c_VmsCache::RunLimit() const { return static_cast<int>(m_slotCount / 16); }

c_VmsTile* c_VmsCache::SlotTile(uint32_t i) {
  PlatLockHold hold(m_lock);
  return i < m_slotCount ? m_slots[i].tile : nullptr;
}

int c_VmsCache::SlotOf(const c_VmsTile* tile) {
  PlatLockHold hold(m_lock);
  return tile->m_slot;
}
