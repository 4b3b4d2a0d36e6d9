/*
 * Replaces the program's global new and delete with versions built on malloc and free, where one
 * shared function decides whether a request fails. A live WorkerAllocFailure sets the size limit
 * and its destructor clears it. Limit and count are atomics because worker threads read them while
 * another thread sets them.
 */
#include "tests/io/worker_alloc_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {
std::atomic<size_t> g_minBytes{0};  // 0: nothing fails
// Never reset, so the count runs on from one object to the next.
std::atomic<int> g_failures{0};
// The thread that starts the program makes this first.
const std::thread::id g_mainThread = std::this_thread::get_id();

void* Allocate(size_t bytes) {
  const size_t min = g_minBytes.load();
  if (min && bytes >= min && std::this_thread::get_id() != g_mainThread) {
    ++g_failures;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like a failure, so zero bytes become one.
  if (void* block = std::malloc(bytes ? bytes : 1)) return block;
  throw std::bad_alloc();
}
}  // namespace

WorkerAllocFailure::WorkerAllocFailure(size_t minBytes) { g_minBytes = minBytes; }
WorkerAllocFailure::~WorkerAllocFailure() { g_minBytes = 0; }
int WorkerAllocFailure::Failures() { return g_failures.load(); }

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
// Blocks come from malloc, so each form of delete must hand them to free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
