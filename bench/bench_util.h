// Small helpers shared by the benchmarks.
#pragma once

#include <chrono>
#include <cstdio>

class Stopwatch {
 public:
  Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::chrono::steady_clock::time_point m_start;
};

// Prints one figure as name=value.
inline void Report(const char* name, double value) {
  std::printf("%s=%.3f\n", name, value);
  std::fflush(stdout);
}

// The largest working set of the process so far, in megabytes.
double PeakWorkingSetMb();
