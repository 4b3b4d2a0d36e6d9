// The swap-file thread beside a row sweep: the rows of tiles a writing sweep
// has left are written behind it, a tile whose write fails or that changes
// while it is written stays dirty, the sweep waits for the rows it left and
// reuses a few rows of slots in an image the cache cannot hold; the row after the one a reading sweep
// enters is read ahead, a tile whose content does not arrive is loaded again,
// a tile written while its content is on its way keeps the write and a read
// ahead that finds no slot at once gives up; and the pixels and levels are
// those of a run without the thread. A copy between two images does not
// hold one while it waits for the other.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
constexpr int kSide = 250;

VmsConfig Config(uint32_t slots, bool thread) {
  VmsConfig config = SmallVmsConfig(slots);
  config.writeBehind = config.readAhead = thread;
  return config;
}

// Reads rows first..last of the image, as a sweep does.
void ReadSweep(c_VmsMgr& mgr, c_Vms* image, int first, int last) {
  std::vector<uint8_t> row(RowBytes(image));
  for (int y = first; y <= last; ++y) ASSERT_EQ(mgr.VmsReadRow(image, y, 0, image->width - 1, row.data()), 1) << y;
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
  ASSERT_NE(mgr.IoThread(), nullptr);
  mgr.IoThread()->Drain();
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
  mgr.IoThread()->Drain();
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
  mgr.IoThread()->Drain();
  mgr.Swap().SetFaultHook(nullptr);
  EXPECT_TRUE(tile->IsResident());
  EXPECT_TRUE(tile->IsDirty()) << "the write may hold the content of before the change";
  mgr.Cache().VmsCacheEvictTile(tile);
  uint32_t back = 0;
  ASSERT_EQ(mgr.VmsReadRow(image, 17, 5, 5, &back), 1);
  EXPECT_EQ(back, pixel);
  mgr.VmsFree(&image);
}

// The swap-file threads write slowly here, far slower than the sweep fills
// its rows: the sweep waits for them instead of running ahead, so that the
// page cache never has to write one of its tiles on its own thread, and its
// flush is left with the row it ended in.
TEST(WriteBehind, ASweepWaitsForTheRowsItLeftAndWritesOnlyItsLastRowItself) {
  constexpr int kAcross = 4, kDown = 30;
  c_VmsMgr mgr(Config(60, true));  // half the image's tiles
  const std::thread::id self = std::this_thread::get_id();
  std::atomic<int> ownWrites{0};
  mgr.Swap().SetFaultHook([&](bool write, uint32_t) {
    if (!write) return false;
    if (std::this_thread::get_id() == self)
      ++ownWrites;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
  });
  c_Vms* image = mgr.VmsCreate(kAcross * kSide, kDown * kSide, 32, 0, 1);
  std::vector<uint32_t> row(image->width);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) row[x] = (x * 2654435761u) ^ (y * 40503u);
    ASSERT_EQ(mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data()), 1) << y;
    // Of the rows of tiles the sweep has left, two at most are still on
    // their way to the file (either thread may finish its row first).
    int behind = 0;
    for (int ty = 0; ty < y / kSide; ++ty) {
      const std::vector<c_VmsTile*> tiles = TileRow(image, ty);
      behind += std::any_of(tiles.begin(), tiles.end(), [](c_VmsTile* t) { return t->IsDirty(); });
    }
    ASSERT_LE(behind, 2) << "rows of tiles left dirty behind row " << y;
  }
  EXPECT_EQ(ownWrites.load(), 0) << "tiles written on the sweep's thread before its flush";
  ASSERT_EQ(image->store->Flush(), 1);
  EXPECT_LE(ownWrites.load(), kAcross) << "the flush wrote more than the last row";
  mgr.Swap().SetFaultHook(nullptr);
  c_VmsMgr plain(Config(200, false));
  c_Vms* expected = plain.VmsCreate(image->width, image->height, 32, 0, 1);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) row[x] = (x * 2654435761u) ^ (y * 40503u);
    ASSERT_EQ(plain.VmsWriteRow(expected, y, 0, image->width - 1, row.data()), 1);
  }
  EXPECT_EQ(ReadAll(mgr, image), ReadAll(plain, expected));
  EXPECT_TRUE(SwapBlocksMatch(mgr.Swap(), {image->store}));
  plain.VmsFree(&expected);
  mgr.VmsFree(&image);
}

// An image that the cache holds keeps its dirty tiles there while the disk
// is slow: its sweep does not wait for the rows it left.
TEST(WriteBehind, ASweepThroughAnImageTheCacheHoldsDoesNotWaitForTheDisk) {
  c_VmsMgr mgr(Config(100, true));
  c_Vms* image = mgr.VmsCreate(4 * kSide, 20 * kSide, 32, 0, 1);
  // Written once, so that every tile has its block: the swap-file threads
  // claim a row again without the file, and then wait in it below.
  Sweep(mgr, image, 0, image->height - 1, 11);
  ASSERT_EQ(image->store->Flush(), 1);
  std::mutex m;
  std::condition_variable cv;
  bool release = false, swept = false;
  const std::thread::id self = std::this_thread::get_id();
  // The swap-file threads' writes wait until the sweep has ended.
  mgr.Swap().SetFaultHook([&](bool write, uint32_t) {
    if (!write || std::this_thread::get_id() == self) return false;
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return release; });
    return false;
  });
  std::thread sweep([&] {
    Sweep(mgr, image, 0, image->height - 1, 12);
    std::lock_guard<std::mutex> hold(m);
    swept = true;
    cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> hold(m);
    EXPECT_TRUE(cv.wait_for(hold, std::chrono::seconds(20), [&] { return swept; }))
        << "the sweep waited for writes that cannot end";
    release = true;
  }
  cv.notify_all();
  sweep.join();
  ASSERT_EQ(image->store->Flush(), 1);
  mgr.Swap().SetFaultHook(nullptr);
  for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
  c_VmsMgr plain(Config(100, false));
  c_Vms* expected = plain.VmsCreate(image->width, image->height, 32, 0, 1);
  Sweep(plain, expected, 0, image->height - 1, 12);
  EXPECT_EQ(ReadAll(mgr, image), ReadAll(plain, expected));
  plain.VmsFree(&expected);
  mgr.VmsFree(&image);
}

// The slots that the image's tiles held at some time during a sweep.
struct SlotsSeen {
  void Look(c_VmsMgr& mgr, c_Vms* image) {
    for (size_t k = 0; k < image->store->TileCount(); ++k) {
      const int slot = mgr.Cache().SlotOf(image->store->TileAt(k));
      if (slot > 0) seen.insert(slot);
    }
  }
  std::set<int> seen;
};

// A sweep through an image that the cache cannot hold keeps reusing a few
// rows of its own slots rather than touching every slot once; an image that
// the cache holds keeps all its tiles.
TEST(WriteBehind, ASweepBeyondTheCacheReusesAFewRowsOfSlots) {
  constexpr int kAcross = 4;
  struct Case {
    int down;
    size_t mostSlots;  // slots the image's tiles may have used
  };
  // 8 rows of tiles held before the sweep reuses its own, and two more
  // rows while the oldest of them wait to be written.
  for (Case c : {Case{40, 10 * kAcross}, Case{20, 20 * kAcross}}) {
    c_VmsMgr mgr(Config(100, true));
    c_Vms* image = mgr.VmsCreate(kAcross * kSide, c.down * kSide, 32, 0, 1);
    SlotsSeen slots;
    std::vector<uint32_t> row(image->width);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) row[x] = (x * 2654435761u) ^ (y * 40503u);
      ASSERT_EQ(mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data()), 1) << y;
      if (y % kSide == kSide - 1) slots.Look(mgr, image);
    }
    ASSERT_EQ(image->store->Flush(), 1);
    EXPECT_LE(slots.seen.size(), c.mostSlots) << c.down << " rows of tiles";
    if (c.down * kAcross < 100) {
      for (size_t k = 0; k < image->store->TileCount(); ++k)
        EXPECT_TRUE(image->store->TileAt(k)->IsResident()) << "an image the cache holds keeps its tile " << k;
    }
    // And the reused slots held each tile's pixels to the file.
    std::vector<uint8_t> pixels = ReadAll(mgr, image);
    for (int y = 0; y < image->height; y += 97)
      for (int x = 0; x < image->width; x += 89) {
        uint32_t p = 0;
        std::memcpy(&p, &pixels[(static_cast<size_t>(y) * image->width + x) * 4], 4);
        ASSERT_EQ(p, (x * 2654435761u) ^ (y * 40503u)) << x << "," << y;
      }
    mgr.VmsFree(&image);
  }
}

namespace {
// Enough slots for a read ahead to claim a whole row of 4 tiles at once: one
// load pins at most a sixteenth of them.
constexpr uint32_t kAheadSlots = 64;

// An image of 4 by 5 tiles written by a sweep, on disk and out of the cache.
c_Vms* PagedOutImage(c_VmsMgr& mgr, uint32_t seed) {
  c_Vms* image = mgr.VmsCreate(4 * kSide, 5 * kSide, 32, 0, 1);
  Sweep(mgr, image, 0, 5 * kSide - 1, seed);
  mgr.IoThread()->Drain();
  EXPECT_EQ(image->store->Flush(), 1);
  for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
  return image;
}

// The pixels a plain manager holds after the same sweep.
std::vector<uint8_t> Expected(uint32_t seed) {
  c_VmsMgr plain(Config(40, false));
  c_Vms* image = plain.VmsCreate(4 * kSide, 5 * kSide, 32, 0, 1);
  Sweep(plain, image, 0, 5 * kSide - 1, seed);
  std::vector<uint8_t> pixels = ReadAll(plain, image);
  plain.VmsFree(&image);
  return pixels;
}
}  // namespace

TEST(ReadAhead, TheTwoRowsAfterTheOneASweepEntersAreReadIn) {
  c_VmsMgr mgr(Config(kAheadSlots, true));
  c_Vms* image = PagedOutImage(mgr, 4);
  ReadSweep(mgr, image, 0, kSide);  // enters the second row of tiles
  mgr.IoThread()->Drain();
  for (int ty = 2; ty <= 3; ++ty)
    for (c_VmsTile* t : TileRow(image, ty)) EXPECT_TRUE(t->IsResident() && !t->IsDirty()) << "read ahead";
  for (c_VmsTile* t : TileRow(image, 4)) EXPECT_FALSE(t->IsResident()) << "not yet asked for";
  ReadSweep(mgr, image, kSide + 1, 3 * kSide);
  mgr.IoThread()->Drain();
  for (c_VmsTile* t : TileRow(image, 4)) EXPECT_TRUE(t->IsResident()) << "asked for on entering the third row";
  ReadSweep(mgr, image, 3 * kSide + 1, 5 * kSide - 1);
  EXPECT_EQ(ReadAll(mgr, image), Expected(4));
  EXPECT_TRUE(SwapBlocksMatch(mgr.Swap(), {image->store}));
  mgr.VmsFree(&image);
}

TEST(ReadAhead, ATileWhoseContentDoesNotArriveIsLoadedAgain) {
  c_VmsMgr mgr(Config(kAheadSlots, true));
  c_Vms* image = PagedOutImage(mgr, 5);
  // Every read on the swap-file thread fails; the sweep's own reads work.
  const std::thread::id self = std::this_thread::get_id();
  mgr.Swap().SetFaultHook([self](bool write, uint32_t) { return !write && std::this_thread::get_id() != self; });
  ReadSweep(mgr, image, 0, kSide);
  mgr.IoThread()->Drain();
  ReadSweep(mgr, image, kSide + 1, 5 * kSide - 1);
  mgr.IoThread()->Drain();
  mgr.Swap().SetFaultHook(nullptr);
  EXPECT_EQ(ReadAll(mgr, image), Expected(5));
  // The slots of the contents that did not arrive went back with them.
  for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
  for (uint32_t i = 0; i < mgr.Cache().SlotCount(); ++i) EXPECT_EQ(mgr.Cache().SlotTile(i), nullptr) << i;
  EXPECT_EQ(ReadAll(mgr, image), Expected(5));
  mgr.VmsFree(&image);
}

TEST(ReadAhead, ATileWrittenWhileItsContentIsOnItsWayKeepsTheWrite) {
  c_VmsMgr mgr(Config(kAheadSlots, true));
  c_Vms* image = PagedOutImage(mgr, 6);
  // The reads of the swap-file thread wait inside the swap file until this
  // thread lets them go.
  std::mutex m;
  std::condition_variable cv;
  bool reading = false, go = false;
  const std::thread::id self = std::this_thread::get_id();
  mgr.Swap().SetFaultHook([&](bool write, uint32_t) {
    if (write || std::this_thread::get_id() == self) return false;
    std::unique_lock<std::mutex> hold(m);
    reading = true;
    cv.notify_all();
    cv.wait(hold, [&] { return go; });
    return false;
  });
  ReadSweep(mgr, image, 0, kSide);
  {
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return reading; });
  }
  // The write waits for the content to arrive, and lands on it.
  const uint32_t pixel = 0x00C0FFEE;
  std::thread writer([&] { EXPECT_EQ(mgr.VmsWriteRow(image, 2 * kSide + 7, 3, 3, &pixel), 1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard<std::mutex> hold(m);
    go = true;
  }
  cv.notify_all();
  writer.join();
  mgr.IoThread()->Drain();
  mgr.Swap().SetFaultHook(nullptr);
  std::vector<uint8_t> expected = Expected(6);
  std::memcpy(&expected[(static_cast<size_t>(2 * kSide + 7) * 4 * kSide + 3) * 4], &pixel, 4);
  EXPECT_EQ(ReadAll(mgr, image), expected);
  ASSERT_EQ(image->store->Flush(), 1);
  for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
  EXPECT_EQ(ReadAll(mgr, image), expected) << "the write reached the file";
  mgr.VmsFree(&image);
}

// A read ahead claims its tiles under its image's lock. When the only slots
// to be had hold tiles of an image that another thread holds, that thread
// may be waiting for this very lock (a copy between the two images): the
// read ahead takes no slot and gives up at once instead of waiting for the
// other image, and the sweep loads the row itself later.
TEST(ReadAhead, AReadAheadThatFindsNoFreeSlotGivesUpAtOnce) {
  c_VmsMgr mgr(Config(kAheadSlots, true));
  c_Vms* image = PagedOutImage(mgr, 7);
  // Every other slot holds a tile of a second image.
  c_Vms* other = mgr.VmsCreate(9 * kSide, 7 * kSide, 32, 0, 1);
  Sweep(mgr, other, 0, 7 * kSide - 1, 8);
  mgr.IoThread()->Drain();
  ASSERT_EQ(other->store->TileCount(), static_cast<size_t>(kAheadSlots - 1));
  {
    c_VmsStoreHold busy(other->store->Lock());
    const auto start = std::chrono::steady_clock::now();
    std::thread ahead([&] { image->store->ReadAheadRow(2, 0, 3); });
    ahead.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "waited for the other image";
  }
  for (c_VmsTile* t : TileRow(image, 2)) EXPECT_FALSE(t->IsResident());
  EXPECT_EQ(ReadAll(mgr, image), Expected(7));
  mgr.VmsFree(&image);
  mgr.VmsFree(&other);
}

// The same for a copy between two images: waiting for the destination's
// lock, it does not keep the source's, so the thread that holds the
// destination can take a slot from the source's tiles meanwhile.
TEST(StoreLocks, ACopyWaitingForItsDestinationLetsItsSourceGo) {
  c_VmsMgr mgr(Config(kAheadSlots, false));
  c_Vms* a = mgr.VmsCreate(9 * kSide, 7 * kSide, 32, 0, 1);
  c_Vms* b = mgr.VmsCreate(9 * kSide, 7 * kSide, 32, 0, 1);
  // The copy takes the lock of the lower store first.
  c_Vms* source = a->store < b->store ? a : b;
  c_Vms* destination = source == a ? b : a;
  Sweep(mgr, destination, 0, 7 * kSide - 1, 9);
  ASSERT_EQ(destination->store->Flush(), 1);
  for (size_t k = 0; k < destination->store->TileCount(); ++k)
    mgr.Cache().VmsCacheEvictTile(destination->store->TileAt(k));
  Sweep(mgr, source, 0, 7 * kSide - 1, 10);  // fills every slot
  std::thread copy;
  {
    c_VmsStoreHold busy(destination->store->Lock());
    copy = std::thread([&] { EXPECT_EQ(source->store->CopyTo(destination->store), 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    uint32_t pixel = 0;  // one tile to load
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mgr.VmsReadRow(destination, 0, 0, 0, &pixel), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "waited for the copy";
  }
  copy.join();
  EXPECT_EQ(ReadAll(mgr, destination), ReadAll(mgr, source));
  mgr.VmsFree(&a);
  mgr.VmsFree(&b);
}

namespace {
// One random run of sweeps, spans, saves, undos, redos, copies and reads on
// two images over a small cache, with or without the swap-file thread. The
// images are a third as many tiles tall as the cache has slots, so that both
// together never fit.
class RandomRun {
 public:
  RandomRun(bool thread, uint32_t seed, uint32_t slots) : mgr(Config(slots, thread)), rng(seed) {
    const int height = static_cast<int>(slots / 3) * kSide - 9;
    for (int k = 0; k < 2; ++k) {
      images[k] = mgr.VmsCreate(3 * kSide + 17, height, k == 0 ? 32 : 8, 20 * k, 1);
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
      switch (Rand(9)) {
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
        case 7: {
          // A read sweep, which has rows read ahead of it.
          std::vector<uint8_t> row(RowBytes(image));
          const int first = Rand(image->height);
          const int last = std::min(image->height - 1, first + Rand(3 * kSide));
          for (int y = first; y <= last; ++y) {
            results.push_back(mgr.VmsReadRow(image, y, 0, image->width - 1, row.data()));
            if (y % 97 == 0) results.push_back(static_cast<int>(row[Rand(static_cast<int>(row.size()))]));
          }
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

// Seed and page-cache slots: with 12 slots a load may pin no tile and no row
// is read ahead; with 48 the rows of both images are.
class IoThreadModel : public ::testing::TestWithParam<std::tuple<uint32_t, uint32_t>> {};

TEST_P(IoThreadModel, MatchesARunWithoutTheThread) {
  const uint32_t seed = std::get<0>(GetParam()), slots = std::get<1>(GetParam());
  RandomRun plain(false, seed, slots), behind(true, seed, slots);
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

INSTANTIATE_TEST_SUITE_P(Seeds, IoThreadModel,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u), ::testing::Values(12u, 48u)));

TEST(IoThread, ImagesFreedWhileTheirRowsAreWrittenOrReadGiveEverythingBack) {
  c_VmsMgr mgr(Config(40, true));
  for (int i = 0; i < 24; ++i) {
    c_Vms* image = mgr.VmsCreate(2 * kSide, 3 * kSide, i % 2 ? 8 : 32, 0, 1);
    std::vector<uint8_t> row(RowBytes(image), static_cast<uint8_t>(i));
    for (int y = 0; y < image->height; ++y) ASSERT_EQ(mgr.VmsWriteRow(image, y, 0, image->width - 1, row.data()), 1);
    if (i % 4 >= 2) {
      // Paged out and read again: rows are read ahead of the sweep.
      ASSERT_EQ(image->store->Flush(), 1);
      for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
      for (int y = 0; y < kSide + 1; ++y) ASSERT_EQ(mgr.VmsReadRow(image, y, 0, image->width - 1, row.data()), 1);
    }
    // Freed at once: the thread may be writing rows behind or reading ahead.
    mgr.VmsFree(&image);
  }
  mgr.IoThread()->Drain();
  EXPECT_TRUE(mgr.Swap().LiveBlocks().empty());
  EXPECT_EQ(mgr.LiveImages(), 0);
}
