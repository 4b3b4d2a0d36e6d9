// The magic wand's fill: the connected area around a pixel whose colour
// lies within a tolerance of that pixel's in every channel, found by a
// scan-line flood fill with a bounded stack of seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The colours the fill compares, read a row at a time: readRow fills
// 3 x width ints (red, green, blue of each pixel) of row y.
struct WandSource {
  int width, height;
  void* context;
  void (*readRow)(void* context, int y, int32_t* rgb);
};

// The area found: one bit per pixel (row stride bytes a row) in bands of
// kWandBandRows rows, each a block of its own, so that the largest
// pictures need no single block of a hundred megabytes; and the box of the
// marked pixels (left > right when none).
constexpr int kWandBandRows = 100;
class WandArea {
 public:
  WandArea() = default;
  ~WandArea();
  WandArea(const WandArea&) = delete;
  WandArea& operator=(const WandArea&) = delete;
  uint8_t* Row(int y) const {
    return m_bands[static_cast<size_t>(y / kWandBandRows)] + static_cast<size_t>(y % kWandBandRows) * m_stride;
  }
  bool Marked(int x, int y) const { return (Row(y)[x >> 3] >> (x & 7)) & 1; }
  int left = 1000000, top = 1000000, right = -1, bottom = -1;

 private:
  friend int WandFill(const WandSource&, int, int, int, bool (*)(), WandArea*);
  // Zeroed bands for rows 0..rows - 1 of stride bytes; false (none) when a
  // band cannot be had.
  bool Alloc(size_t stride, int rows);
  void Free();
  std::vector<uint8_t*> m_bands;
  size_t m_stride = 0;
};

// The seeds the fill may hold; one more abandons it.
constexpr int kWandSeedMax = 7500;

// Fills from (x, y) (held inside the source) with the tolerance; stop is
// asked once a scan line and ends the fill early, keeping what it found.
// 1 with the area, 0 when the seeds overflow, kWandNoMemory when a work
// area cannot be had (the area is then empty).
constexpr int kWandNoMemory = -1;
int WandFill(const WandSource& source, int x, int y, int tolerance, bool (*stop)(), WandArea* area);
