// Loading the tiles of a rectangle ahead of its reads: which tiles come in,
// that an image holding little more than a row of tiles keeps all it
// loaded, that a failed read leaves the tile out, and that loads and reads
// on many threads give what one thread reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {

uint32_t Cell(int image, int x, int y) {
  return (static_cast<uint32_t>(image) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u) ^
         static_cast<uint32_t>(x) * 7919u;
}

// Writes every row of the image with its cells (8 bits: their low byte),
// then waits for the write-behind thread: a tile it is writing is pinned,
// and the cases look at which tiles the cache holds.
void Paint(c_VmsMgr& mgr, c_Vms* image, int index) {
  std::vector<uint32_t> cells(image->width);
  std::vector<uint8_t> bytes(image->width);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      cells[x] = Cell(index, x, y);
      bytes[x] = static_cast<uint8_t>(cells[x]);
    }
    mgr.VmsWriteRow(image, y, 0, image->width - 1, image->bits == 32 ? static_cast<void*>(cells.data()) : bytes.data());
  }
  if (c_VmsIoThread* io = mgr.IoThread()) io->Drain();
}

void EvictAll(c_VmsMgr& mgr, c_Vms* image) {
  for (size_t k = 0; k < image->store->TileCount(); ++k) mgr.Cache().VmsCacheEvictTile(image->store->TileAt(k));
}

// The grid positions tx + 10 * ty of the image's resident tiles.
std::vector<int> Resident(c_Vms* image) {
  std::vector<int> out;
  c_VmsStore* store = image->store;
  for (int ty = 0; ty < store->TilesDown(); ++ty)
    for (int tx = 0; tx < store->TilesAcross(); ++tx)
      if (store->Tile(tx, ty)->IsResident()) out.push_back(tx + 10 * ty);
  return out;
}

}  // namespace

TEST(VmsLoadAhead, BringsInTheTilesWithContentUnderTheRectangle) {
  SmallVms vms(64);
  // 32 bits: 4 by 3 tiles of 250 pixels; 8 bits: 2 by 2 tiles of 1,000.
  c_Vms* colour = vms.mgr.VmsCreate(760, 520, 32, 0, 1);
  c_Vms* values = vms.mgr.VmsCreate(1200, 300, 8, 0, 1);
  ASSERT_TRUE(colour && values);
  Paint(vms.mgr, colour, 1);
  Paint(vms.mgr, values, 2);
  c_Vms* blank = vms.mgr.VmsCreate(760, 520, 32, 0, 1);  // never written: every tile its fill
  ASSERT_NE(blank, nullptr);
  const std::vector<uint8_t> expected = ReadAll(vms.mgr, colour);
  struct Case {
    const char* what;
    c_Vms* image;
    int x0, y0, x1, y1;
    std::vector<int> resident;
  } cases[] = {
      {"one pixel", colour, 260, 10, 260, 10, {1}},
      {"two rows of tiles", colour, 0, 249, 759, 250, {0, 1, 2, 3, 10, 11, 12, 13}},
      {"clipped to the image", colour, 700, 510, 5000, 9000, {22, 23}},
      {"wholly outside", colour, 800, 0, 900, 10, {}},
      {"reversed", colour, 300, 10, 200, 10, {}},
      {"negative corner", colour, -50, -50, 0, 0, {0}},
      {"8 bits across a tile edge", values, 999, 0, 1000, 299, {0, 1, 10, 11}},
      {"8 bits within one tile", values, 0, 0, 999, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvictAll(vms.mgr, c.image);
    ASSERT_TRUE(Resident(c.image).empty());
    EXPECT_EQ(vms.mgr.VmsLoadRect(c.image, c.x0, c.y0, c.x1, c.y1), 1);
    EXPECT_EQ(Resident(c.image), c.resident);
  }
  // A tile that holds only its fill needs no slot.
  EvictAll(vms.mgr, blank);
  EXPECT_EQ(vms.mgr.VmsLoadRect(blank, 0, 0, 759, 519), 1);
  EXPECT_TRUE(Resident(blank).empty());
  EXPECT_EQ(ReadAll(vms.mgr, colour), expected);
  EXPECT_EQ(vms.mgr.VmsLoadRect(nullptr, 0, 0, 1, 1), 0);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {colour->store, values->store, blank->store}));
  vms.mgr.VmsFree(&colour);
  vms.mgr.VmsFree(&values);
  vms.mgr.VmsFree(&blank);
}

TEST(VmsLoadAhead, AnImageHoldingAboutARowOfTilesKeepsEveryTileItLoads) {
  // A page cache full of another image's tiles: once the image holds a row
  // of tiles and one more, each load takes its own earliest tile, which
  // must not be one the same load brought in.
  SmallVms vms(64);
  c_Vms* image = vms.mgr.VmsCreate(500, 500, 32, 0, 1);  // 2 by 2 tiles
  c_Vms* other = vms.mgr.VmsCreate(2250, 2000, 32, 0, 1);  // 9 by 8 tiles, more than the cache
  ASSERT_TRUE(image && other);
  Paint(vms.mgr, image, 1);
  const std::vector<uint8_t> expected = ReadAll(vms.mgr, image);
  EvictAll(vms.mgr, image);
  Paint(vms.mgr, other, 2);
  ASSERT_TRUE(Resident(image).empty());
  EXPECT_EQ(vms.mgr.VmsLoadRect(image, 0, 0, 499, 499), 1);
  EXPECT_EQ(Resident(image), (std::vector<int>{0, 1, 10, 11}));
  for (size_t k = 0; k < image->store->TileCount(); ++k) EXPECT_FALSE(image->store->TileAt(k)->IsPinned());
  EXPECT_EQ(ReadAll(vms.mgr, image), expected);
  vms.mgr.VmsFree(&image);
  vms.mgr.VmsFree(&other);
}

TEST(VmsLoadAhead, ATileThatCannotBeReadStaysOutAndItsReadsFail) {
  SmallVms vms(64);
  c_Vms* image = vms.mgr.VmsCreate(750, 250, 32, 0, 1);  // 3 tiles in a row
  ASSERT_NE(image, nullptr);
  Paint(vms.mgr, image, 3);
  const std::vector<uint8_t> expected = ReadAll(vms.mgr, image);
  EvictAll(vms.mgr, image);
  const uint32_t refused = image->store->Tile(1, 0)->Block();
  bool failing = true;
  vms.swap().SetFaultHook([&](bool write, uint32_t block) { return failing && !write && block == refused; });
  EXPECT_EQ(vms.mgr.VmsLoadRect(image, 0, 0, 749, 249), 0);
  EXPECT_EQ(Resident(image), (std::vector<int>{0, 2}));
  EXPECT_GE(vms.mgr.VmsGetDiskStatus(), 2);
  std::vector<uint32_t> row(750, 0xDEADBEEFu);
  EXPECT_EQ(vms.mgr.VmsReadRow(image, 5, 0, 749, row.data()), 0);
  failing = false;
  ASSERT_EQ(vms.mgr.VmsReadRow(image, 5, 0, 749, row.data()), 1);
  EXPECT_EQ(std::memcmp(row.data(), expected.data() + 5 * 750 * 4, 750 * 4), 0);
  EXPECT_EQ(ReadAll(vms.mgr, image), expected);
  vms.mgr.VmsFree(&image);
}

// Threads load random rectangles of random images ahead and read random rows
// while another thread keeps rewriting an image of its own, over a page
// cache that holds fewer tiles than the images have: every row read is the
// row that one thread alone read before.
TEST(VmsLoadAhead, LoadsAndReadsOnManyThreadsMatchASingleThread) {
  SmallVms vms(48);
  constexpr int kImages = 5, kW = 1000, kH = 600;  // 4 by 3 tiles each, the last 2 by 3 of 8 bits
  std::vector<c_Vms*> images;
  std::vector<std::vector<uint8_t>> expected;
  for (int i = 0; i < kImages; ++i) {
    images.push_back(vms.mgr.VmsCreate(i == 4 ? 2 * kW : kW, kH, i == 4 ? 8 : 32, 0, 1));
    ASSERT_NE(images.back(), nullptr);
    Paint(vms.mgr, images.back(), i);
    expected.push_back(ReadAll(vms.mgr, images.back()));
  }
  c_Vms* busy = vms.mgr.VmsCreate(1000, 500, 32, 0, 1);
  ASSERT_NE(busy, nullptr);
  std::atomic<int> wrong{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      uint32_t state = 2463534242u + 977u * t;
      auto next = [&state](int n) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return static_cast<int>(state % static_cast<uint32_t>(n));
      };
      std::vector<uint8_t> got(4 * 2 * kW);
      for (int i = 0; i < 300; ++i) {
        const int k = next(kImages);
        c_Vms* image = images[k];
        const int w = image->width, bpp = image->bits / 8;
        const int y = next(kH), x0 = next(w), x1 = std::min(w - 1, x0 + next(w));
        if (next(3) == 0) {
          vms.mgr.VmsLoadRect(image, x0, y, x1, std::min(kH - 1, y + next(300)));
          continue;
        }
        if (!vms.mgr.VmsReadRow(image, y, x0, x1, got.data()) ||
            std::memcmp(got.data(), expected[k].data() + (static_cast<size_t>(y) * w + x0) * bpp,
                        static_cast<size_t>(x1 - x0 + 1) * bpp) != 0)
          ++wrong;
      }
    });
  std::thread writer([&] {
    std::vector<uint32_t> line(1000);
    for (int round = 0; !stop.load(); ++round)
      for (int y = 0; y < 500; y += 25) {
        for (int x = 0; x < 1000; ++x) line[x] = Cell(9, x + round, y);
        vms.mgr.VmsWriteRow(busy, y, 0, 999, line.data());
      }
  });
  for (std::thread& t : threads) t.join();
  stop = true;
  writer.join();
  EXPECT_EQ(wrong.load(), 0);
  std::vector<c_VmsStore*> stores{busy->store};
  for (int i = 0; i < kImages; ++i) {
    EXPECT_EQ(ReadAll(vms.mgr, images[i]), expected[i]) << "image " << i;
    stores.push_back(images[i]->store);
    for (size_t k = 0; k < images[i]->store->TileCount(); ++k) EXPECT_FALSE(images[i]->store->TileAt(k)->IsPinned());
  }
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), stores));
  for (c_Vms*& image : images) vms.mgr.VmsFree(&image);
  vms.mgr.VmsFree(&busy);
}
