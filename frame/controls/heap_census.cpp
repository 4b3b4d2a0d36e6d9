/*
 * Counts the blocks in use on the process's heaps by size and logs the sizes that hold the most
 * bytes. HeapCensusLog clears the static table, walks each heap under its lock while Count files
 * the blocks, then sorts the table in place and prints its head. The table is shared by all calls,
 * so two must not run at once.
 */
#include "frame/controls/heap_census.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/controls/test_hook.h"

namespace {

struct SizeCount {
  uint32_t size;
  uint32_t count;
  uint32_t firstWord;
};

// A table by size that needs no memory of the heaps it counts: a heap
// must not change while it is walked.
constexpr int kSizes = 8192;
SizeCount g_sizes[kSizes];

// Linear probing from a hashed slot; a count of 0 marks a free one. Sizes 1 and 8193 both start at
// slot 6577, so the later one moves on to the next. Once the table is full, a new size goes
// unlisted but still enters the totals.
void Count(uint32_t size, uint32_t firstWord) {
  for (uint32_t probe = 0, i = size * 2654435761u % kSizes; probe < kSizes; ++probe, i = (i + 1) % kSizes) {
    if (g_sizes[i].count == 0) g_sizes[i].size = size;
    if (g_sizes[i].size != size) continue;
    ++g_sizes[i].count;
    g_sizes[i].firstWord = firstWord;
    return;
  }
}

}  // namespace

void HeapCensusLog() {
  if (!TestHookOn()) return;
  std::memset(g_sizes, 0, sizeof(g_sizes));
  HANDLE heaps[64];
  const DWORD heapCount = std::min<DWORD>(GetProcessHeaps(64, heaps), 64);
  uint64_t blocks = 0, bytes = 0;
  for (DWORD h = 0; h < heapCount; ++h) {
    // The lock keeps other threads from changing the heap during the walk.
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[h], &entry)) {
      if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
      uint32_t word = 0;
      if (entry.cbData >= sizeof(word)) std::memcpy(&word, entry.lpData, sizeof(word));
      Count(entry.cbData, word);
      ++blocks;
      bytes += entry.cbData;
    }
    HeapUnlock(heaps[h]);
  }
  // Sorting destroys the hash order, so no Count may follow until the table is cleared. The
  // products are 64-bit because size times count can pass 32 bits.
  std::sort(g_sizes, g_sizes + kSizes, [](const SizeCount& a, const SizeCount& b) {
    return static_cast<uint64_t>(a.size) * a.count > static_cast<uint64_t>(b.size) * b.count;
  });
  char line[480];
  int at = std::snprintf(line, sizeof(line), "heap %llu blocks %llu bytes:", static_cast<unsigned long long>(blocks),
                         static_cast<unsigned long long>(bytes));
  for (int i = 0; i < 12 && g_sizes[i].count && at > 0 && at < static_cast<int>(sizeof(line)) - 40; ++i)
    at += std::snprintf(line + at, sizeof(line) - at, " %lu*%lu[%08lx]", static_cast<unsigned long>(g_sizes[i].size),
                        static_cast<unsigned long>(g_sizes[i].count), static_cast<unsigned long>(g_sizes[i].firstWord));
  TestHookLog("%s", line);
}
