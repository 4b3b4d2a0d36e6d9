// Every test program writes its output unbuffered. Its output goes to a
// pipe, which the C runtime buffers in full: a program stopped at its
// time limit would otherwise lose the failures it had printed so far.
#include <cstdio>

namespace {

struct UnbufferedOutput {
  UnbufferedOutput() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
} g_unbuffered;

}  // namespace
