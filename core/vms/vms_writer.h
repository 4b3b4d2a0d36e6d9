// The write-behind thread of the paged images: a row sweep that has moved on
// to the next row of tiles hands the row it left here, and the thread writes
// that row's dirty tiles to the swap file, so that the page cache later finds
// clean tiles to give up instead of writing them on the sweep's thread. A
// tile whose write fails, or that changes while it is written, stays dirty
// and is written again when it leaves the cache.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class c_VmsStore;

class c_VmsWriter {
 public:
  c_VmsWriter() = default;
  // Ends the thread after the request it is working on; the requests still
  // waiting are dropped (their tiles simply stay dirty).
  ~c_VmsWriter();
  c_VmsWriter(const c_VmsWriter&) = delete;
  c_VmsWriter& operator=(const c_VmsWriter&) = delete;

  // Asks for the dirty tiles of one row of tiles of the store to be written.
  // The thread starts on the first request; false when it cannot.
  bool Post(c_VmsStore* store, int tileRow);
  // Drops the store's waiting requests and returns once the thread no longer
  // works on the store. A store calls this before it goes, without its lock.
  void Forget(c_VmsStore* store);
  // Returns once every request posted so far has been handled.
  void Drain();

 private:
  struct Request {
    c_VmsStore* store;
    int tileRow;
  };
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_wake;  // a request came, or the thread is to end
  std::condition_variable m_done;  // a request has been handled
  std::deque<Request> m_queue;
  c_VmsStore* m_current = nullptr;  // the store of the request being handled
  bool m_stop = false;
  bool m_started = false;
  std::thread m_thread;
};
