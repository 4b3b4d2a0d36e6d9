// The swap-file threads of the paged images, which work beside row sweeps.
// A sweep that writes its way into the next row of tiles hands the row it
// left here, and a thread writes that row's dirty tiles to the swap file,
// so that the page cache later finds clean tiles to give up instead of
// writing them on the sweep's thread; a tile whose write fails, or that
// changes while it is written, stays dirty and is written again when it
// leaves the cache. A sweep of wide rows waits here while more than a few
// of the rows it left are still to be written, so that it never runs far
// ahead of the disk. A sweep that reads its way into the next row of tiles
// hands the rows after it here, and the threads read those rows' paged-out
// tiles in, so that the sweep finds them in memory when it gets there. Two
// threads serve the requests, so that two rows are moved at once: a single
// thread reads the swap file no faster than the sweep copies the rows.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class c_VmsStore;

class c_VmsIoThread {
 public:
  enum class Kind { kWriteBehind, kReadAhead };

  c_VmsIoThread() = default;
  // Ends the thread after the request it is working on; the requests still
  // waiting are dropped (their tiles simply stay dirty, or paged out).
  ~c_VmsIoThread();
  c_VmsIoThread(const c_VmsIoThread&) = delete;
  c_VmsIoThread& operator=(const c_VmsIoThread&) = delete;

  static constexpr int kThreads = 2;

  // Asks for the tiles of one row of tiles of the store, those of tile
  // columns firstTile..lastTile, to be written behind or read ahead. The
  // threads start on the first request; false when none can.
  bool Post(c_VmsStore* store, Kind kind, int tileRow, int firstTile, int lastTile);
  // Returns once at most `most` rows of the store wait to be written behind
  // or are being written. The caller holds no store lock: the threads take
  // the store's to claim a row's tiles.
  void AwaitBehind(const c_VmsStore* store, int most);
  // Drops the store's waiting requests and returns once no thread works on
  // the store any more. A store calls this before it goes, without its lock.
  void Forget(c_VmsStore* store);
  // Returns once every request posted so far has been handled.
  void Drain();

 private:
  struct Request {
    c_VmsStore* store;
    Kind kind;
    int tileRow;
    int firstTile, lastTile;
    bool Same(const Request& o) const {
      return store == o.store && kind == o.kind && tileRow == o.tileRow && firstTile == o.firstTile &&
             lastTile == o.lastTile;
    }
  };
  void Run(int index);
  // Whether a thread handles a request of the store (of any store for null),
  // under the mutex.
  bool Works(const c_VmsStore* store) const;
  // Rows of the store waiting to be written behind or being written, under
  // the mutex.
  int Behind(const c_VmsStore* store) const;

  std::mutex m_mutex;
  std::condition_variable m_wake;  // a request came, or the threads are to end
  std::condition_variable m_done;  // a request has been handled, or dropped
  std::deque<Request> m_queue;
  c_VmsStore* m_current[kThreads] = {};  // the store of the request each thread handles
  Kind m_currentKind[kThreads] = {};     // and its kind
  bool m_stop = false;
  bool m_started = false;
  std::thread m_threads[kThreads];
};
