// The magic wand's fill: the connected area around a pixel whose colour
// lies within a tolerance of that pixel's in every channel, found by a
// scan-line flood fill with a bounded stack of seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The colours the fill compares, read a row at a time: readRow fills
// 3 x width ints (red, green, blue of each pixel) of row y.
struct WandSource {
  int width, height;
  void* context;
  void (*readRow)(void* context, int y, int32_t* rgb);
};

// The area found: one bit per pixel (row stride bytes a row) and the box of
// the marked pixels (left > right when none).
class WandArea {
 public:
  WandArea() = default;
  ~WandArea();
  WandArea(const WandArea&) = delete;
  WandArea& operator=(const WandArea&) = delete;
  bool Marked(int x, int y) const { return (m_bits[static_cast<size_t>(y) * m_stride + (x >> 3)] >> (x & 7)) & 1; }
  int left = 1000000, top = 1000000, right = -1, bottom = -1;

 private:
  friend int WandFill(const WandSource&, int, int, int, bool (*)(), WandArea*);
  uint8_t* m_bits = nullptr;
  size_t m_stride = 0;
};

// The seeds the fill may hold; one more abandons it.
constexpr int kWandSeedMax = 7500;

// Fills from (x, y) (held inside the source) with the tolerance; stop is
// asked once a scan line and ends the fill early, keeping what it found.
// 1 with the area, 0 when the work area cannot be had or the seeds
// overflow (the area is then empty).
int WandFill(const WandSource& source, int x, int y, int tolerance, bool (*stop)(), WandArea* area);
