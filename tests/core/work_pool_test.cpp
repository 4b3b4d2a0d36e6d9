// The worker threads: every part of a job runs once, jobs inside jobs and
// jobs of two threads at once finish, and a limit of one runs everything on
// the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/base/work_pool.h"

namespace {
// Gives the default back after a test that limits the threads.
struct LimitGuard {
  ~LimitGuard() { WorkPoolSetLimit(0); }
};
}  // namespace

TEST(WorkPool, EveryPartRunsOnceOnAtMostEightThreads) {
  EXPECT_GE(WorkPoolThreads(), 1);
  EXPECT_LE(WorkPoolThreads(), kWorkPoolMax);
  for (int count : {1, 2, 7, 1000}) {
    std::vector<std::atomic<int>> runs(count);
    std::mutex m;
    std::set<std::thread::id> threads;
    WorkPoolRun(count, [&](int k) {
      ++runs[k];
      std::lock_guard<std::mutex> hold(m);
      threads.insert(std::this_thread::get_id());
    });
    for (int k = 0; k < count; ++k) ASSERT_EQ(runs[k].load(), 1) << count << " " << k;
    EXPECT_LE(static_cast<int>(threads.size()), WorkPoolThreads());
  }
  WorkPoolRun(0, [](int) { ADD_FAILURE() << "no parts, no calls"; });
}

TEST(WorkPool, JobsInsideJobsAndJobsOfTwoThreadsFinish) {
  std::atomic<int> inner{0};
  WorkPoolRun(8, [&](int) { WorkPoolRun(5, [&](int) { ++inner; }); });
  EXPECT_EQ(inner.load(), 40);
  std::atomic<int> parts{0};
  auto job = [&] {
    for (int round = 0; round < 50; ++round) WorkPoolRun(16, [&](int) { ++parts; });
  };
  std::thread a(job), b(job);
  a.join();
  b.join();
  EXPECT_EQ(parts.load(), 2 * 50 * 16);
}

TEST(WorkPool, ALimitOfOneRunsEveryPartOnTheCaller) {
  LimitGuard guard;
  WorkPoolSetLimit(1);
  EXPECT_EQ(WorkPoolThreads(), 1);
  const std::thread::id caller = std::this_thread::get_id();
  int others = 0;
  WorkPoolRun(100, [&](int) { others += std::this_thread::get_id() != caller; });
  EXPECT_EQ(others, 0);
  WorkPoolSetLimit(0);
  EXPECT_GE(WorkPoolThreads(), 1);
}
