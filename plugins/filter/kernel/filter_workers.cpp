#include "plugins/filter/kernel/filter_workers.h"

#include <algorithm>

FilterWorkers::FilterWorkers(int threads) {
  if (threads <= 0) threads = std::min(8, PlugThread::Processors());
  // A thread that cannot be had leaves the work to fewer.
  for (int i = 1; i < threads; ++i) {
    auto worker = std::make_unique<PlugThread>();
    if (!worker->Start([this] { Work(); })) break;
    m_workers.push_back(std::move(worker));
  }
}

FilterWorkers::~FilterWorkers() {
  {
    PlugHold hold(m_lock);
    m_stop = true;
  }
  m_wake.WakeAll();
  for (auto& t : m_workers) t->Join();
}

// Takes parts of the current job until none is left; called with the lock
// not held.
void FilterWorkers::TakeParts() {
  for (;;) {
    int32_t k;
    {
      PlugHold hold(m_lock);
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
      PlugHold hold(m_lock);
      while (!m_stop && m_job == seen) m_wake.Wait(m_lock);
      if (m_stop) return;
      seen = m_job;
      ++m_running;
    }
    TakeParts();
    {
      PlugHold hold(m_lock);
      --m_running;
    }
    m_done.WakeAll();
  }
}

void FilterWorkers::Start(int32_t count, std::function<void(int32_t)> part) {
  {
    PlugHold hold(m_lock);
    m_part = std::move(part);
    m_count = count;
    m_next = 0;
    ++m_job;
  }
  if (!m_workers.empty() && count > 1) m_wake.WakeAll();
}

void FilterWorkers::Wait() {
  TakeParts();
  // Every part is taken; wait for the workers still in theirs.
  PlugHold hold(m_lock);
  while (m_running != 0) m_done.Wait(m_lock);
}
