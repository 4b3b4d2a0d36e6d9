#include "core/base/work_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Set on a thread while it works on the parts of a job, so that a job
// started from a part runs inline instead of waiting for itself.
thread_local bool t_inJob = false;

class Pool {
 public:
  // The workers live for the whole run and end with the process: a pool
  // taken down at exit would have to wait for threads that the exit may
  // already have stopped.
  static Pool& Get() {
    static Pool* pool = new Pool();
    return *pool;
  }

  int Threads() const {
    const int limit = m_limit.load();
    const int threads = limit > 0 ? std::min(limit, m_processors) : m_processors;
    return std::max(1, threads);
  }

  void SetLimit(int threads) { m_limit.store(std::max(0, threads)); }

  void Run(int count, const std::function<void(int)>& part) {
    if (count <= 0) return;
    const int threads = std::min(Threads(), count);
    bool expected = false;
    if (threads == 1 || t_inJob || !m_busy.compare_exchange_strong(expected, true)) {
      for (int k = 0; k < count; ++k) part(k);
      return;
    }
    const int helpers = std::min(threads - 1, StartWorkers(threads - 1));
    {
      std::lock_guard<std::mutex> hold(m_mutex);
      m_part = &part;
      m_count = count;
      m_next.store(0);
      m_finished.store(0);
      m_helpers = helpers;
      m_open = true;
      ++m_generation;
    }
    m_wake.notify_all();
    TakeParts();
    {
      // Once every part has ended the job closes: a worker that wakes only
      // now stays out of it, and the caller waits only for the workers that
      // took part, not for the late ones.
      std::unique_lock<std::mutex> hold(m_mutex);
      m_done.wait(hold, [this] { return m_finished.load() == m_count; });
      m_open = false;
      m_done.wait(hold, [this] { return m_active == 0; });
      m_part = nullptr;
    }
    m_busy.store(false);
  }

 private:
  Pool() {
    const unsigned processors = std::thread::hardware_concurrency();
    m_processors = std::max(1, std::min(kWorkPoolMax, static_cast<int>(processors)));
  }

  // Makes sure `wanted` workers exist; how many do.
  int StartWorkers(int wanted) {
    while (static_cast<int>(m_threads.size()) < wanted) {
      const int index = static_cast<int>(m_threads.size());
      try {
        m_threads.emplace_back([this, index] { Work(index); });
      } catch (...) {
        break;  // fewer threads: the parts still all run
      }
    }
    return static_cast<int>(m_threads.size());
  }

  void TakeParts() {
    t_inJob = true;
    for (int k; (k = m_next.fetch_add(1)) < m_count;) {
      (*m_part)(k);
      if (m_finished.fetch_add(1) + 1 == m_count) {
        // The caller may be about to wait: the lock orders this notice
        // after its look at the count.
        { std::lock_guard<std::mutex> hold(m_mutex); }
        m_done.notify_all();
      }
    }
    t_inJob = false;
  }

  void Work(int index) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
      m_wake.wait(hold, [&] { return m_generation != seen; });
      seen = m_generation;
      // A job that wants fewer threads, or that has ended meanwhile.
      if (index >= m_helpers || !m_open) continue;
      ++m_active;
      hold.unlock();
      TakeParts();
      hold.lock();
      if (--m_active == 0) m_done.notify_all();
    }
  }

  int m_processors = 1;
  std::atomic<int> m_limit{0};
  std::atomic<bool> m_busy{false};
  std::mutex m_mutex;  // guards the job's fields
  std::condition_variable m_wake, m_done;
  std::vector<std::thread> m_threads;
  const std::function<void(int)>* m_part = nullptr;
  int m_count = 0;
  std::atomic<int> m_next{0};
  std::atomic<int> m_finished{0};  // parts that have ended
  int m_helpers = 0;
  bool m_open = false;  // workers may still join the job
  int m_active = 0;     // workers taking parts of the job
  uint64_t m_generation = 0;
};

}  // namespace

int WorkPoolThreads() { return Pool::Get().Threads(); }

void WorkPoolSetLimit(int threads) { Pool::Get().SetLimit(threads); }

void WorkPoolRun(int count, const std::function<void(int)>& part) { Pool::Get().Run(count, part); }
