// A picture shrunk while its rows arrive: every source pixel adds into the
// target pixel that covers it, so a preview of a picture of any size holds
// no more than the target (at most a fixed side) and one source row. Colour
// rows and alpha rows may come in any order; the colour of the row last
// delivered is kept until another row arrives, so that a later call for
// the same row can still replace one of its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dib/packed_dib.h"

class PlugShrink {
 public:
  // The largest side of a preview.
  static constexpr int kMaxSide = 1024;

  PlugShrink() = default;
  PlugShrink(const PlugShrink&) = delete;
  PlugShrink& operator=(const PlugShrink&) = delete;

  // A source of width by height (each 1..30,000) into a target that keeps
  // the aspect with no side above maxSide (the source's own size when it
  // fits). False when memory is refused.
  bool Start(int width, int height, int maxSide = kMaxSide);

  int SourceWidth() const { return m_width; }
  int SourceHeight() const { return m_height; }
  int TargetWidth() const { return m_targetWidth; }
  int TargetHeight() const { return m_targetHeight; }

  // Pixels a..b (inclusive, inside the row) of source row y as four-byte
  // pixels (blue, green, red, unused).
  void PutColour(int y, int a, int b, const uint8_t* pixels);
  // Replaces byte channel (0..2; 3 carries no colour) of pixels a..b of row y.
  void PutChannel(int y, int channel, int a, int b, const uint8_t* values);
  // Multiplies the alpha of pixels a..b of row y by values / 255; every
  // alpha starts opaque. slot tells the planes that multiply apart (0, 1).
  void PutAlpha(int y, int slot, int a, int b, const uint8_t* values);

  // The averaged picture as a new 32-bit packed bitmap, composited over
  // white by its alpha when alpha arrived; null when memory is refused.
  PackedDib Finish(uint64_t* size = nullptr);

 private:
  void FlushPending();
  uint32_t Count(int tx, int ty) const { return m_colCount[tx] * m_rowCount[ty]; }

  int m_width = 0, m_height = 0, m_targetWidth = 0, m_targetHeight = 0;
  std::vector<int32_t> m_colOf, m_rowOf;          // source column / row -> target
  std::vector<uint32_t> m_colCount, m_rowCount;   // source pixels per target column / row
  std::vector<uint32_t> m_sums;                   // blue, green, red per target pixel
  std::vector<uint32_t> m_alphaLoss[2];           // sum of 255 - value per target pixel
  std::vector<uint8_t> m_pending;                 // the last colour row, four bytes a pixel
  int m_pendingY = -1;
};
