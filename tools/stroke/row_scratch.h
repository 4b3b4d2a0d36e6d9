// A work row of one call: on the stack up to a few thousand bytes, on the
// heap beyond, so that a blend of a small dab allocates nothing and a row
// of the widest canvas still fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <size_t kInline>
class RowScratch {
 public:
  explicit RowScratch(size_t bytes) {
    if (bytes > kInline) m_heap.resize(bytes);
    m_data = bytes > kInline ? m_heap.data() : m_inline;
  }
  RowScratch(const RowScratch&) = delete;
  RowScratch& operator=(const RowScratch&) = delete;
  uint8_t* data() { return m_data; }
  uint8_t& operator[](size_t i) { return m_data[i]; }

 private:
  uint8_t m_inline[kInline];
  std::vector<uint8_t> m_heap;
  uint8_t* m_data;
};
