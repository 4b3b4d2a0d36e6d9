// A window of unprocessed rows around the row being made, for the row
// kernels: each row is read once, in order, and kept until the window has
// moved past it, so a kernel may put row y while it still reads the rows
// around y as they were. Rows outside the picture are its first or last.
#pragma once

#include <cstdint>

#include "plugins/filter/kernel/filter_image.h"
#include "plugins/filter/kernel/filter_rows.h"

class FilterRowWindow {
 public:
  // Keeps the rows y - reach .. y + reach of the centre row y.
  FilterRowWindow(const FilterRows& rows, int32_t reach);
  bool Valid() const { return m_store.Valid(); }
  // Moves the centre to y (0, 1, 2, ... in turn), reading the rows it needs.
  void MoveTo(int32_t y);
  // How many rows have been read: they are rows 0 .. ReadCount() - 1.
  int32_t ReadCount() const { return m_next; }
  // Row y (within reach of the centre; clamped into the picture).
  const uint8_t* Row(int32_t y) const {
    y = y < 0 ? 0 : (y >= m_rows.height ? m_rows.height - 1 : y);
    return m_store.Data() + m_rowBytes * static_cast<uint64_t>(y % m_slots);
  }
  // The pixel at (x, y), x clamped into the row.
  const uint8_t* At(int32_t x, int32_t y) const {
    x = x < 0 ? 0 : (x >= m_rows.width ? m_rows.width - 1 : x);
    return Row(y) + 3 * static_cast<int64_t>(x);
  }
  // The slot of row y, for keeping something of one's own beside it.
  int32_t Slot(int32_t y) const {
    y = y < 0 ? 0 : (y >= m_rows.height ? m_rows.height - 1 : y);
    return y % m_slots;
  }

 private:
  const FilterRows& m_rows;
  int32_t m_reach;
  int32_t m_slots;
  uint64_t m_rowBytes;
  int32_t m_next = 0;
  FilterArray<uint8_t> m_store;
};

// Makes each row in turn from the window centred on it, make(window, y,
// row) filling the row's 3 x width bytes, and puts it. 0 when the memory
// for the window cannot be had.
template <typename Make>
int FilterMapRows(const FilterRows& rows, int32_t reach, Make make) {
  FilterRowWindow window(rows, reach);
  FilterArray<uint8_t> out(3 * static_cast<uint64_t>(rows.width));
  if (!window.Valid() || !out.Valid()) return 0;
  for (int32_t y = 0; y < rows.height; ++y) {
    window.MoveTo(y);
    make(window, y, out.Data());
    rows.Put(y, out.Data());
  }
  return 1;
}
