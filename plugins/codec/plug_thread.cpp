/*
 * Runs work on one joinable thread per object, and wraps a lock and a condition, over the Windows
 * API or the standard library. Start first joins any earlier thread. Running stays true after the
 * work has ended, until Join clears the thread.
 */
#include "plugins/codec/plug_thread.h"

#include <utility>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>

namespace {
unsigned __stdcall RunWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return 0;
}
}  // namespace

bool PlugThread::Start(std::function<void()> work, unsigned stackBytes) {
  Join();
  // The thread receives only a raw pointer, so the object keeps the work on the heap until Join
  // has waited.
  m_work = std::make_unique<std::function<void()>>(std::move(work));
  // The flag makes stackBytes the reserved size; without it the value would be the initially
  // committed size.
  const uintptr_t handle = _beginthreadex(nullptr, stackBytes, RunWork, m_work.get(),
                                          stackBytes ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0, nullptr);
  if (!handle) {
    m_work.reset();
    return false;
  }
  m_handle = reinterpret_cast<void*>(handle);
  return true;
}

bool PlugThread::Running() const { return m_handle != nullptr; }

void PlugThread::Join() {
  if (!m_handle) return;
  WaitForSingleObject(m_handle, INFINITE);
  CloseHandle(m_handle);
  m_handle = nullptr;
  m_work.reset();
}

// The header holds both as void* fields, and the casts below rely on the equal size.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the slim lock and the condition variable are a pointer each");

void PlugLock::Lock() { AcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&m_lock)); }
void PlugLock::Unlock() { ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&m_lock)); }

void PlugCondition::Wait(PlugLock& lock) {
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&m_condition),
                            reinterpret_cast<PSRWLOCK>(&lock.m_lock), INFINITE, 0);
}
void PlugCondition::WakeAll() { WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&m_condition)); }

int PlugThread::Processors() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

#else
#include <system_error>

bool PlugThread::Start(std::function<void()> work, unsigned) {
  Join();
  try {
    // A failed start throws and leaves m_thread not joinable, so Running stays false.
    m_thread = std::thread(std::move(work));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool PlugThread::Running() const { return m_thread.joinable(); }

void PlugThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void PlugLock::Lock() { m_lock.lock(); }
void PlugLock::Unlock() { m_lock.unlock(); }

void PlugCondition::Wait(PlugLock& lock) {
  // The caller already holds the mutex, so it is adopted, not locked again; release() then keeps
  // the destructor from unlocking it.
  std::unique_lock<std::mutex> held(lock.m_lock, std::adopt_lock);
  m_condition.wait(held);
  held.release();
}
void PlugCondition::WakeAll() { m_condition.notify_all(); }

int PlugThread::Processors() {
  // The standard lets this return 0 when the count is unknown.
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}
#endif
