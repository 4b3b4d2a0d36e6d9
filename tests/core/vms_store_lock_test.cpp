// The store lock: readers share it, a writer has it alone (again and again
// on its own thread), and a try never waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/vms/vms_store_lock.h"

// Each test drives one lock from several threads. LockShared hands back a ticket that goes to
// UnlockShared, while Lock and TryLock take the exclusive side and need one Unlock for each hold.
// The first two tests pause before they check that a blocked thread has got no further; the last
// counts torn reads under load.
TEST(VmsStoreLock, ReadersShareAndAWriterWaitsForThem) {
  c_VmsStoreLock lock;
  const int mine = lock.LockShared();
  ASSERT_GE(mine, 0);
  std::atomic<bool> otherRead{false}, tried{false}, wrote{false};
  std::thread reader([&] {
    const int ticket = lock.LockShared();
    otherRead = ticket >= 0;
    lock.UnlockShared(ticket);
  });
  reader.join();
  EXPECT_TRUE(otherRead.load()) << "a second reader gets in at once";
  std::thread writer([&] {
    tried = lock.TryLock();
    if (tried) lock.Unlock();
    lock.Lock();
    wrote = true;
    lock.Unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(tried.load()) << "no try while a reader holds it";
  EXPECT_FALSE(wrote.load()) << "the writer waits for the reader";
  lock.UnlockShared(mine);
  writer.join();
  EXPECT_TRUE(wrote.load());
}

TEST(VmsStoreLock, TheWriterReentersAndReadsUnderItsOwnHold) {
  c_VmsStoreLock lock;
  lock.Lock();
  EXPECT_TRUE(lock.TryLock());
  lock.Lock();
  EXPECT_EQ(lock.LockShared(), -1) << "the writer's own read takes nothing";
  std::atomic<bool> read{false};
  std::thread reader([&] {
    const int ticket = lock.LockShared();
    read = true;
    lock.UnlockShared(ticket);
  });
  // Lock, TryLock and Lock made three holds, so these two releases must not let the reader in yet.
  lock.Unlock();
  lock.Unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(read.load()) << "one hold is left";
  lock.Unlock();
  reader.join();
  EXPECT_TRUE(read.load());
}

TEST(VmsStoreLock, ReadersNeverSeeAWriteHalfDone) {
  c_VmsStoreLock lock;
  int a = 0, b = 0;  // a writer keeps them equal
  std::atomic<int> torn{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      while (!stop.load()) {
        const int ticket = lock.LockShared();
        if (a != b) ++torn;
        lock.UnlockShared(ticket);
      }
    });
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        lock.Lock();
        ++a;
        // Yielding between the two increments widens the gap in which a reader that got in would
        // see a and b differ.
        std::this_thread::yield();
        ++b;
        lock.Unlock();
      }
    });
  // The writers, at indexes 3 and 4, end by themselves; the readers loop until stop is set, so
  // joining them first would hang.
  for (size_t t = 3; t < threads.size(); ++t) threads[t].join();
  stop = true;
  for (size_t t = 0; t < 3; ++t) threads[t].join();
  EXPECT_EQ(torn.load(), 0);
  // Two writers of 20000 rounds each: a smaller sum would mean that two writers overlapped and
  // lost an increment.
  EXPECT_EQ(a, 40000);
  EXPECT_EQ(b, 40000);
}
