// Edits every row of a paged image of 8 or 32 bits in place, and the
// sliding window of unprocessed rows of the 3 by 3 filters.
#pragma once

#include <cstddef>
#include <utility>

#include "core/dib/dib_buffer.h"
#include "core/vms/vms.h"

// Reads each row, lets edit(row, y) change it and writes it back; 0 when the
// row buffer is refused.
template <typename Edit>
int DibEditRows(c_VmsMgr& vms, c_Vms* image, Edit edit) {
  DibBuffer row(static_cast<uint64_t>(image->width) * (image->bits / 8));
  if (!row) return 0;
  for (int y = 0; y < image->height; ++y) {
    vms.VmsReadRow(image, y, 0, image->width - 1, row.get());
    edit(row.get(), y);
    vms.VmsWriteRow(image, y, 0, image->width - 1, row.get());
  }
  return 1;
}

// Three unprocessed rows (above, current, below) and the row being computed,
// in one block of the call's own. Slide() moves the window down one row:
// the current row becomes the one above and the row below the current one,
// whose old buffer is then free for the next row below.
class DibRowWindow {
 public:
  explicit DibRowWindow(size_t rowBytes) : m_block(static_cast<uint64_t>(rowBytes) * 4) {
    if (!m_block) return;
    above = m_block.get();
    current = above + rowBytes;
    below = current + rowBytes;
    out = below + rowBytes;
  }
  explicit operator bool() const { return static_cast<bool>(m_block); }
  void Slide() {
    std::swap(above, current);  // above := current
    std::swap(current, below);  // current := below; below is refilled next
  }
  uint8_t* above = nullptr;
  uint8_t* current = nullptr;
  uint8_t* below = nullptr;
  uint8_t* out = nullptr;

 private:
  DibBuffer m_block;
};
