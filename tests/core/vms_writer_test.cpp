// Writing behind a row sweep: the rows of tiles a sweep has left are written
// on the write-behind thread, a tile whose write fails or that changes while
// it is written stays dirty, and the pixels and levels are those of a run
// without the thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
constexpr int kSide = 250;

VmsConfig Config(uint32_t slots, bool writeBehind) {
  VmsConfig config = SmallVmsConfig(slots);
  config.writeBehind = writeBehind;
  return config;
}

// Writes rows first..last of the image, each a pattern of its row and seed.
void Sweep(c_VmsMgr& mgr, c_Vms* image, int first, int last, uint32_t seed) {
  std::vector<uint32_t> row(image->width);
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < image->width; ++x) row[x] = (x * 2654435761u) ^ (y * 40503u) ^ seed;
    ASSERT_EQ(mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data()), 1) << y;
  }
}

std::vector<c_VmsTile*> TileRow(c_Vms* image, int ty) {
  std::vector<c_VmsTile*> tiles;
  for (int tx = 0; tx < image->store->TilesAcross(); ++tx) tiles.push_back(image->store->Tile(tx, ty));
  return tiles;
}
}  // namespace

TEST(WriteBehind, TheRowsASweepLeftAreWrittenAndStayResident) {
  c_VmsMgr mgr(Config(40, true));
  c_Vms* image = mgr.VmsCreate(4 * kSide, 3 * kSide, 32, 0, 1);
  Sweep(mgr, image, 0, 2 * kSide + 10, 1);
  ASSERT_NE(mgr.Writer(), nullptr);
  mgr.Writer()->Drain();
  for (int ty = 0; ty < 2; ++ty)
    for (c_VmsTile* t : TileRow(image, ty)) EXPECT_TRUE(t->IsResident() && !t->IsDirty()) << "row " << ty;
  for (c_VmsTile* t : TileRow(image, 2)) EXPECT_TRUE(t->IsDirty()) << "the row being written is left alone";
  // The clean tiles leave the cache without a write and come back intact.
  const std::vector<uint8_t> before = ReadAll(mgr, image);
  for (c_VmsTile* t : TileRow(image, 0)) mgr.Cache().VmsCacheEvictTile(t);
  for (c_VmsTile* t : TileRow(image, 0)) EXPECT_FALSE(t->IsResident());
  EXPECT_EQ(ReadAll(mgr, image), before);
  EXPECT_TRUE(SwapBlocksMatch(mgr.Swap(), {image->store}));
  mgr.VmsFree(&image);
}

TEST(WriteBehind, ATileWhoseWriteFailsStaysResidentAndDirty) {
  c_VmsMgr mgr(Config(40, true));
  bool failing = true;
  mgr.Swap().SetFaultHook([&failing](bool write, uint32_t) { return write && failing; });
  c_Vms* image = mgr.VmsCreate(3 * kSide, 2 * kSide, 32, 0, 1);
  Sweep(mgr, image, 0, kSide + 3, 2);
  mgr.Writer()->Drain();
  for (c_VmsTile* t : TileRow(image, 0)) EXPECT_TRUE(t->IsResident() && t->IsDirty());
  EXPECT_GE(mgr.VmsGetDiskStatus(), 2) << "the failed write is reported";
  failing = false;
  Sweep(mgr, image, kSide + 4, 2 * kSide - 1, 2);
  ASSERT_EQ(image->store->Flush(), 1);
  for (int ty = 0; ty < 2; ++ty)
    for (c_VmsTile* t : TileRow(image, ty)) EXPECT_FALSE(t->IsDirty());
  // Every pixel comes back from the file as it was written.
  for (int ty = 0; ty < 2; ++ty)
    for (c_VmsTile* t : TileRow(image, ty)) mgr.Cache().VmsCacheEvictTile(t);
  c_VmsMgr plain(Config(40, false));
  c_Vms* expected = plain.VmsCreate(3 * kSide, 2 * kSide, 32, 0, 1);
  Sweep(plain, expected, 0, 2 * kSide - 1, 2);
  EXPECT_EQ(ReadAll(mgr, image), ReadAll(plain, expected));
  plain.VmsFree(&expected);
  mgr.VmsFree(&image);
}

TEST(WriteBehind, ATileChangedWhileItIsWrittenStaysDirty) {
  c_VmsMgr mgr(Config(40, true));
  c_Vms* image = mgr.VmsCreate(kSide, 2 * kSide, 32, 0, 1);
  Sweep(mgr, image, 0, kSide - 1, 3);
  c_VmsTile* tile = image->store->Tile(0, 0);
  // The write of the tile waits inside the swap file until the tile has
  // been changed on this thread.
  std::mutex m;
  std::condition_variable cv;
  bool writing = false, changed = false;
  const std::thread::id self = std::this_thread::get_id();
  mgr.Swap().SetFaultHook([&](bool write, uint32_t) {
    if (!write || std::this_thread::get_id() == self) return false;
    std::unique_lock<std::mutex> hold(m);
    writing = true;
    cv.notify_all();
    cv.wait(hold, [&] { return changed; });
    return false;
  });
  Sweep(mgr, image, kSide, kSide, 3);  // enters the second row of tiles
  {
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return writing; });
  }
  const uint32_t pixel = 0xABCDEF;
  ASSERT_EQ(mgr.VmsWriteRow(image, 17, 5, 5, &pixel), 1);
  {
    std::lock_guard<std::mutex> hold(m);
    changed = true;
  }
  cv.notify_all();
  mgr.Writer()->Drain();
  mgr.Swap().SetFaultHook(nullptr);
  EXPECT_TRUE(tile->IsResident());
  EXPECT_TRUE(tile->IsDirty()) << "the write may hold the content of before the change";
  mgr.Cache().VmsCacheEvictTile(tile);
  uint32_t back = 0;
  ASSERT_EQ(mgr.VmsReadRow(image, 17, 5, 5, &back), 1);
  EXPECT_EQ(back, pixel);
  mgr.VmsFree(&image);
}

namespace {
// One random run of sweeps, spans, saves, undos, redos, copies and reads on
// two images over a small cache, with or without the write-behind thread.
class RandomRun {
 public:
  RandomRun(bool writeBehind, uint32_t seed) : mgr(Config(12, writeBehind)), rng(seed) {
    for (int k = 0; k < 2; ++k) {
      images[k] = mgr.VmsCreate(3 * kSide + 17, 4 * kSide - 9, k == 0 ? 32 : 8, 20 * k, 1);
      images[k]->store->SetUndoDepth(4);
      images[k]->store->EnableSave();
    }
  }
  ~RandomRun() {
    for (c_Vms*& i : images) mgr.VmsFree(&i);
  }
  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // Every step's results, for the other run to match.
  std::vector<int> Steps(int count) {
    std::vector<int> results;
    for (int i = 0; i < count; ++i) {
      const int k = Rand(2);
      c_Vms* image = images[k];
      switch (Rand(8)) {
        case 0: case 1: {
          const int first = Rand(image->height);
          const int last = std::min(image->height - 1, first + Rand(2 * kSide));
          SweepAny(image, first, last, static_cast<uint32_t>(rng()));
          break;
        }
        case 2: {
          std::vector<uint8_t> span(400 * 4);
          for (uint8_t& b : span) b = static_cast<uint8_t>(rng());
          const int x0 = Rand(image->width);
          results.push_back(mgr.VmsWriteRow(image, Rand(image->height), x0, x0 + 399, span.data()));
          break;
        }
        case 3: results.push_back(image->store->Save()); break;
        case 4: results.push_back(image->store->Undo()); break;
        case 5: results.push_back(image->store->Redo()); break;
        case 6: {
          std::vector<uint8_t> row(RowBytes(image));
          const int y = Rand(image->height);
          results.push_back(mgr.VmsReadRow(image, y, 0, image->width - 1, row.data()));
          results.push_back(static_cast<int>(row[Rand(static_cast<int>(row.size()))]));
          break;
        }
        default: results.push_back(image->store->Flush()); break;
      }
    }
    return results;
  }

  void SweepAny(c_Vms* image, int first, int last, uint32_t seed) {
    std::vector<uint8_t> row(RowBytes(image));
    for (int y = first; y <= last; ++y) {
      for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>((x * 31) ^ (y * 7) ^ seed);
      mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data());
    }
  }

  c_VmsMgr mgr;
  std::mt19937 rng;
  c_Vms* images[2] = {};
};
}  // namespace

class WriteBehindModel : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WriteBehindModel, MatchesARunWithoutTheThread) {
  RandomRun plain(false, GetParam()), behind(true, GetParam());
  for (int round = 0; round < 6; ++round) {
    ASSERT_EQ(behind.Steps(40), plain.Steps(40)) << "round " << round;
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(ReadAll(behind.mgr, behind.images[k]), ReadAll(plain.mgr, plain.images[k])) << "image " << k;
      ASSERT_EQ(behind.images[k]->store->UndoCount(), plain.images[k]->store->UndoCount());
      ASSERT_EQ(behind.images[k]->store->RedoCount(), plain.images[k]->store->RedoCount());
    }
    EXPECT_TRUE(SwapBlocksMatch(behind.mgr.Swap(), {behind.images[0]->store, behind.images[1]->store}));
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WriteBehindModel, ::testing::Values(1u, 2u, 3u, 4u));

TEST(WriteBehind, ImagesFreedWhileTheirRowsAreWrittenGiveEverythingBack) {
  c_VmsMgr mgr(Config(40, true));
  for (int i = 0; i < 12; ++i) {
    c_Vms* image = mgr.VmsCreate(2 * kSide, 3 * kSide, i % 2 ? 8 : 32, 0, 1);
    std::vector<uint8_t> row(RowBytes(image), static_cast<uint8_t>(i));
    for (int y = 0; y < image->height; ++y) ASSERT_EQ(mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data()), 1);
    // Freed at once: the thread may be writing the rows behind.
    mgr.VmsFree(&image);
  }
  mgr.Writer()->Drain();
  EXPECT_TRUE(mgr.Swap().LiveBlocks().empty());
  EXPECT_EQ(mgr.LiveImages(), 0);
}
