/*
 * Sums the busy blocks of up to 64 process heaps, each locked during its walk; a heap that cannot
 * be locked is left out.
 */
#include "tests/rig/heap_bytes.h"

#include <windows.h>

uint64_t HeapBytesInUse() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  uint64_t bytes = 0;
  for (DWORD h = 0; h < count && h < 64; ++h) {
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[h], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    HeapUnlock(heaps[h]);
  }
  return bytes;
}
