/*
 * Serves a first-in, first-out queue of tile-row requests on threads started by the first Post.
 * Run takes a request, calls the store with the mutex released, then signals m_done, on which
 * AwaitBehind, Forget and Drain wait. One mutex guards the queue, the flags and the record of
 * which store each thread is busy with.
 */
#include "core/vms/vms_io_thread.h"

#include "core/vms/vms_store.h"

c_VmsIoThread::~c_VmsIoThread() {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  m_done.notify_all();
  // Joined with the mutex released, since a thread must take it again to see m_stop.
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
}

bool c_VmsIoThread::Post(c_VmsStore* store, Kind kind, int tileRow, int firstTile, int lastTile) {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_stop) return false;
  if (!m_started) {
    m_started = true;
    for (int k = 0; k < kThreads; ++k) {
      try {
        m_threads[k] = std::thread([this, k] { Run(k); });
      } catch (...) {
        break;  // the threads that started serve the requests
      }
    }
  }
  // Threads start in index order up to the first failure, so an empty slot 0 means none runs;
  // later calls don't retry.
  if (!m_threads[0].joinable()) return false;  // no thread: the cache moves the tiles
  // A row asked for again before a thread came to it is handled once.
  const Request request{store, kind, tileRow, firstTile, lastTile};
  for (const Request& r : m_queue)
    if (r.Same(request)) return true;
  m_queue.push_back(request);
  m_wake.notify_one();
  return true;
}

bool c_VmsIoThread::Works(const c_VmsStore* store) const {
  for (const c_VmsStore* s : m_current)
    if (s && (s == store || !store)) return true;
  return false;
}

int c_VmsIoThread::Behind(const c_VmsStore* store) const {
  int rows = 0;
  // One row being written plus two queued gives 3, so AwaitBehind with most = 2 keeps waiting.
  for (int k = 0; k < kThreads; ++k)
    if (m_current[k] == store && m_currentKind[k] == Kind::kWriteBehind) ++rows;
  for (const Request& r : m_queue)
    if (r.store == store && r.kind == Kind::kWriteBehind) ++rows;
  return rows;
}

void c_VmsIoThread::AwaitBehind(const c_VmsStore* store, int most) {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_done.wait(hold, [&] { return m_stop || Behind(store) <= most; });
}

void c_VmsIoThread::Forget(c_VmsStore* store) {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (auto it = m_queue.begin(); it != m_queue.end();) it = it->store == store ? m_queue.erase(it) : it + 1;
  m_done.notify_all();  // a sweep waiting for the dropped rows goes on
  m_done.wait(hold, [&] { return !Works(store); });
}

void c_VmsIoThread::Drain() {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_done.wait(hold, [&] { return m_queue.empty() && !Works(nullptr); });
}

void c_VmsIoThread::Run(int index) {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (;;) {
    m_wake.wait(hold, [&] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    const Request r = m_queue.front();
    m_queue.pop_front();
    // Set before the mutex is released: a request is either queued or current, so Forget and Drain
    // cannot miss it.
    m_current[index] = r.store;
    m_currentKind[index] = r.kind;
    hold.unlock();
    if (r.kind == Kind::kWriteBehind)
      r.store->WriteBehindRow(r.tileRow);
    else
      r.store->ReadAheadRow(r.tileRow, r.firstTile, r.lastTile);
    hold.lock();
    m_current[index] = nullptr;
    m_done.notify_all();
  }
}
