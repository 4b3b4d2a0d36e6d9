// A private paged-image machinery with a small page cache, so that tests see
// tiles paged out to the swap file after a few loads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/vms/vms.h"

VmsConfig SmallVmsConfig(uint32_t slots, uint32_t allocUnit = 512);

class SmallVms {
 public:
  explicit SmallVms(uint32_t slots = 8, uint32_t allocUnit = 512)
      : mgr(SmallVmsConfig(slots, allocUnit)) {}
  c_VmsMgr mgr;
  c_VmsCache& cache() { return mgr.Cache(); }
  c_VmsSwap& swap() { return mgr.Swap(); }
};

// Every swap block that is in use is named by a tile or a level of one of the
// images, and every block they name is in use.
::testing::AssertionResult SwapBlocksMatch(c_VmsSwap& swap, const std::vector<c_VmsStore*>& stores);

// Reads a whole image row by row, then waits for the swap-file thread.
std::vector<uint8_t> ReadAll(c_VmsMgr& mgr, c_Vms* image);
// Pixel bytes of row y of a packed picture of the image's size.
inline size_t RowBytes(const c_Vms* image) {
  return static_cast<size_t>(image->width) * (image->bits / 8);
}
