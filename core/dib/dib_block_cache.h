// Pixels of a paged image read on demand in blocks of 64 by 64, for walks
// that cross the image at an angle (free rotation): each block is read with
// 64 row calls and then serves every sample that falls into it, where a
// per-pixel paged-image call would cost a tile lookup for every sample.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/dib/dib_buffer.h"
#include "core/vms/vms.h"

template <typename Pixel>
class DibBlockCache {
 public:
  static constexpr int kShift = 6;
  static constexpr int kSide = 1 << kShift;

  explicit DibBlockCache(c_Vms* image) : m_image(image) {
    m_across = (image->width + kSide - 1) >> kShift;
    m_down = (image->height + kSide - 1) >> kShift;
    // Enough blocks for the path of about two rows of samples across the
    // picture in any direction.
    const int64_t want = 2 * static_cast<int64_t>(m_across + m_down) + 16;
    const int64_t limit = sizeof(Pixel) == 1 ? 2048 : 1024;
    m_capacity = static_cast<int>(want < limit ? want : limit);
    const uint64_t blocks = static_cast<uint64_t>(m_across) * m_down;
    m_ok = m_table.Reset(blocks * sizeof(int32_t)) && m_keys.Reset(m_capacity * sizeof(int32_t)) &&
           m_used.Reset(m_capacity) && m_memory.Reset(static_cast<uint64_t>(m_capacity) * kSide * kSide * sizeof(Pixel));
    if (!m_ok) return;
    std::memset(m_table.get(), 0xFF, static_cast<size_t>(blocks * sizeof(int32_t)));  // no block held
    std::memset(m_keys.get(), 0xFF, static_cast<size_t>(m_capacity) * sizeof(int32_t));
  }

  // False when memory was refused or a block could not be read.
  bool Ok() const { return m_ok; }

  // The four pixels (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), the right
  // and lower ones clamped to the last column and row; (x, y) must be inside.
  void Quad(int x, int y, Pixel out[4]) {
    const int x1 = x + 1 < m_image->width ? x + 1 : x;
    const int y1 = y + 1 < m_image->height ? y + 1 : y;
    if ((x >> kShift) == (x1 >> kShift) && (y >> kShift) == (y1 >> kShift)) {
      const Pixel* b = Block(x >> kShift, y >> kShift);
      const int lx = x & (kSide - 1), ly = y & (kSide - 1), lx1 = x1 & (kSide - 1), ly1 = y1 & (kSide - 1);
      out[0] = b[ly * kSide + lx];
      out[1] = b[ly * kSide + lx1];
      out[2] = b[ly1 * kSide + lx];
      out[3] = b[ly1 * kSide + lx1];
      return;
    }
    out[0] = At(x, y);
    out[1] = At(x1, y);
    out[2] = At(x, y1);
    out[3] = At(x1, y1);
  }

 private:
  Pixel At(int x, int y) { return Block(x >> kShift, y >> kShift)[(y & (kSide - 1)) * kSide + (x & (kSide - 1))]; }

  const Pixel* Block(int bx, int by) {
    const int key = by * m_across + bx;
    int32_t* table = m_table.as<int32_t>();
    int slot = table[key];
    if (slot < 0) slot = Load(key, bx, by);
    m_used.get()[slot] = 1;
    return m_memory.as<Pixel>() + static_cast<size_t>(slot) * kSide * kSide;
  }

  // Reads a block into the slot the clock hand picks (one not used since its
  // last pass).
  int Load(int key, int bx, int by) {
    uint8_t* used = m_used.get();
    while (used[m_hand]) {
      used[m_hand] = 0;
      m_hand = (m_hand + 1) % m_capacity;
    }
    const int slot = m_hand;
    m_hand = (m_hand + 1) % m_capacity;
    int32_t* keys = m_keys.as<int32_t>();
    if (keys[slot] >= 0) m_table.as<int32_t>()[keys[slot]] = -1;
    keys[slot] = key;
    m_table.as<int32_t>()[key] = slot;
    Pixel* memory = m_memory.as<Pixel>() + static_cast<size_t>(slot) * kSide * kSide;
    const int x0 = bx << kShift, y0 = by << kShift;
    const int x1 = x0 + kSide - 1 < m_image->width ? x0 + kSide - 1 : m_image->width - 1;
    for (int r = 0; r < kSide && y0 + r < m_image->height; ++r)
      if (!g_Vms.VmsReadRow(m_image, y0 + r, x0, x1, memory + r * kSide)) m_ok = false;
    return slot;
  }

  c_Vms* m_image;
  int m_across = 0, m_down = 0, m_capacity = 0, m_hand = 0;
  bool m_ok = false;
  DibBuffer m_table, m_keys, m_used, m_memory;
};
