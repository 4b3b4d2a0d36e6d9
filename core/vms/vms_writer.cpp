/*
 * Runs a queue of row requests on one background thread. Post adds a request and wakes Run, which
 * takes them in order and calls the store's WriteBehindRow with the mutex released. The mutex
 * guards the queue, both flags and m_current, through which Forget and Drain learn what is still
 * being written.
 */
#include "core/vms/vms_writer.h"

#include "core/vms/vms_store.h"

c_VmsWriter::~c_VmsWriter() {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  // The lock is gone by now: Run needs the mutex to see m_stop and return, so joining with it held
  // would deadlock.
  if (m_thread.joinable()) m_thread.join();
}

bool c_VmsWriter::Post(c_VmsStore* store, int tileRow) {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_stop) return false;
  if (!m_started) {
    try {
      m_thread = std::thread([this] { Run(); });
    } catch (...) {
      return false;  // no thread: the tiles are written when they leave the cache
    }
    m_started = true;
  }
  // A row asked for again before the thread came to it is written once.
  for (const Request& r : m_queue)
    if (r.store == store && r.tileRow == tileRow) return true;
  m_queue.push_back(Request{store, tileRow});
  m_wake.notify_one();
  return true;
}

void c_VmsWriter::Forget(c_VmsStore* store) {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (auto it = m_queue.begin(); it != m_queue.end();) it = it->store == store ? m_queue.erase(it) : it + 1;
  m_done.wait(hold, [&] { return m_current != store; });
}

void c_VmsWriter::Drain() {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_done.wait(hold, [&] { return m_queue.empty() && !m_current; });
}

void c_VmsWriter::Run() {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (;;) {
    m_wake.wait(hold, [&] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    const Request r = m_queue.front();
    m_queue.pop_front();
    // Set before the unlock, since the request has already left the queue and Forget could
    // otherwise return while its store is being written.
    m_current = r.store;
    hold.unlock();
    r.store->WriteBehindRow(r.tileRow);
    hold.lock();
    m_current = nullptr;
    m_done.notify_all();
  }
}
