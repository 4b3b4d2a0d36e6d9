// Work memory of the bitmap code: a zero-filled block owned by one call, and
// the growable scratch rows that the bitmap objects keep for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/plat/plat.h"

// A zero-filled global block freed at the end of its scope; null when the
// request does not fit the address space or memory is refused.
class DibBuffer {
 public:
  DibBuffer() = default;
  explicit DibBuffer(uint64_t bytes) { Reset(bytes); }
  ~DibBuffer() { PlatGlobalFree(m_data); }
  DibBuffer(const DibBuffer&) = delete;
  DibBuffer& operator=(const DibBuffer&) = delete;

  // Replaces the block by a new zero-filled one; false when it is refused.
  bool Reset(uint64_t bytes) {
    PlatGlobalFree(m_data);
    m_data = static_cast<uint8_t*>(PlatGlobalAlloc(bytes));
    m_bytes = m_data ? bytes : 0;
    return m_data != nullptr;
  }
  uint8_t* get() const { return m_data; }
  uint64_t size() const { return m_bytes; }
  template <typename T>
  T* as() const { return reinterpret_cast<T*>(m_data); }
  explicit operator bool() const { return m_data != nullptr; }

 private:
  uint8_t* m_data = nullptr;
  uint64_t m_bytes = 0;
};

// A scratch row of a bitmap object: allocated once at its initial size and
// grown when an operation needs a longer row, so no row of any image the
// paged-image core can hold is ever too long for it. The rows belong to the
// user-interface thread, like the operations that use them.
class DibScratch {
 public:
  explicit DibScratch(uint64_t initialBytes) { m_block.Reset(initialBytes); }
  // At least the given number of bytes (plus 16 bytes of slack for readers of
  // the last pixel's neighbour), or null when memory is refused.
  uint8_t* Get(uint64_t bytes) {
    const uint64_t want = bytes + 16;
    if (!m_block || m_block.size() < want) {
      if (!m_block.Reset(want)) return nullptr;
    }
    return m_block.get();
  }

 private:
  DibBuffer m_block;
};
