/*
 * Moves bytes between the caller and a page-file mapping through one view that slides along it.
 * Create fixes the mapping's size and the window; Write and Read both end in Copy, which calls
 * MapViewAt when the position lies outside the current view. They share that view and no lock
 * guards it, so calls on one object must not overlap.
 */
#include "core/base/pmem_file.h"

#include <windows.h>

#include <cstring>

#include "core/base/debug_print.h"

namespace {
// step must not be 0; 65,537 with step 65,536 gives 131,072.
uint64_t RoundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

// The largest view: a tenth of a buffer of many gigabytes would not fit in
// the address space of the process, so views never exceed this.
constexpr uint64_t kMaxWindow = 32u << 20;
}  // namespace

c_PMemFile::c_PMemFile() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  // A view may only start at a multiple of this granularity, so window sizes are built from it.
  m_granularity = info.dwAllocationGranularity ? info.dwAllocationGranularity : 65536;
  m_window = m_granularity * 512;
}

c_PMemFile::~c_PMemFile() { Release(); }

void c_PMemFile::Release() {
  if (m_view) UnmapViewOfFile(m_view);
  if (m_mapping) CloseHandle(m_mapping);
  m_view = nullptr;
  m_mapping = nullptr;
  m_viewSize = m_viewStart = m_total = m_size = 0;
}

int c_PMemFile::Create(uint64_t size, int number) {
  // The former buffer goes before size is checked, so a failed call leaves the object empty.
  Release();
  if (size == 0) return -1;
  // Whole allocation units; the views are placed in steps of a tenth of
  // that (at least one unit, at most kMaxWindow) and end at the mapping's
  // end.
  const uint64_t total = RoundUp(size, m_granularity);
  // With 65,536-byte units, a size of 1,000,000 gives a total of 1,048,576; its tenth, 104,857,
  // rounds up to 131,072.
  const uint64_t tenth = RoundUp(total / 10, m_granularity);
  const uint64_t most = RoundUp(kMaxWindow, m_granularity);
  const uint64_t window = tenth == 0 ? m_granularity : tenth < most ? tenth : most;
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(total >> 32),
                                      static_cast<DWORD>(total), nullptr);
  if (!mapping) {
    DebugPrint("c_PMemFile::Create %d: no mapping of %llu bytes (error %lu)\n", number,
               static_cast<unsigned long long>(total), GetLastError());
    return -1;
  }
  m_mapping = mapping;
  m_window = window;
  m_total = total;
  m_size = size;
  return 0;
}

bool c_PMemFile::MapViewAt(uint64_t position) {
  if (m_view) UnmapViewOfFile(m_view);
  m_viewStart = position / m_window * m_window;
  // Copy asks only for positions below m_size, so left is above 0; the last view may be shorter.
  const uint64_t left = m_total - m_viewStart;
  m_viewSize = left < m_window ? left : m_window;
  m_view = static_cast<uint8_t*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, static_cast<DWORD>(m_viewStart >> 32),
                                               static_cast<DWORD>(m_viewStart), static_cast<SIZE_T>(m_viewSize)));
  if (m_view) return true;
  DebugPrint("c_PMemFile: no view at %llu (error %lu)\n", static_cast<unsigned long long>(m_viewStart),
             GetLastError());
  // m_view is null here, so the next Copy tries to map again.
  m_viewSize = m_viewStart = 0;
  return false;
}

int c_PMemFile::Copy(uint64_t position, uint64_t length, void* bytes, bool write) {
  // Testing position first keeps the subtraction from wrapping below zero.
  if (!m_mapping || position > m_size || length > m_size - position) return -1;
  uint8_t* at = static_cast<uint8_t*>(bytes);
  while (length > 0) {
    const bool inView = m_view && position >= m_viewStart && position < m_viewStart + m_viewSize;
    if (!inView && !MapViewAt(position)) return -1;
    const uint64_t offset = position - m_viewStart;
    const uint64_t room = m_viewSize - offset;
    // With a window of 131,072, 200 bytes at 131,000 go as 72 and then 128.
    const size_t piece = static_cast<size_t>(length < room ? length : room);
    if (write)
      std::memcpy(m_view + offset, at, piece);
    else
      std::memcpy(at, m_view + offset, piece);
    at += piece;
    position += piece;
    length -= piece;
  }
  return 0;
}

int c_PMemFile::Write(uint64_t position, uint64_t length, const void* source) {
  return Copy(position, length, const_cast<void*>(source), true);
}

int c_PMemFile::Read(uint64_t position, uint64_t length, void* destination) {
  return Copy(position, length, destination, false);
}
