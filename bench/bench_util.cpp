/*
 * Asks the system for the process's peak resident memory and scales it to megabytes.
 */
#include "bench/bench_util.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

double PeakWorkingSetMb() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
  return counters.PeakWorkingSetSize / 1048576.0;
}
#else
#include <sys/resource.h>

double PeakWorkingSetMb() {
  struct rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  // Linux counts ru_maxrss in kilobytes: 2048 becomes 2.
  return usage.ru_maxrss / 1024.0;
}
#endif
