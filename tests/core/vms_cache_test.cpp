// The page cache's choice of slots.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
// Four slots for tiles (slot 0 is the scratch slot). Images are one tile high
// (writing at x = 250 k loads tile k) or, for Column, one tile wide.
class CacheTest : public ::testing::Test {
 protected:
  CacheTest() : vms(5) {}
  ~CacheTest() override {
    for (c_Vms*& image : images) vms.mgr.VmsFree(&image);
  }
  c_Vms* Image(int tiles) {
    images.push_back(vms.mgr.VmsCreate(250 * tiles, 250, 32, 0, 1));
    return images.back();
  }
  c_Vms* Column(int tiles) {
    images.push_back(vms.mgr.VmsCreate(250, 250 * tiles, 32, 0, 1));
    return images.back();
  }
  // Loads tile k: across a row image, down a column image.
  c_VmsTile* Load(c_Vms* image, int k) {
    const uint32_t pixel = 0x00ABCDEF;
    const bool column = image->store->TilesAcross() == 1;
    const int x = column ? 0 : 250 * k, y = column ? 250 * k : 0;
    EXPECT_TRUE(vms.mgr.VmsWriteRow(image, y, x, x, &pixel));
    // A column's write hands the row of tiles above to the write-behind
    // thread, and a tile being written behind is passed over by the next
    // load: it finishes first, so that each choice is the cache's own.
    if (c_VmsWriter* writer = vms.mgr.Writer()) writer->Drain();
    return Tile(image, k);
  }
  c_VmsTile* Tile(c_Vms* image, int k) {
    return image->store->TilesAcross() == 1 ? image->store->Tile(0, k) : image->store->Tile(k, 0);
  }
  int SlotOf(c_Vms* image, int k) { return vms.cache().SlotOf(Tile(image, k)); }

  SmallVms vms;
  std::vector<c_Vms*> images;
};
}  // namespace

TEST_F(CacheTest, FirstLoadsTakeSlotsInOrderAndNeverSlotZero) {
  c_Vms* a = Image(3);
  for (int k = 0; k < 3; ++k) {
    Load(a, k);
    EXPECT_EQ(SlotOf(a, k), k + 1);
  }
  EXPECT_EQ(vms.cache().SlotTile(0), nullptr);
}

TEST_F(CacheTest, FullCachePrefersTheRequestersOwnEarliestTile) {
  c_Vms* a = Column(3);  // one tile across: two resident tiles make its row and one more
  c_Vms* b = Image(2);
  Load(b, 0);  // slot 1, the earliest of all
  Load(a, 0);  // slot 2
  Load(a, 1);  // slot 3
  Load(b, 1);  // slot 4
  Load(a, 2);
  EXPECT_EQ(SlotOf(a, 2), 2);
  EXPECT_EQ(SlotOf(a, 0), -1);
  EXPECT_EQ(SlotOf(b, 0), 1);
}

TEST_F(CacheTest, ImageHoldingLessThanARowOfTilesTakesTheEarliestOfAll) {
  c_Vms* a = Image(3);  // three tiles across
  c_Vms* b = Image(2);
  Load(b, 0);  // slot 1, the earliest of all
  Load(a, 0);
  Load(a, 1);
  Load(b, 1);
  Load(a, 2);
  EXPECT_EQ(SlotOf(a, 2), 1) << "a row read must not page its own tiles in and out";
  EXPECT_EQ(SlotOf(b, 0), -1);
  EXPECT_EQ(SlotOf(a, 0), 2);
}

TEST_F(CacheTest, WithoutOwnTilesTheEarliestOfAllIsTaken) {
  c_Vms* a = Image(1);
  c_Vms* b = Image(4);
  for (int k = 0; k < 4; ++k) Load(b, k);
  Load(a, 0);
  EXPECT_EQ(SlotOf(a, 0), 1);
  EXPECT_EQ(SlotOf(b, 0), -1);
}

TEST_F(CacheTest, ASlotJustChosenGivesWayToItsNeighbour) {
  c_Vms* a = Image(6);
  for (int k = 0; k < 4; ++k) Load(a, k);  // slots 1..4
  Load(a, 4);                              // takes slot 1 from tile 0
  ASSERT_EQ(SlotOf(a, 4), 1);
  vms.cache().VmsCacheEvictTile(Tile(a, 4));  // slot 1 is free again
  Load(a, 5);
  EXPECT_EQ(SlotOf(a, 5), 2) << "the freed slot was the last choice";
  EXPECT_EQ(SlotOf(a, 1), -1);
}

TEST_F(CacheTest, GivingWayFromTheLastSlotWrapsToSlotOne) {
  c_Vms* a = Image(5);
  for (int k = 0; k < 4; ++k) Load(a, k);  // the last choice was slot 4
  vms.cache().VmsCacheEvictTile(Tile(a, 3));
  Load(a, 4);
  EXPECT_EQ(SlotOf(a, 4), 1);
  EXPECT_EQ(SlotOf(a, 0), -1);
}

TEST_F(CacheTest, PagedOutTilesComeBackIntact) {
  c_Vms* a = Image(8);
  for (int k = 0; k < 8; ++k) {
    const uint32_t pixel = 0x00010203u * (k + 1);
    vms.mgr.VmsWriteRow(a, 100, 250 * k + 7, 250 * k + 7, &pixel);
  }
  for (int k = 0; k < 8; ++k) {
    uint32_t pixel = 0;
    vms.mgr.VmsReadRow(a, 100, 250 * k + 7, 250 * k + 7, &pixel);
    EXPECT_EQ(pixel, 0x00010203u * (k + 1)) << "tile " << k;
  }
}

TEST(CacheInit, HalvesUntilTheAddressSpaceGrantsAndRefusesTooFew) {
  c_VmsCache cache;
  // Far beyond a 32-bit address space: the count comes down until it fits.
  ASSERT_EQ(cache.VmsCacheInit(0x40000, 0x7FFFFFFF), 1);
  EXPECT_GE(cache.SlotCount(), c_VmsCache::kMinSlots);
  EXPECT_LE(uint64_t(cache.SlotCount()) * cache.SlotSize(), kPlatMaxBlock);
  EXPECT_EQ(cache.VmsCacheInit(5000, 4), 1);
  EXPECT_EQ(cache.SlotSize(), 8192u);  // rounded up to 4,096
  EXPECT_EQ(cache.VmsCacheInit(0x7FFFFFFF, 4), 0);
}

TEST(CacheInit, DefaultCountIsTwoSlotsPerMegabyteWithinTheAddressSpace) {
  struct Case {
    uint64_t physical;
    uint32_t slots;
  };
  for (Case c : {Case{512ull << 20, 1024}, Case{1ull << 30, 2048}, Case{2ull << 30, 4096},
                 Case{64ull << 30, 4096}, Case{1ull << 20, c_VmsCache::kMinSlots}}) {
    EXPECT_EQ(VmsDefaultSlotCount(c.physical), c.slots) << c.physical;
  }
}
