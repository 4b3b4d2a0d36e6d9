/*
 * Grows an area from a start pixel by scan lines: each seed is moved to the left end of its run,
 * the run is marked rightwards, and matching runs in the rows above and below leave new seeds on a
 * stack. Colours come through a small row cache, marks go into the WandArea's bit bands, and those
 * same bits tell the fill where it has been. Without them the fill would not end.
 */
#include "tools/select/wand_fill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The rows of the source the fill looks at, the last few kept.
class RowCache {
 public:
  explicit RowCache(const WandSource& source) : m_source(source) {
    // Row numbers start at 0, so -1 marks a slot that matches no request.
    for (Slot& s : m_slots) s.y = -1;
  }
  bool Ready() const {
    for (const Slot& s : m_slots)
      if (!s.rgb) return false;
    return true;
  }
  ~RowCache() {
    for (Slot& s : m_slots) std::free(s.rgb);
  }
  RowCache(const RowCache&) = delete;
  RowCache& operator=(const RowCache&) = delete;
  bool Alloc() {
    const size_t bytes = static_cast<size_t>(m_source.width) * 3 * sizeof(int32_t);
    for (Slot& s : m_slots) s.rgb = static_cast<int32_t*>(std::malloc(bytes));
    return Ready();
  }
  const int32_t* Row(int y) {
    for (Slot& s : m_slots)
      if (s.y == y) {
        s.used = ++m_clock;
        return s.rgb;
      }
    // Evicts the least recently used slot; unused ones have a clock of 0 and go first. Four slots
    // hold the rows y - 1, y and y + 1 that a scan line compares, so they are not read again for
    // every pixel.
    Slot* oldest = &m_slots[0];
    for (Slot& s : m_slots)
      if (s.used < oldest->used) oldest = &s;
    m_source.readRow(m_source.context, y, oldest->rgb);
    oldest->y = y;
    oldest->used = ++m_clock;
    return oldest->rgb;
  }

 private:
  struct Slot {
    int y;
    uint64_t used = 0;
    int32_t* rgb = nullptr;
  };
  const WandSource& m_source;
  Slot m_slots[4];
  uint64_t m_clock = 0;
};

}  // namespace

WandArea::~WandArea() { Free(); }

void WandArea::Free() {
  for (uint8_t* band : m_bands) std::free(band);
  m_bands.clear();
  m_stride = 0;
}

bool WandArea::Alloc(size_t stride, int rows) {
  Free();
  // Rounds up to whole bands: a picture of 95 rows asks for 103 and gets 2 bands of 100.
  const size_t count = (static_cast<size_t>(rows) + kWandBandRows - 1) / kWandBandRows;
  try {
    m_bands.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t k = 0; k < count; ++k) {
    uint8_t* band = static_cast<uint8_t*>(std::calloc(stride, kWandBandRows));
    if (!band) {
      Free();
      return false;
    }
    m_bands.push_back(band);
  }
  m_stride = stride;
  return true;
}

int WandFill(const WandSource& source, int x, int y, int tolerance, bool (*stop)(), WandArea* area) {
  const int w = source.width, h = source.height;
  if (w < 1 || h < 1 || !area) return 0;
  area->Free();
  area->left = area->top = 1000000;
  area->right = area->bottom = -1;
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  // One bit a pixel, with room to spare around the rows.
  const size_t stride = (static_cast<size_t>(w) + 8 + 7) / 8;
  RowCache rows(source);
  std::vector<int32_t> seeds;
  if (!area->Alloc(stride, h + 8) || !rows.Alloc()) {
    area->Free();
    return kWandNoMemory;
  }
  try {
    seeds.reserve(2 * kWandSeedMax);
  } catch (const std::bad_alloc&) {
    area->Free();
    return kWandNoMemory;
  }
  auto visited = [&](int px, int py) { return area->Marked(px, py); };
  const int32_t* start = rows.Row(y);
  const int32_t r0 = start[3 * x], g0 = start[3 * x + 1], b0 = start[3 * x + 2];
  // Compares with the start pixel, not the neighbour, so a soft gradient cannot drift: from red
  // 100 with tolerance 10, only 90 to 110 passes. Marked pixels fail first, before any row is
  // fetched.
  auto matches = [&](int px, int py) {
    if (visited(px, py)) return false;
    const int32_t* c = rows.Row(py) + 3 * px;
    return std::abs(c[0] - r0) <= tolerance && std::abs(c[1] - g0) <= tolerance && std::abs(c[2] - b0) <= tolerance;
  };
  auto mark = [&](int px, int py) {
    area->Row(py)[px >> 3] |= static_cast<uint8_t>(1 << (px & 7));
    area->left = std::min(area->left, px);
    area->right = std::max(area->right, px);
    area->top = std::min(area->top, py);
    area->bottom = std::max(area->bottom, py);
  };
  bool overflow = false;
  auto push = [&](int px, int py) {
    // A seed takes two ints, so the stack is full at 7500 seeds.
    if (seeds.size() >= 2 * static_cast<size_t>(kWandSeedMax)) {
      overflow = true;
      return;
    }
    seeds.push_back(px);
    seeds.push_back(py);
  };
  for (;;) {
    while (x > 0 && matches(x - 1, y)) --x;
    if (stop && stop()) break;
    bool above = false, below = false;
    while (x < w && matches(x, y)) {
      mark(x, y);
      if (y > 0) {
        // Only the first pixel of each matching run is pushed: if 3..5 and 8..9 match above, the
        // seeds are 3 and 8. The flag falls at the gap.
        if (matches(x, y - 1)) {
          if (!above) push(x, y - 1);
          above = true;
        } else {
          above = false;
        }
      }
      if (y < h - 1) {
        if (matches(x, y + 1)) {
          if (!below) push(x, y + 1);
          below = true;
        } else {
          below = false;
        }
      }
      if (overflow) break;
      ++x;
    }
    if (overflow) {
      // The marks made so far have widened the box, so it is reset along with the bands.
      area->Free();
      area->left = area->top = 1000000;
      area->right = area->bottom = -1;
      return 0;
    }
    if (seeds.empty()) break;
    // Popped in the reverse of push's order, y before x.
    y = seeds.back();
    seeds.pop_back();
    x = seeds.back();
    seeds.pop_back();
  }
  return 1;
}
