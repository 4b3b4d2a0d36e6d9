/*
 * Averages a picture down to a small target while its rows arrive in pieces. Start maps source
 * columns and rows to target ones; the other methods index those tables unchecked, so it must have
 * succeeded first. Colour gathers in one pending row, which is added to the sums when another row
 * arrives, while alpha goes straight into sums of its own. Finish divides the sums by the pixel
 * counts.
 */
#include "io/plugin/plug_shrink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/doc/mul_table.h"

bool PlugShrink::Start(int width, int height, int maxSide) {
  if (width < 1 || height < 1 || maxSide < 1) return false;
  m_width = width;
  m_height = height;
  if (width <= maxSide && height <= maxSide) {
    m_targetWidth = width;
    m_targetHeight = height;
  } else if (width >= height) {
    m_targetWidth = maxSide;
    // The product is taken in 64 bits, and a very flat picture keeps at least one row: 30000 by 10
    // at 1024 gives 10 * 1024 / 30000 = 0, raised to 1.
    m_targetHeight = static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(height) * maxSide / width));
  } else {
    m_targetHeight = maxSide;
    m_targetWidth = static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(width) * maxSide / height));
  }
  try {
    m_colOf.assign(width, 0);
    m_rowOf.assign(height, 0);
    m_colCount.assign(m_targetWidth, 0);
    m_rowCount.assign(m_targetHeight, 0);
    m_sums.assign(static_cast<size_t>(m_targetWidth) * m_targetHeight * 3, 0);
    m_pending.assign(static_cast<size_t>(width) * 4, 0);
    m_alphaLoss[0].clear();
    m_alphaLoss[1].clear();
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int x = 0; x < width; ++x) {
    // A width of 5 onto 2 sends columns 0 to 2 to target 0 and columns 3 and 4 to target 1. The
    // target is never wider than the source, so each target column gets a pixel and Finish has no
    // zero count to divide by.
    m_colOf[x] = static_cast<int32_t>(static_cast<int64_t>(x) * m_targetWidth / width);
    ++m_colCount[m_colOf[x]];
  }
  for (int y = 0; y < height; ++y) {
    m_rowOf[y] = static_cast<int32_t>(static_cast<int64_t>(y) * m_targetHeight / height);
    ++m_rowCount[m_rowOf[y]];
  }
  m_pendingY = -1;
  return true;
}

void PlugShrink::FlushPending() {
  if (m_pendingY < 0) return;
  uint32_t* sums = m_sums.data() + static_cast<size_t>(m_rowOf[m_pendingY]) * m_targetWidth * 3;
  const uint8_t* p = m_pending.data();
  for (int x = 0; x < m_width; ++x, p += 4) {
    uint32_t* s = sums + 3 * m_colOf[x];
    s[0] += p[0];
    s[1] += p[1];
    s[2] += p[2];
  }
  m_pendingY = -1;
}

void PlugShrink::PutColour(int y, int a, int b, const uint8_t* pixels) {
  if (y != m_pendingY) {
    FlushPending();
    // Columns that get no bytes count as 0. Bytes sent again for a row already flushed add to the
    // sums instead of replacing the old ones.
    std::fill(m_pending.begin(), m_pending.end(), 0);
    m_pendingY = y;
  }
  std::memcpy(m_pending.data() + static_cast<size_t>(a) * 4, pixels, static_cast<size_t>(b - a + 1) * 4);
}

void PlugShrink::PutChannel(int y, int channel, int a, int b, const uint8_t* values) {
  if (channel > 2) return;
  if (y != m_pendingY) {
    FlushPending();
    std::fill(m_pending.begin(), m_pending.end(), 0);
    m_pendingY = y;
  }
  for (int x = a; x <= b; ++x) m_pending[static_cast<size_t>(x) * 4 + channel] = values[x - a];
}

void PlugShrink::PutAlpha(int y, int slot, int a, int b, const uint8_t* values) {
  std::vector<uint32_t>& loss = m_alphaLoss[slot & 1];
  if (loss.empty()) {
    try {
      loss.assign(static_cast<size_t>(m_targetWidth) * m_targetHeight, 0);
    } catch (const std::bad_alloc&) {
      return;  // the preview stays opaque
    }
  }
  uint32_t* row = loss.data() + static_cast<size_t>(m_rowOf[y]) * m_targetWidth;
  // Summing the loss instead of the alpha leaves pixels that get no alpha opaque.
  for (int x = a; x <= b; ++x) row[m_colOf[x]] += 255u - values[x - a];
}

PackedDib PlugShrink::Finish(uint64_t* size) {
  // The last row delivered is still pending and would be missing from the average.
  FlushPending();
  uint64_t outBytes = 0;
  PackedDib out = PackedDibCreate(m_targetWidth, m_targetHeight, 32, &outBytes);
  if (!out) return nullptr;
  const bool masked = !m_alphaLoss[0].empty() || !m_alphaLoss[1].empty();
  std::vector<uint8_t> row(static_cast<size_t>(m_targetWidth) * 4, 0);
  for (int ty = 0; ty < m_targetHeight; ++ty) {
    for (int tx = 0; tx < m_targetWidth; ++tx) {
      const uint32_t count = Count(tx, ty);
      const size_t at = static_cast<size_t>(ty) * m_targetWidth + tx;
      const uint32_t* s = m_sums.data() + at * 3;
      uint8_t* p = row.data() + static_cast<size_t>(tx) * 4;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, s[c] / count));
      if (!masked) continue;
      int alpha = 255;
      // With 4 source pixels, two of them clear, the loss is 510 / 4 = 127 and alpha becomes 128;
      // the same loss in the other slot makes it 128 * 128 / 255 = 64.
      for (const std::vector<uint32_t>& loss : m_alphaLoss)
        if (!loss.empty()) alpha = alpha * (255 - static_cast<int>(std::min<uint32_t>(255, loss[at] / count))) / 255;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, MulTable[alpha][p[c]] + MulTable[255][255 - alpha]));
    }
    PackedDibPutRun32(out, outBytes, ty, 0, m_targetWidth - 1, row.data());
  }
  if (size) *size = outBytes;
  return out;
}
