// Runs of tiles through the swap file: a dirty tile is written together with
// its dirty neighbours, and a row sweep reads the next tiles with the one it
// needs, each run in one transfer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
constexpr int kTiles = 8;  // tiles across one tile row

class RunTest : public ::testing::Test {
 protected:
  RunTest() : vms(6) {  // five tile slots
    image = vms.mgr.VmsCreate(250 * kTiles, 250, 32, 0, 1);
  }
  ~RunTest() override { vms.mgr.VmsFree(&image); }
  c_VmsTile* tile(int k) { return image->store->Tile(k, 0); }
  void Put(int k, uint32_t value) {
    for (int y : {0, 249}) ASSERT_EQ(vms.mgr.VmsWriteRow(image, y, 250 * k + 7, 250 * k + 7, &value), 1);
  }
  uint32_t Get(int k, int y) {
    uint32_t value = 0;
    vms.mgr.VmsReadRow(image, y, 250 * k + 7, 250 * k + 7, &value);
    return value;
  }
  uint32_t Transfers() { return vms.swap().TransferCount(); }

  SmallVms vms;
  c_Vms* image = nullptr;
};
}  // namespace

TEST_F(RunTest, ADirtyTileIsWrittenWithItsDirtyNeighbours) {
  for (int k = 0; k < 5; ++k) Put(k, 100 + k);
  const uint32_t before = Transfers();
  Put(5, 105);  // the cache gives up tile 0, the earliest
  EXPECT_EQ(Transfers() - before, 1u) << "tiles 0 to 4 in one transfer";
  EXPECT_FALSE(tile(0)->IsResident());
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(tile(k)->IsResident() && !tile(k)->IsDirty()) << k;
  Put(6, 106);
  Put(7, 107);
  EXPECT_EQ(Transfers() - before, 1u) << "clean tiles leave the cache without a transfer";
  for (int k = 0; k < kTiles; ++k) EXPECT_EQ(Get(k, 249), 100u + k) << k;
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store}));
}

TEST(RunRead, ARowSweepReadsTheFollowingTilesWithTheOneItNeeds) {
  // A cache large enough that a load may hold a run of slots.
  SmallVms vms(128);
  c_Vms* image = vms.mgr.VmsCreate(250 * kTiles, 250, 32, 0, 1);
  for (int k = 0; k < kTiles; ++k) {
    const uint32_t value = 200 + k;
    vms.mgr.VmsWriteRow(image, 3, 250 * k + 7, 250 * k + 7, &value);
  }
  ASSERT_EQ(image->store->Flush(), 1);
  for (int k = 0; k < kTiles; ++k) vms.cache().VmsCacheEvictTile(image->store->Tile(k, 0));
  const uint32_t before = vms.swap().TransferCount();
  std::vector<uint32_t> row(250 * kTiles);
  ASSERT_EQ(vms.mgr.VmsReadRow(image, 3, 0, 250 * kTiles - 1, row.data()), 1);
  EXPECT_LT(vms.swap().TransferCount() - before, 4u) << "eight tiles in a few runs";
  for (int k = 0; k < kTiles; ++k) EXPECT_EQ(row[250 * k + 7], 200u + k) << k;
  // A read that does not sweep loads its tile alone.
  vms.cache().VmsCacheEvictTile(image->store->Tile(5, 0));
  vms.cache().VmsCacheEvictTile(image->store->Tile(6, 0));
  const uint32_t single = vms.swap().TransferCount();
  uint32_t value = 0;
  ASSERT_EQ(vms.mgr.VmsReadRow(image, 3, 250 * 5 + 7, 250 * 5 + 7, &value), 1);
  EXPECT_EQ(value, 205u);
  EXPECT_EQ(vms.swap().TransferCount() - single, 1u);
  EXPECT_FALSE(image->store->Tile(6, 0)->IsResident());
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store}));
  vms.mgr.VmsFree(&image);
}

TEST_F(RunTest, ANeighbourWhoseWriteFailsStaysResidentAndDirty) {
  for (int k = 0; k < 5; ++k) Put(k, 300 + k);
  // Blocks are handed out as tiles are first written to the file: tile 2's
  // block is the third, and writing it fails.
  vms.swap().SetFaultHook([](bool write, uint32_t block) { return write && block == 3; });
  Put(5, 305);
  EXPECT_FALSE(tile(0)->IsResident()) << "the tile given up was written on its own";
  EXPECT_TRUE(tile(2)->IsResident());
  EXPECT_TRUE(tile(2)->IsDirty());
  vms.swap().SetFaultHook(nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Get(k, 0), 300u + k) << k;
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store}));
}
