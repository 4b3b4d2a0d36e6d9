// A swap file that refuses writes: nothing is lost and the failure shows.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
// A page cache so small that loading a third tile must page one out, which makes a refused write
// show up within a single row of pixels.
class FaultTest : public ::testing::Test {
 protected:
  FaultTest() : vms(3) {  // two tile slots
    // The hook reads the flag on each swap access, so a test turns failures on and off midway
    // without installing it again. Reads still work.
    vms.swap().SetFaultHook([this](bool write, uint32_t) { return write && failing; });
  }
  SmallVms vms;
  bool failing = false;
};
}  // namespace

TEST_F(FaultTest, TileWhosePageOutFailsStaysResidentAndDirty) {
  c_Vms* image = vms.mgr.VmsCreate(1000, 10, 32, 0, 1);  // four tiles in a row
  std::vector<uint32_t> row(1000);
  // Values run from 1 to 1000, so no pixel can be mistaken for the fill of 0.
  for (int x = 0; x < 1000; ++x) row[x] = x + 1;
  failing = true;
  // With 250 pixels per tile, tiles 0 and 1 take both slots and are dirty. Tile 2 needs one of
  // them written out first; that is refused, so the call returns 0.
  EXPECT_EQ(vms.mgr.VmsWriteRow(image, 3, 0, 999, row.data()), 0) << "tiles 2 and 3 found no slot";
  EXPECT_GE(vms.mgr.VmsGetDiskStatus(), 2);
  c_VmsTile* t0 = image->store->Tile(0, 0);
  EXPECT_TRUE(t0->IsResident());
  EXPECT_TRUE(t0->IsDirty());
  EXPECT_EQ(vms.mgr.VmsCreate(10, 10, 32, 0, 1), nullptr) << "no new images while writes fail";

  failing = false;
  // The buffer's first entry belongs to the first column asked for, hence the offset of 500.
  // Columns 0 to 499 are not sent again, so the comparison below proves that the first write was
  // kept.
  EXPECT_EQ(vms.mgr.VmsWriteRow(image, 3, 500, 999, row.data() + 500), 1);
  std::vector<uint32_t> back(1000);
  ASSERT_EQ(vms.mgr.VmsReadRow(image, 3, 0, 999, back.data()), 1);
  EXPECT_EQ(back, row) << "the pixels written while the disk refused are kept";
  EXPECT_EQ(vms.swap().GetDiskStatus(), 0) << "new images can be made again";
  EXPECT_EQ(vms.mgr.VmsGetDiskStatus(), 2) << "the failure stays reported until it was shown";
  vms.mgr.VmsDiskStatusShown();
  EXPECT_EQ(vms.mgr.VmsGetDiskStatus(), 0);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store}));
  vms.mgr.VmsFree(&image);
}

TEST_F(FaultTest, SaveThatCannotWriteRecordsNothing) {
  c_Vms* image = vms.mgr.VmsCreate(300, 10, 32, 0, 1);
  image->store->EnableSave();
  uint32_t p = 5;
  // Columns 0 and 260 lie in different tiles, so both tiles of the image are dirty when the save
  // starts.
  vms.mgr.VmsWriteRow(image, 0, 0, 0, &p);
  vms.mgr.VmsWriteRow(image, 0, 260, 260, &p);
  failing = true;
  // Save returns 1 on failure and 0 on success. A level recorded on just one of the tiles would
  // let a later undo mix two states of the picture.
  EXPECT_EQ(image->store->Save(), 1);
  for (size_t k = 0; k < image->store->TileCount(); ++k)
    EXPECT_EQ(image->store->TileAt(k)->UndoCount(), 0) << "all tiles keep the same levels";
  EXPECT_EQ(image->store->Undo(), -1);
  failing = false;
  // The pixels are not written again: the failed save must have left enough behind for a plain
  // retry.
  EXPECT_EQ(image->store->Save(), 0);
  EXPECT_EQ(image->store->UndoCount(), 1);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store}));
  vms.mgr.VmsFree(&image);
}

TEST_F(FaultTest, UndoThatCannotWriteTheRedoLevelStepsNothing) {
  c_Vms* image = vms.mgr.VmsCreate(300, 10, 32, 0, 1);
  image->store->EnableSave();
  // Records the blank picture, so the undo below has 0 to return to at the pixel that is about to
  // become 5.
  image->store->Save();
  uint32_t p = 5;
  vms.mgr.VmsWriteRow(image, 0, 0, 0, &p);
  failing = true;
  // An undo must first put the current content in the file as the redo level. If that fails it
  // must not step back, or the 5 would be lost.
  EXPECT_EQ(image->store->Undo(), -1);
  uint32_t q = 0;
  vms.mgr.VmsReadRow(image, 0, 0, 0, &q);
  EXPECT_EQ(q, 5u);
  failing = false;
  EXPECT_EQ(image->store->Undo(), 0);
  vms.mgr.VmsReadRow(image, 0, 0, 0, &q);
  EXPECT_EQ(q, 0u);
  EXPECT_EQ(image->store->Redo(), 0);
  vms.mgr.VmsReadRow(image, 0, 0, 0, &q);
  EXPECT_EQ(q, 5u);
  vms.mgr.VmsFree(&image);
}

TEST_F(FaultTest, ReadFailuresAreReportedAndGiveZeros) {
  c_Vms* image = vms.mgr.VmsCreate(750, 1, 32, 0, 1);
  std::vector<uint32_t> row(750, 0x090909);
  // Three tiles share two slots.
  vms.mgr.VmsWriteRow(image, 0, 0, 749, row.data());  // tile 0 is paged out by tile 2
  ASSERT_FALSE(image->store->Tile(0, 0)->IsResident());
  // Replaces the fixture's hook: now reads fail and writes succeed.
  vms.swap().SetFaultHook([](bool write, uint32_t) { return !write; });
  uint32_t p = 0;
  EXPECT_EQ(vms.mgr.VmsReadRow(image, 0, 0, 0, &p), 0);
  // Starting at -1 shows that the failing calls do store zeros rather than leave the outputs
  // alone.
  int r[4] = {-1, -1, -1, -1}, g[4] = {-1, -1, -1, -1}, b[4] = {-1, -1, -1, -1}, v[4] = {-1, -1, -1, -1};
  EXPECT_EQ(vms.mgr.VmsGetQuadRGB(image, 0, 0, r, g, b), 0);
  EXPECT_EQ(vms.mgr.VmsGetQuad(image, 0, 0, v), 0);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(r[k] == 0 && g[k] == 0 && b[k] == 0 && v[k] == 0) << k;

  // A write that succeeds does not hide a read that failed.
  vms.mgr.VmsWriteRow(image, 0, 700, 749, row.data());
  EXPECT_EQ(vms.swap().GetDiskStatus(), 2);
  vms.swap().SetFaultHook(nullptr);
  EXPECT_EQ(vms.mgr.VmsReadRow(image, 0, 0, 0, &p), 1);
  EXPECT_EQ(p, 0x090909u);
  ASSERT_EQ(vms.mgr.VmsGetQuadRGB(image, 0, 0, r, g, b), 1);
  // The image has one row, so the lower half of the quad repeats row 0 and entry 3 is pixel (1,
  // 0), with 9 in each channel.
  EXPECT_EQ(r[3], 9);
  EXPECT_EQ(vms.swap().GetDiskStatus(), 0) << "the block reads back";
  EXPECT_EQ(vms.mgr.VmsGetDiskStatus(), 2) << "until the failure was shown";
  vms.mgr.VmsDiskStatusShown();
  EXPECT_EQ(vms.mgr.VmsGetDiskStatus(), 0);
  vms.mgr.VmsFree(&image);
}

TEST_F(FaultTest, CopyWhoseTileCopyFailsLeavesARecordOfTheRebuiltStore) {
  c_Vms* source = vms.mgr.VmsCreate(300, 10, 32, 0, 1);
  std::vector<uint32_t> row(300, 0x445566);
  for (int y = 0; y < 10; ++y) vms.mgr.VmsWriteRow(source, y, 0, 299, row.data());
  // The depth differs from the source's on purpose, which forces the copy to rebuild the store
  // before it moves any tile.
  c_Vms* destination = vms.mgr.VmsCreate(300, 10, 8, 0, 1);
  failing = true;  // the store is rebuilt at 32 bits, then its tiles cannot be written
  EXPECT_EQ(vms.mgr.VmsCopy(destination, source), 0);
  EXPECT_EQ(destination->store->CellBits(), 32);
  EXPECT_EQ(destination->bits, 32);
  EXPECT_EQ(destination->bytesPerPixel, 4);
  EXPECT_EQ(destination->stride, 1200);
  // A row buffer sized by the record holds what the store hands out.
  std::vector<uint8_t> back(RowBytes(destination));
  // Had the record stayed at 8 bits, the buffer would hold 300 bytes while the store delivers
  // 1200.
  vms.mgr.VmsReadRow(destination, 9, 0, destination->width - 1, back.data());
  failing = false;
  ASSERT_EQ(vms.mgr.VmsCopy(destination, source), 1);
  EXPECT_EQ(ReadAll(vms.mgr, destination), ReadAll(vms.mgr, source));
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {source->store, destination->store}));
  vms.mgr.VmsFree(&source);
  vms.mgr.VmsFree(&destination);
}

TEST_F(FaultTest, LevelPushThatCannotWriteLeavesTheTileDirty) {
  // Exactly one tile.
  c_Vms* image = vms.mgr.VmsCreate(250, 250, 32, 0, 1);
  uint32_t p = 7;
  vms.mgr.VmsWriteRow(image, 0, 0, 0, &p);
  c_VmsTile* tile = image->store->Tile(0, 0);
  failing = true;
  EXPECT_EQ(tile->PushUndo(), 0);
  EXPECT_EQ(tile->PushRedo(), 0);
  EXPECT_EQ(tile->UndoCount() + tile->RedoCount(), 0);
  EXPECT_TRUE(tile->IsDirty());
  failing = false;
  // Once pushed, the content is in the file, so the tile turns clean and names a block.
  EXPECT_EQ(tile->PushUndo(), 1);
  EXPECT_FALSE(tile->IsDirty());
  EXPECT_NE(tile->Block(), 0u);
  vms.mgr.VmsFree(&image);
}
