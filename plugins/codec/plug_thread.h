// Threads of a plug-in DLL: a thread started with its work and joined by its
// owner, and a lock with conditions to wait on under it. On Windows they are
// a plain thread of the C runtime and the system's slim lock and condition
// variable: the DLLs keep the threads library's thread part out
// (codec/plug_threads.cpp), because that part takes a TLS index that it
// never gives back when the DLL is freed, and std::thread and
// std::condition_variable bring it in. Natively they are the standard ones.
#pragma once

#include <functional>
#include <memory>
#if !defined(_WIN32)
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

class PlugThread {
 public:
  PlugThread() = default;
  ~PlugThread() { Join(); }
  PlugThread(const PlugThread&) = delete;
  PlugThread& operator=(const PlugThread&) = delete;

  // Starts work on a thread of its own; false (and nothing started) when no
  // thread can be had. stackBytes reserves the thread's stack on Windows (0:
  // the program's default); the native threads keep the standard size.
  bool Start(std::function<void()> work, unsigned stackBytes = 0);
  bool Running() const;
  // Waits for the work to end; nothing when none was started.
  void Join();

  // The processors of the machine, at least 1.
  static int Processors();

 private:
#if defined(_WIN32)
  void* m_handle = nullptr;
#else
  std::thread m_thread;
#endif
  std::unique_ptr<std::function<void()>> m_work;
};

class PlugLock {
 public:
  PlugLock() = default;
  PlugLock(const PlugLock&) = delete;
  PlugLock& operator=(const PlugLock&) = delete;
  void Lock();
  void Unlock();

 private:
  friend class PlugCondition;
#if defined(_WIN32)
  void* m_lock = nullptr;  // an SRWLOCK, which starts as zero
#else
  std::mutex m_lock;
#endif
};

// Holds a lock for a scope.
class PlugHold {
 public:
  explicit PlugHold(PlugLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~PlugHold() { m_lock.Unlock(); }
  PlugHold(const PlugHold&) = delete;
  PlugHold& operator=(const PlugHold&) = delete;

 private:
  PlugLock& m_lock;
};

class PlugCondition {
 public:
  PlugCondition() = default;
  PlugCondition(const PlugCondition&) = delete;
  PlugCondition& operator=(const PlugCondition&) = delete;
  // With the lock held: lets it go, waits for a wake (or a spurious one) and
  // takes it again.
  void Wait(PlugLock& lock);
  void WakeAll();

 private:
#if defined(_WIN32)
  void* m_condition = nullptr;  // a CONDITION_VARIABLE, which starts as zero
#else
  std::condition_variable m_condition;
#endif
};
