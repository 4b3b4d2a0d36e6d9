// Parts of the platform layer that are the same on every system.
#include "core/plat/plat.h"

#include <atomic>

void PlatDebugWriteSystem(const char* text);  // plat_win32.cpp / plat_posix.cpp

namespace {
std::atomic<PlatDebugSink> g_debugSink{nullptr};
}

void PlatDebugWrite(const char* text) {
  if (!text) return;
  PlatDebugSink sink = g_debugSink.load(std::memory_order_acquire);
  if (sink)
    sink(text);
  else
    PlatDebugWriteSystem(text);
}

PlatDebugSink PlatSetDebugSink(PlatDebugSink sink) {
  return g_debugSink.exchange(sink, std::memory_order_acq_rel);
}
