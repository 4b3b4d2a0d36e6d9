#include "plugins/filter/kernel/filter_workers.h"

#include <algorithm>
#include <system_error>

FilterWorkers::FilterWorkers(int threads) {
  if (threads <= 0) threads = std::min(8, static_cast<int>(std::thread::hardware_concurrency()));
  // A thread that cannot be had leaves the work to fewer.
  try {
    for (int i = 1; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
}

FilterWorkers::~FilterWorkers() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_workers) t.join();
}

// Takes parts of the current job until none is left; called with the lock
// not held.
void FilterWorkers::TakeParts() {
  for (;;) {
    int32_t k;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_next >= m_count) return;
      k = m_next++;
    }
    m_part(k);
  }
}

void FilterWorkers::Work() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(m_lock);
      m_wake.wait(hold, [&] { return m_stop || m_job != seen; });
      if (m_stop) return;
      seen = m_job;
      ++m_running;
    }
    TakeParts();
    {
      std::lock_guard<std::mutex> hold(m_lock);
      --m_running;
    }
    m_done.notify_all();
  }
}

void FilterWorkers::Start(int32_t count, std::function<void(int32_t)> part) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_part = std::move(part);
    m_count = count;
    m_next = 0;
    ++m_job;
  }
  if (!m_workers.empty() && count > 1) m_wake.notify_all();
}

void FilterWorkers::Wait() {
  TakeParts();
  // Every part is taken; wait for the workers still in theirs.
  std::unique_lock<std::mutex> hold(m_lock);
  m_done.wait(hold, [&] { return m_running == 0; });
}
