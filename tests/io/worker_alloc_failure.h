// An allocation failure on the plug-ins' worker threads (native build
// only): while an object of this class lives, every allocation through
// operator new of at least minBytes on a thread other than the one that
// started the test program throws std::bad_alloc. The plug-ins are shared
// objects there, whose operator new is the test program's.
#pragma once

#include <cstddef>

class WorkerAllocFailure {
 public:
  explicit WorkerAllocFailure(size_t minBytes);
  ~WorkerAllocFailure();
  WorkerAllocFailure(const WorkerAllocFailure&) = delete;
  WorkerAllocFailure& operator=(const WorkerAllocFailure&) = delete;
  // How many allocations failed so far.
  static int Failures();
};
