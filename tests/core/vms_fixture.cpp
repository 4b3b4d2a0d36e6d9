/*
 * Configures an image manager with a chosen number of cache slots and gives tests two ways to
 * check it. One compares the blocks named by the tiles of the given stores with those the swap
 * file holds, so it needs all stores that are alive. The other reads an image through the manager
 * into one packed buffer.
 */
#include "tests/core/vms_fixture.h"

#include <algorithm>

#include "core/vms/vms_io_thread.h"

VmsConfig SmallVmsConfig(uint32_t slots, uint32_t allocUnit) {
  VmsConfig config;
  config.slotCount = slots;
  config.swap.allocUnit = allocUnit;
  // Reports 2^40 bytes free, so results do not depend on the real disk.
  config.swap.freeSpaceProbe = [] { return uint64_t(1) << 40; };
  return config;
}

::testing::AssertionResult SwapBlocksMatch(c_VmsSwap& swap, const std::vector<c_VmsStore*>& stores) {
  std::vector<uint32_t> named;
  for (c_VmsStore* store : stores)
    for (size_t k = 0; k < store->TileCount(); ++k) store->TileAt(k)->CollectBlocks(named);
  std::sort(named.begin(), named.end());
  // A block named twice counts once.
  named.erase(std::unique(named.begin(), named.end()), named.end());
  const std::vector<uint32_t> live = swap.LiveBlocks();
  // Equality relies on the live list being ascending and without repeats too.
  if (named == live) return ::testing::AssertionSuccess();
  auto r = ::testing::AssertionFailure();
  r << "named " << named.size() << " blocks, swap holds " << live.size() << ":";
  std::vector<uint32_t> leaked, missing;
  std::set_difference(live.begin(), live.end(), named.begin(), named.end(), std::back_inserter(leaked));
  std::set_difference(named.begin(), named.end(), live.begin(), live.end(), std::back_inserter(missing));
  for (uint32_t b : leaked) r << " leaked " << b;
  for (uint32_t b : missing) r << " freed-but-named " << b;
  return r;
}

std::vector<uint8_t> ReadAll(c_VmsMgr& mgr, c_Vms* image) {
  const size_t row = RowBytes(image);
  std::vector<uint8_t> pixels(row * image->height);
  for (int y = 0; y < image->height; ++y)
    mgr.VmsReadRow(image, y, 0, image->width - 1, pixels.data() + row * y);
  // The sweep may have asked for tiles to be read ahead: the cases find the
  // cache as the reads leave it.
  if (c_VmsIoThread* io = mgr.IoThread()) io->Drain();
  return pixels;
}
