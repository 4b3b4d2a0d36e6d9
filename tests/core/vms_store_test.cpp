// Tiled stores: grid geometry, row splitting, levels and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
// Exercises stores that share one small page cache and one swap file. Rows are written and read by
// row, first pixel and count, and the store splits them over its tiles. Levels need EnableSave
// first, then a Save before the write that Undo is to take back. Many tests finish with
// SwapBlocksMatch over the stores they used, and the last one goes through the manager instead of
// a bare store.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : vms(16) {}
  // The fixture keeps ownership. Growing the vector moves only the unique_ptrs, so pointers handed
  // out earlier stay valid.
  c_VmsStore* NewStore() {
    stores.push_back(std::make_unique<c_VmsStore>(&vms.cache(), &vms.swap()));
    return stores.back().get();
  }
  // Declared before the stores, so that it is destroyed after them: they hold pointers to its
  // cache and swap file.
  SmallVms vms;
  std::vector<std::unique_ptr<c_VmsStore>> stores;
};
}  // namespace

TEST_F(StoreTest, GridGeometry) {
  struct Case {
    int bits, width, cells, across, lastWidth;
  };
  // A tile is 250 cells across. A cell holds one 32-bit pixel or four 8-bit ones, rounded up: 1001
  // pixels of 8 bits make 251 cells, so two tiles, the last one cell wide. lastWidth counts cells,
  // not pixels.
  for (Case c : {Case{32, 250, 250, 1, 250}, Case{32, 251, 251, 2, 1}, Case{8, 1000, 250, 1, 250},
                 Case{8, 1001, 251, 2, 1}, Case{8, 1, 1, 1, 1}}) {
    c_VmsStore* s = NewStore();
    ASSERT_EQ(c.bits == 32 ? s->Create32(c.width, 10, 0) : s->Create8(c.width, 10, 0), 1);
    EXPECT_EQ(s->WidthInCells(), c.cells) << c.bits << "/" << c.width;
    EXPECT_EQ(s->TilesAcross(), c.across) << c.bits << "/" << c.width;
    int w = 0;
    s->Tile(c.across - 1, 0)->GetRect(nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, c.lastWidth) << c.bits << "/" << c.width;
  }
}

TEST_F(StoreTest, RowSpanIsSplitAtTileBordersWithTheRemainderLast) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(1000, 1, 0xFFFFFFFF), 1);
  std::vector<uint32_t> ramp(700);
  std::iota(ramp.begin(), ramp.end(), 1u);
  ASSERT_EQ(s->WriteRow(ramp.data(), 0, 100, 700), 1);
  // Pieces of 150, 250, 250 and 50 cells.
  struct Piece {
    int tile, firstCell, count, firstValue;
  };
  // The span covers columns 100 to 799. Tile 0 takes 150 cells from its cell 100, so tile 1 starts
  // with value 151, tile 2 with 401 and tile 3 with 651, each 250 further on.
  for (Piece p : {Piece{0, 100, 150, 1}, Piece{1, 0, 250, 151}, Piece{2, 0, 250, 401}, Piece{3, 0, 50, 651}}) {
    std::vector<uint32_t> cells(p.count);
    ASSERT_TRUE(s->Tile(p.tile, 0)->ReadCells(cells.data(), 0, p.firstCell, p.count));
    for (int i = 0; i < p.count; ++i) ASSERT_EQ(cells[i], uint32_t(p.firstValue + i)) << "tile " << p.tile;
  }
  // Cell 50 of tile 3 is column 800, the first behind the span, and column 99 below is the last
  // before it; both must still hold the fill.
  uint32_t after = 0;
  s->Tile(3, 0)->ReadCells(&after, 0, 50, 1);
  EXPECT_EQ(after, 0xFFFFFFFFu);
  uint32_t before = 0;
  s->Tile(0, 0)->ReadCells(&before, 0, 99, 1);
  EXPECT_EQ(before, 0xFFFFFFFFu);
}

TEST_F(StoreTest, EightBitRowsUseThousandPixelTiles) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create8(2500, 300, 3), 1);
  std::vector<uint8_t> row(1500);
  // The values wrap at 256, but as 7 is odd they repeat only after 256 pixels, so a piece shifted
  // by a few pixels would show.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7);
  // Row 260 lies in the second row of tiles, and columns 900 to 2399 touch all three tiles across.
  ASSERT_EQ(s->WriteRow(row.data(), 260, 900, 1500), 1);
  std::vector<uint8_t> back(2500);
  ASSERT_EQ(s->ReadRow(back.data(), 260, 0, 2500), 1);
  for (int x = 0; x < 2500; ++x) {
    const uint8_t want = x >= 900 && x < 2400 ? row[x - 900] : 3;
    ASSERT_EQ(back[x], want) << x;
  }
}

TEST_F(StoreTest, SaveRecordsWheneverSavingIsOn) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(300, 300, 0), 1);
  // Save returns 1 when it records nothing because saving is off, and 0 when it has recorded a
  // level.
  EXPECT_EQ(s->Save(), 1) << "saving is off after a create";
  EXPECT_EQ(s->UndoCount(), 0);
  s->EnableSave();
  EXPECT_EQ(s->Save(), 0) << "the first save records, written or not";
  EXPECT_EQ(s->Save(), 0) << "an unchanged image still records a level";
  EXPECT_EQ(s->UndoCount(), 2);
  // Setting the depth empties the levels, so the five saves start from none: three fill the depth
  // and the last two each push out the oldest.
  s->SetUndoDepth(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s->Save(), 0);
  EXPECT_EQ(s->UndoCount(), 3) << "at the depth the oldest level goes, the count stays";
}

TEST_F(StoreTest, UnchangedPlaneKeepsStepWithAChangedOne) {
  // A colour plane and its alpha are saved together for every edit; both must
  // step back together even when only the colour changed.
  c_VmsStore* colour = NewStore();
  c_VmsStore* alpha = NewStore();
  ASSERT_EQ(colour->Create32(100, 100, 0), 1);
  ASSERT_EQ(alpha->Create8(100, 100, 255), 1);
  colour->EnableSave();
  alpha->EnableSave();
  uint8_t a = 10;
  colour->Save();
  alpha->Save();
  alpha->WriteRow(&a, 0, 0, 1);  // edit 1 changes the alpha
  colour->Save();
  // The alpha is not written after this save, yet the save must record a level. With only the
  // level from before edit 1, the undo below would bring back 255 instead of 10.
  alpha->Save();
  uint32_t c = 0x112233;
  colour->WriteRow(&c, 0, 0, 1);  // edit 2 changes only the colour
  EXPECT_EQ(colour->UndoCount(), alpha->UndoCount());
  colour->Undo();
  alpha->Undo();  // undo edit 2: the alpha of edit 1 must stay
  uint8_t back = 0;
  alpha->ReadRow(&back, 0, 0, 1);
  EXPECT_EQ(back, 10);
}

TEST_F(StoreTest, StepsAndTheirResults) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(300, 300, 0), 1);
  EXPECT_EQ(s->Undo(), -1);
  EXPECT_EQ(s->Redo(), -1);
  s->EnableSave();
  s->Save();
  uint32_t p = 5;
  s->WriteRow(&p, 1, 1, 1);
  EXPECT_EQ(s->Undo(), 0);
  // CanStep takes 1 for redo and 0 for undo. The only level has moved to the redo side, so one
  // answer is yes and the other no.
  EXPECT_EQ(s->CanStep(1), 1);
  EXPECT_EQ(s->CanStep(0), 0);
  s->WriteRow(&p, 2, 2, 1);  // a write drops every redo level
  EXPECT_EQ(s->CanStep(1), 0);
  EXPECT_EQ(s->Redo(), -1);
}

TEST_F(StoreTest, SetUndoDepthEmptiesTheLevels) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(300, 300, 0), 1);
  // The return value is the depth that was set before: 50 for a new store, then 30 in the second
  // call.
  EXPECT_EQ(s->SetUndoDepth(30), 50);
  s->EnableSave();
  s->Save();
  s->Save();
  // Leaves one level on each side, so that the checks below cover the undo and the redo levels.
  s->Undo();
  EXPECT_EQ(s->SetUndoDepth(100), 30);
  EXPECT_EQ(s->UndoCount(), 0);
  EXPECT_EQ(s->RedoCount(), 0);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {s}));
}

// The read of the depth waits for the store's lock as its change does, so
// that a thread that holds the lock sees no change while it works.
TEST_F(StoreTest, UndoDepthIsReadAndChangedUnderTheStoreLock) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(10, 10, 0), 1);
  std::atomic<int> read{-1};
  s->Lock().Lock();
  std::thread reader([&] { read.store(s->UndoDepth()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(read.load(), -1) << "the depth was read while another thread held the lock";
  // This thread already holds the lock, so the call relies on the lock being re-entrant. The depth
  // changes before the release, which is why the waiting reader must get 7 and not 50.
  EXPECT_EQ(s->SetUndoDepth(7), 50);
  s->Lock().Unlock();
  reader.join();
  EXPECT_EQ(read.load(), 7);
}

// A copy writes the destination: its redo levels go as with every write,
// so that a redo after the copy cannot throw the copy away.
TEST_F(StoreTest, CopyIntoASameSizedDestinationClearsItsRedoLevels) {
  c_VmsStore* src = NewStore();
  c_VmsStore* d = NewStore();
  ASSERT_EQ(src->Create32(300, 300, 0x00020202), 1);
  ASSERT_EQ(d->Create32(300, 300, 0), 1);
  d->EnableSave();
  d->Save();
  uint32_t p = 0x123456;
  d->WriteRow(&p, 0, 0, 1);
  // A second level, so that the undo leaves one undo and one redo level. The copy must drop the
  // redo level and keep the other.
  d->Save();
  ASSERT_EQ(d->Undo(), 0);
  ASSERT_EQ(d->RedoCount(), 1);
  ASSERT_EQ(src->CopyTo(d), 1);
  EXPECT_EQ(d->RedoCount(), 0);
  EXPECT_EQ(d->Redo(), -1);
  uint32_t q = 0;
  d->ReadRow(&q, 0, 0, 1);
  EXPECT_EQ(q, 0x00020202u);
  EXPECT_EQ(d->UndoCount(), 1);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {src, d}));
}

TEST_F(StoreTest, CopyKeepsLevelsOfASameSizedDestinationOnly) {
  c_VmsStore* src = NewStore();
  c_VmsStore* same = NewStore();
  c_VmsStore* other = NewStore();
  ASSERT_EQ(src->Create32(300, 300, 0x00010101), 1);
  ASSERT_EQ(same->Create32(300, 300, 0), 1);
  // Differs in cell width and in size, so the copy has to rebuild it: it becomes a 32-bit store,
  // loses its levels and has saving switched off.
  ASSERT_EQ(other->Create8(40, 40, 0), 1);
  uint32_t p = 0xABCDEF;
  // Pixel 299, 299 lies in the last of the four tiles and pixel 0, 0 in the first, so the reads
  // below check a written tile and one that holds only its fill.
  src->WriteRow(&p, 299, 299, 1);
  for (c_VmsStore* d : {same, other}) {
    d->EnableSave();
    d->Save();
  }
  ASSERT_EQ(src->CopyTo(same), 1);
  ASSERT_EQ(src->CopyTo(other), 1);
  EXPECT_EQ(same->UndoCount(), 1);
  EXPECT_TRUE(same->SaveEnabled());
  EXPECT_EQ(other->UndoCount(), 0);
  EXPECT_FALSE(other->SaveEnabled());
  EXPECT_EQ(other->CellBits(), 32);
  for (c_VmsStore* d : {same, other}) {
    uint32_t q = 0;
    d->ReadRow(&q, 299, 299, 1);
    EXPECT_EQ(q, p);
    d->ReadRow(&q, 0, 0, 1);
    EXPECT_EQ(q, 0x00010101u);
  }
  EXPECT_EQ(same->Undo(), 0);  // the destination's own level still works
  // Starts as 1 because the expected pixel is 0: a read that delivered nothing would otherwise
  // pass.
  uint32_t q = 1;
  same->ReadRow(&q, 299, 299, 1);
  EXPECT_EQ(q, 0u);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {src, same, other}));
}

TEST_F(StoreTest, GridsBeyond14400TilesAreRefused) {
  c_VmsStore* s = NewStore();
  // 30000 / 250 gives 120 tiles each way, 14400 in all, which is just allowed. One more row of
  // pixels needs a 121st row of tiles.
  EXPECT_EQ(s->Create32(30000, 30000, 0), 1);
  EXPECT_EQ(s->TileCount(), 14400u);
  EXPECT_EQ(s->Create32(30000, 30001, 0), 0);
  // 120001 pixels of 8 bits need 30001 cells, hence 121 tiles across, while 120000 pixels fit 120.
  EXPECT_EQ(s->Create8(120001, 30000, 0), 0);
  EXPECT_EQ(s->Create8(120000, 30000, 0), 1);
  // About 8.6 million tiles each way: their product does not fit 32 bits and must not wrap round
  // to a count that looks allowed.
  EXPECT_EQ(s->Create32(0x7FFFFFFF, 0x7FFFFFFF, 0), 0);
}

TEST_F(StoreTest, CreatesAreRefusedWhileDiskSpaceIsShort) {
  VmsConfig config = SmallVmsConfig(8);
  uint64_t freeBytes = 0;
  // The probe reads the variable by reference, so the assignment further down changes the answer
  // without a new manager.
  config.swap.freeSpaceProbe = [&freeBytes] { return freeBytes; };
  c_VmsMgr mgr(config);
  c_VmsStore s(&mgr.Cache(), &mgr.Swap());
  EXPECT_EQ(s.Create32(10, 10, 0), 0);
  freeBytes = uint64_t(1) << 30;
  EXPECT_EQ(s.Create32(10, 10, 0), 1);
}

TEST_F(StoreTest, ResizeKeepsTilesInsideAndLevelsInStep) {
  c_VmsStore* s = NewStore();
  ASSERT_EQ(s->Create32(300, 300, 7), 1);
  s->EnableSave();
  uint32_t p = 42;
  s->WriteRow(&p, 10, 10, 1);
  s->Save();
  // The grid goes from 2 by 2 to 3 by 2 tiles. Row 255, column 650 lies in a tile that is new, and
  // it must read as the fill given at the create.
  ASSERT_EQ(s->Resize(700, 260), 0);
  EXPECT_EQ(s->TilesAcross(), 3);
  EXPECT_EQ(s->TilesDown(), 2);
  uint32_t q = 0;
  s->ReadRow(&q, 10, 10, 1);
  EXPECT_EQ(q, 42u);
  s->ReadRow(&q, 255, 650, 1);
  EXPECT_EQ(q, 7u);
  // New tiles need a level too: one Undo steps the whole grid, so the counts of its tiles must
  // agree.
  for (size_t k = 0; k < s->TileCount(); ++k) EXPECT_EQ(s->TileAt(k)->UndoCount(), 1);
  EXPECT_EQ(s->Undo(), 0);
  ASSERT_EQ(s->Resize(100, 100), 0);
  EXPECT_EQ(s->TileCount(), 1u);
  EXPECT_EQ(s->Resize(0, 10), -1);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {s}));
}

// A tile that held only its fill gets its rows as they are first written;
// the rows not written yet read as the fill however they are read, and
// nothing of what the slot held before shows.
TEST(StoreFill, RowsNotWrittenYetReadAsTheFillWhileResidentAndAfterPagingOut) {
  SmallVms vms(8);
  const uint32_t fill = 0x005A5A5A;  // grey 0x5A
  // A slot that held other pixels before.
  c_Vms* before = vms.mgr.VmsCreate(250, 250, 32, 0, 1);
  // A value that is neither the fill nor one written later, so leftovers of this image in a reused
  // slot would show up in the comparisons.
  std::vector<uint32_t> row(300, 0xDEADBEEF);
  for (int y = 0; y < 250; ++y) ASSERT_EQ(vms.mgr.VmsWriteRow(before, y, 0, 249, row.data()), 1);
  vms.mgr.VmsFree(&before);

  c_Vms* image = vms.mgr.VmsCreate(300, 250, 32, 0x5A, 1);
  std::vector<uint32_t> expected(300 * 250, fill);
  // Whole rows of the first tile, out of order, and a part of a row.
  const struct {
    // The image is a tile of 250 columns beside one of 50. Row 120 runs over both; the other
    // writes stay in the first, two of them covering just part of their row, whose rest must read
    // as the fill.
    int y, x0, x1;
  } writes[] = {{3, 0, 249}, {0, 0, 249}, {120, 0, 299}, {60, 17, 40}, {200, 0, 0}};
  for (const auto& w : writes) {
    // With x below 1000 each position gets its own value, such as 60017 for row 60, column 17, so
    // misplaced pixels are noticed.
    for (int x = w.x0; x <= w.x1; ++x) row[x - w.x0] = static_cast<uint32_t>(w.y * 1000 + x);
    ASSERT_EQ(vms.mgr.VmsWriteRow(image, w.y, w.x0, w.x1, row.data()), 1);
    std::copy(row.begin(), row.begin() + (w.x1 - w.x0 + 1), expected.begin() + w.y * 300 + w.x0);
  }
  std::vector<int> columns(300);
  std::iota(columns.begin(), columns.end(), 0);
  // The plan is made once and used for each row in both passes, so it has to stay usable after the
  // tiles have been paged out.
  VmsColumnPlan plan;
  ASSERT_EQ(vms.mgr.VmsPlanColumns(image, columns.data(), 300, 0, &plan), 1);
  for (const char* when : {"resident", "paged out and back"}) {
    SCOPED_TRACE(when);
    for (int y = 0; y < 250; ++y) {
      std::vector<uint32_t> byRow(300), byColumns(300), byPlan(300);
      ASSERT_EQ(vms.mgr.VmsReadRow(image, y, 0, 299, byRow.data()), 1);
      ASSERT_EQ(vms.mgr.VmsReadColumns(image, y, columns.data(), 300, byColumns.data()), 1);
      ASSERT_EQ(vms.mgr.VmsReadColumns(image, y, plan, byPlan.data()), 1);
      const std::vector<uint32_t> want(expected.begin() + y * 300, expected.begin() + (y + 1) * 300);
      ASSERT_EQ(byRow, want) << "row " << y;
      ASSERT_EQ(byColumns, want) << "row " << y;
      ASSERT_EQ(byPlan, want) << "row " << y;
    }
    // Flushing writes the changed tiles to the swap file before they are evicted, so the second
    // pass has to load them from there.
    ASSERT_EQ(image->store->Flush(), 1);
    for (size_t k = 0; k < image->store->TileCount(); ++k) vms.cache().VmsCacheEvictTile(image->store->TileAt(k));
  }
  vms.mgr.VmsFree(&image);
}
