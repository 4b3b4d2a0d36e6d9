// Threads of one kernel run: parts of a job that do not depend on each other
// (rows of a batch) run on the workers, and on the calling thread once it
// waits for them, so that the caller can do other work between the start
// of a job and its end. The workers start with the object and end with it,
// so none outlives the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plugins/codec/plug_thread.h"

class FilterWorkers {
 public:
  // threads in all, the caller included; 0 for as many as the machine has
  // processors, at most eight.
  explicit FilterWorkers(int threads = 0);
  ~FilterWorkers();
  FilterWorkers(const FilterWorkers&) = delete;
  FilterWorkers& operator=(const FilterWorkers&) = delete;

  int Threads() const { return static_cast<int>(m_workers.size()) + 1; }
  // Starts part(k) for k = 0 .. count - 1 (after the job before has ended).
  void Start(int32_t count, std::function<void(int32_t)> part);
  // Takes parts of the job itself until all are taken, then returns when
  // every one has ended.
  void Wait();

 private:
  void Work();
  void TakeParts();

  std::vector<std::unique_ptr<PlugThread>> m_workers;
  PlugLock m_lock;
  PlugCondition m_wake, m_done;
  std::function<void(int32_t)> m_part;
  int32_t m_count = 0, m_next = 0, m_running = 0;
  uint64_t m_job = 0;
  bool m_stop = false;
};
