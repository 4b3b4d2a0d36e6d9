// Tiles: fill-only content, loading, and the per-tile undo levels.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
// A 32-bit image two tiles wide in a private cache of three tile slots.
class TileTest : public ::testing::Test {
 protected:
  TileTest() : vms(4) {
    image = vms.mgr.VmsCreate(500, 250, 32, 9, 1);
    image->store->EnableSave();
  }
  ~TileTest() override { vms.mgr.VmsFree(&image); }
  c_VmsTile* tile(int k) { return image->store->Tile(k, 0); }
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    vms.mgr.VmsReadRow(image, y, x, x, &p);
    return p;
  }
  void Put(int x, int y, uint32_t p) { ASSERT_TRUE(vms.mgr.VmsWriteRow(image, y, x, x, &p)); }
  ::testing::AssertionResult NoLeaks() { return SwapBlocksMatch(vms.swap(), {image->store}); }

  SmallVms vms;
  c_Vms* image = nullptr;
};
const uint32_t kFill = 0x00090909;
}  // namespace

TEST_F(TileTest, UnwrittenTileReadsItsFillWithoutSlotOrBlock) {
  std::vector<uint32_t> row(250);
  ASSERT_TRUE(tile(0)->ReadCells(row.data(), 17, 0, 250));
  for (uint32_t p : row) EXPECT_EQ(p, kFill);
  EXPECT_FALSE(tile(0)->IsResident());
  EXPECT_FALSE(tile(0)->HasData());
  EXPECT_EQ(tile(0)->Block(), 0u);
}

TEST_F(TileTest, FirstWriteFillsTheRestOfTheBuffer) {
  Put(3, 4, 0x00FF00FF);
  EXPECT_TRUE(tile(0)->IsResident());
  EXPECT_TRUE(tile(0)->IsDirty());
  std::vector<uint32_t> row(250);
  for (int r : {0, 4, 249}) {
    ASSERT_TRUE(tile(0)->ReadCells(row.data(), r, 0, 250));
    for (int c = 0; c < 250; ++c) EXPECT_EQ(row[c], r == 4 && c == 3 ? 0x00FF00FFu : kFill) << r << "," << c;
  }
}

TEST_F(TileTest, UndoRestoresTheSavedContentAndRedoTheWrittenOne) {
  Put(10, 10, 0x111111);
  ASSERT_EQ(image->store->Save(), 0);
  Put(10, 10, 0x222222);
  ASSERT_EQ(image->store->Undo(), 0);
  EXPECT_EQ(Pixel(10, 10), 0x111111u);
  ASSERT_EQ(image->store->Redo(), 0);
  EXPECT_EQ(Pixel(10, 10), 0x222222u);
  EXPECT_TRUE(NoLeaks());
}

TEST_F(TileTest, UnchangedTileSharesItsBlockAndIsNotOverwrittenLater) {
  Put(1, 1, 0x0000AA);    // tile 0
  Put(300, 1, 0x0000BB);  // tile 1
  ASSERT_EQ(image->store->Save(), 0);
  Put(300, 1, 0x0000CC);  // the first edit changes only tile 1
  ASSERT_EQ(image->store->Save(), 0);
  Put(300, 1, 0x0000EE);  // and so does the second
  const uint32_t shared = tile(0)->Block();
  ASSERT_NE(shared, 0u);
  // Undo the second edit: tile 0 gets back the block it already holds.
  ASSERT_EQ(image->store->Undo(), 0);
  EXPECT_EQ(tile(0)->Block(), shared);
  EXPECT_EQ(Pixel(1, 1), 0x0000AAu);
  EXPECT_EQ(Pixel(300, 1), 0x0000CCu);
  // Writing tile 0 now must not touch the block that both levels name.
  Put(1, 1, 0x0000DD);
  vms.cache().VmsCacheEvictTile(tile(0));  // paged out: its content goes to a block
  EXPECT_NE(tile(0)->Block(), shared);
  EXPECT_EQ(Pixel(1, 1), 0x0000DDu);
  ASSERT_EQ(image->store->Undo(), 0);
  EXPECT_EQ(Pixel(1, 1), 0x0000AAu);
  EXPECT_EQ(Pixel(300, 1), 0x0000BBu);
  EXPECT_TRUE(NoLeaks());
}

TEST_F(TileTest, UndoToAFillOnlyLevelGivesTheSlotBack) {
  ASSERT_EQ(image->store->Save(), 0);  // both tiles only hold the fill
  Put(2, 2, 0x123456);
  ASSERT_TRUE(tile(0)->IsResident());
  ASSERT_EQ(image->store->Undo(), 0);
  EXPECT_FALSE(tile(0)->IsResident());
  EXPECT_FALSE(tile(0)->HasData());
  EXPECT_EQ(vms.cache().SlotOf(tile(0)), -1);
  EXPECT_EQ(Pixel(2, 2), kFill);
  ASSERT_EQ(image->store->Redo(), 0);
  EXPECT_EQ(Pixel(2, 2), 0x123456u);
  EXPECT_TRUE(NoLeaks());
}

TEST_F(TileTest, UniformBufferBecomesTheFill) {
  std::vector<uint32_t> row(500, 0x00445566);
  for (int y = 0; y < 250; ++y) vms.mgr.VmsWriteRow(image, y, 0, 249, row.data());
  EXPECT_EQ(tile(0)->IsUniform(), 1);
  EXPECT_EQ(tile(0)->Fill(), 0x00445566u);
  Put(0, 0, 1);
  EXPECT_EQ(tile(0)->IsUniform(), 0);
}

TEST_F(TileTest, DestroyingAnImageGivesEveryBlockBack) {
  for (int round = 0; round < 4; ++round) {
    for (int y = 0; y < 250; y += 50) Put(round * 100, y, round);
    image->store->Save();
  }
  image->store->Undo();
  EXPECT_TRUE(NoLeaks());
  vms.mgr.VmsFree(&image);
  EXPECT_TRUE(vms.swap().LiveBlocks().empty());
}
