// The lock of one tiled store. Every operation that changes the store, or
// that has to load a tile into the page cache, holds it exclusively (again
// and again on the thread that holds it); row reads whose tiles are all in
// memory share it, so that several threads can read one image at once. The
// page cache takes a victim's lock only without waiting, so a store that is
// being read keeps its tiles meanwhile.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/plat/plat.h"

class c_VmsStoreLock {
 public:
  c_VmsStoreLock() = default;
  c_VmsStoreLock(const c_VmsStoreLock&) = delete;
  c_VmsStoreLock& operator=(const c_VmsStoreLock&) = delete;

  void Lock();
  void Unlock();
  // Exclusively without waiting: false while another thread holds the lock
  // in either way.
  bool TryLock();
  // Shared: a ticket for UnlockShared when taken; -1 when this thread
  // already holds the lock exclusively, in which case nothing is taken and
  // the caller works under its own hold.
  int LockShared();
  void UnlockShared(int ticket);
  // Whether this thread holds the lock exclusively: one that does must not
  // wait for another thread that takes it.
  bool HeldHere();

 private:
  // Readers count themselves in one of these by thread, each on a cache line
  // of its own, so that reads on several threads do not contend for one
  // counter; a writer waits until all are 0.
  static constexpr int kReaderSlots = 8;
  struct alignas(64) ReaderSlot {
    std::atomic<int32_t> count{0};
  };
  static int SlotOfThisThread();
  bool AnyReader() const;

  ReaderSlot m_readers[kReaderSlots];
  PlatLock m_owner;  // held by the exclusive owner; readers wait on it
  std::atomic<bool> m_exclusive{false};
  int m_depth = 0;   // nesting of the owner's holds, under m_owner
};

// Holds a store lock exclusively for a scope.
class c_VmsStoreHold {
 public:
  enum Adopt { kAdopt };
  explicit c_VmsStoreHold(c_VmsStoreLock& lock) : m_lock(lock) { m_lock.Lock(); }
  // Takes over a hold the caller has already taken.
  c_VmsStoreHold(c_VmsStoreLock& lock, Adopt) : m_lock(lock) {}
  ~c_VmsStoreHold() { m_lock.Unlock(); }
  c_VmsStoreHold(const c_VmsStoreHold&) = delete;
  c_VmsStoreHold& operator=(const c_VmsStoreHold&) = delete;

 private:
  c_VmsStoreLock& m_lock;
};
