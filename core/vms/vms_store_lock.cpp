#include "core/vms/vms_store_lock.h"

#include <cstdint>
#include <thread>

// Readers announce themselves before they look for a writer, and a writer
// shows itself before it looks for readers: with sequentially consistent
// atomics at least one of the two sees the other, so a reader never reads
// while a writer works.

int c_VmsStoreLock::SlotOfThisThread() {
  // Threads run on stacks of a megabyte or more apart, so the megabyte of a
  // local variable tells threads apart without thread-local storage, which
  // costs a call on some systems. Two threads on one slot only share its
  // counter.
  const int local = 0;
  return static_cast<int>((reinterpret_cast<uintptr_t>(&local) >> 20) % kReaderSlots);
}

bool c_VmsStoreLock::AnyReader() const {
  for (const ReaderSlot& s : m_readers)
    if (s.count.load() != 0) return true;
  return false;
}

void c_VmsStoreLock::Lock() {
  m_owner.Enter();
  if (m_depth++ == 0) {
    m_exclusive.store(true);
    // Readers hold the lock for one row read at most.
    while (AnyReader()) std::this_thread::yield();
  }
}

void c_VmsStoreLock::Unlock() {
  if (--m_depth == 0) m_exclusive.store(false);
  m_owner.Leave();
}

bool c_VmsStoreLock::TryLock() {
  if (!m_owner.TryEnter()) return false;
  if (m_depth == 0) {
    m_exclusive.store(true);
    if (AnyReader()) {
      m_exclusive.store(false);
      m_owner.Leave();
      return false;
    }
  }
  ++m_depth;
  return true;
}

int c_VmsStoreLock::LockShared() {
  const int slot = SlotOfThisThread();
  std::atomic<int32_t>& count = m_readers[slot].count;
  for (;;) {
    count.fetch_add(1);
    if (!m_exclusive.load()) return slot;
    count.fetch_sub(1);
    // A writer holds the lock or is about to. When that is this thread, its
    // hold covers the read.
    if (m_owner.TryEnter()) {
      const bool mine = m_depth > 0;
      m_owner.Leave();
      if (mine) return -1;
      continue;  // the writer has just left
    }
    m_owner.Enter();  // waits until the writer leaves
    m_owner.Leave();
  }
}

void c_VmsStoreLock::UnlockShared(int ticket) { m_readers[ticket].count.fetch_sub(1); }

bool c_VmsStoreLock::HeldHere() {
  // Another thread's hold makes the try fail; this thread's own succeeds
  // again, and its depth tells.
  if (!m_owner.TryEnter()) return false;
  const bool mine = m_depth > 0;
  m_owner.Leave();
  return mine;
}
