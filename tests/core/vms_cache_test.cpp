// The page cache's choice of slots.
#include <gtest/gtest.h>

#include <map>
#include <random>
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
    if (c_VmsIoThread* writer = vms.mgr.IoThread()) writer->Drain();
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

// The manager starts its cache at the first paged image, not before: a run
// that makes none (or only flat 1- and 4-bit ones) reserves nothing. When
// the address space is short the count is halved until one piece fits.
TEST(CacheInit, TheManagerReservesAtItsFirstPagedImageHalvingWhileTheSpaceIsShort) {
  std::vector<uint64_t> asked;
  VmsConfig config = SmallVmsConfig(64);
  const uint64_t room = 10ull * config.slotBytes;
  config.reserveProbe = [&](uint64_t bytes) {
    asked.push_back(bytes);
    return bytes <= room;
  };
  c_VmsMgr mgr(config);
  c_Vms* flat = mgr.VmsCreate(10, 10, 1, 0, 1);
  ASSERT_NE(flat, nullptr);
  EXPECT_FALSE(mgr.Started());
  EXPECT_TRUE(asked.empty());
  c_Vms* image = mgr.VmsCreate(10, 10, 32, 0, 1);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(mgr.Started());
  const uint64_t slot = config.slotBytes;
  EXPECT_EQ(asked, (std::vector<uint64_t>{64 * slot, 32 * slot, 16 * slot, 8 * slot}));
  EXPECT_EQ(mgr.Cache().SlotCount(), 8u);
  mgr.VmsFree(&image);
  mgr.VmsFree(&flat);
}

// A cache that cannot be reserved at all makes no images, and is tried
// again at the next one, so that the run can go on once there is room.
TEST(CacheInit, ACacheThatCouldNotBeReservedIsTriedAgainAtTheNextImage) {
  bool room = false;
  VmsConfig config = SmallVmsConfig(8);
  config.reserveProbe = [&](uint64_t) { return room; };
  c_VmsMgr mgr(config);
  EXPECT_EQ(mgr.VmsCreate(10, 10, 32, 0, 1), nullptr);
  EXPECT_EQ(mgr.VmsCreate(10, 10, 8, 0, 1), nullptr);
  room = true;
  c_Vms* image = mgr.VmsCreate(300, 10, 32, 7, 1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(mgr.Cache().SlotCount(), 8u);
  uint32_t p = 0x00445566;
  ASSERT_EQ(mgr.VmsWriteRow(image, 3, 260, 260, &p), 1);
  uint32_t q = 0;
  ASSERT_EQ(mgr.VmsReadRow(image, 3, 260, 260, &q), 1);
  EXPECT_EQ(q, p);
  mgr.VmsFree(&image);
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

namespace {
// The slot choice written out plainly, over the tiles' load order as this
// test saw it: the first free slot; else, once the requester holds a row of
// tiles and one more, its own earliest tile, else the earliest of all; the
// slot chosen last gives way to the one after it.
class PlainChoice {
 public:
  explicit PlainChoice(int slots) : m_slots(slots) {}
  int Choose(const c_VmsStore* owner) {
    int choice = -1;
    for (int i = 1; i < m_slots && choice < 0; ++i)
      if (!m_taken.count(i)) choice = i;
    if (choice < 0) {
      int own = 0, ownEarliest = -1, allEarliest = -1;
      for (const auto& [slot, t] : m_taken) {
        if (allEarliest < 0 || t.order < m_taken[allEarliest].order) allEarliest = slot;
        if (t.owner != owner) continue;
        ++own;
        if (ownEarliest < 0 || t.order < m_taken[ownEarliest].order) ownEarliest = slot;
      }
      choice = own >= owner->TilesAcross() + 1 ? ownEarliest : allEarliest;
    }
    if (choice == m_previous && m_slots > 2) choice = choice + 1 < m_slots ? choice + 1 : 1;
    m_previous = choice;
    return choice;
  }
  // Takes the tiles' slots from the cache after a step, giving the tiles
  // that came in the next load orders.
  void Observe(c_VmsCache& cache) {
    std::map<int, Taken> now;
    for (int i = 1; i < m_slots; ++i)
      if (c_VmsTile* tile = cache.SlotTile(static_cast<uint32_t>(i))) {
        const auto was = m_taken.find(i);
        now[i] = was != m_taken.end() && was->second.tile == tile ? was->second : Taken{tile, tile->Owner(), ++m_order};
      }
    m_taken.swap(now);
  }

 private:
  struct Taken {
    c_VmsTile* tile;
    const c_VmsStore* owner;
    uint64_t order;
  };
  int m_slots;
  int m_previous = -1;
  uint64_t m_order = 0;
  std::map<int, Taken> m_taken;
};
}  // namespace

TEST(CacheChoice, MatchesThePlainRuleOverRandomLoadsAndEvictions) {
  // Fewer than 32 slots: no load brings in a run of tiles, so each step
  // loads at most one tile, and the test knows the load order.
  constexpr int kSlots = 13;
  VmsConfig config = SmallVmsConfig(kSlots);
  config.writeBehind = config.readAhead = false;
  c_VmsMgr mgr(config);
  std::mt19937 rng(7);
  const auto rand = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  // 1, 2 and 5 tiles across, of various heights.
  std::vector<c_Vms*> images = {mgr.VmsCreate(250, 1000, 32, 0, 1), mgr.VmsCreate(500, 750, 32, 0, 1),
                                mgr.VmsCreate(1250, 500, 32, 0, 1)};
  PlainChoice plain(kSlots);
  for (int step = 0; step < 3000; ++step) {
    c_Vms* image = images[rand(3)];
    c_VmsStore* store = image->store;
    c_VmsTile* tile = store->TileAt(static_cast<size_t>(rand(static_cast<int>(store->TileCount()))));
    int x, y;
    tile->GetRect(&x, &y, nullptr, nullptr);
    const int action = rand(10);
    if (action == 0) {
      mgr.Cache().VmsCacheEvictTile(tile);
    } else {
      // A write always loads; a read loads a tile that has content.
      const bool loads = !tile->IsResident() && (action < 5 || tile->HasData());
      const int expected = loads ? plain.Choose(store) : mgr.Cache().SlotOf(tile);
      uint32_t pixel = static_cast<uint32_t>(step);
      if (action < 5)
        ASSERT_EQ(mgr.VmsWriteRow(image, y, x, x, &pixel), 1);
      else
        ASSERT_EQ(mgr.VmsReadRow(image, y, x, x, &pixel), 1);
      ASSERT_EQ(mgr.Cache().SlotOf(tile), expected) << "step " << step;
    }
    plain.Observe(mgr.Cache());
  }
  for (c_Vms*& image : images) mgr.VmsFree(&image);
}
