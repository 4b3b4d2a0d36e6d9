// Two threads work on two images at once over a page cache of four slots,
// so that each keeps paging out the other's tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/core/vms_fixture.h"

namespace {
uint32_t PixelValue(int thread, int round, int x, int y) {
  return (static_cast<uint32_t>(thread) << 28) ^ (static_cast<uint32_t>(round) * 2654435761u) ^
         (static_cast<uint32_t>(y) * 4099u) ^ static_cast<uint32_t>(x);
}

uint64_t Checksum(const std::vector<uint32_t>& row) {
  uint64_t sum = 0;
  for (uint32_t v : row) sum = sum * 1000003u + v;
  return sum;
}
}  // namespace

TEST(VmsThreads, TwoImagesOverFourSlotsKeepTheirPixels) {
  SmallVms vms(4);
  constexpr int kSize = 750;  // 3 by 3 tiles each
  constexpr int kRounds = 6;
  c_Vms* images[2];
  for (c_Vms*& image : images) {
    image = vms.mgr.VmsCreate(kSize, kSize, 32, 0, 1);
    ASSERT_NE(image, nullptr);
    image->store->EnableSave();
  }
  std::atomic<int> failures{0};
  auto work = [&](int t) {
    c_Vms* image = images[t];
    std::vector<uint32_t> row(kSize), back(kSize);
    for (int round = 0; round < kRounds; ++round) {
      // Each round is one edit: a level first, then every row.
      if (image->store->Save() != 0) ++failures;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) row[x] = PixelValue(t, round, x, y);
        if (!vms.mgr.VmsWriteRow(image, y, 0, kSize - 1, row.data())) ++failures;
      }
      for (int y = kSize - 1; y >= 0; y -= 7) {
        for (int x = 0; x < kSize; ++x) row[x] = PixelValue(t, round, x, y);
        if (!vms.mgr.VmsReadRow(image, y, 0, kSize - 1, back.data()) || Checksum(back) != Checksum(row))
          ++failures;
      }
    }
    // Undo every edit but the first and check every row.
    for (int i = 0; i < kRounds - 1; ++i)
      if (image->store->Undo() != 0) ++failures;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) row[x] = PixelValue(t, 0, x, y);
      if (!vms.mgr.VmsReadRow(image, y, 0, kSize - 1, back.data()) || Checksum(back) != Checksum(row))
        ++failures;
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {images[0]->store, images[1]->store}));
  for (c_Vms*& image : images) vms.mgr.VmsFree(&image);
  EXPECT_TRUE(vms.swap().LiveBlocks().empty());
}

TEST(VmsThreads, CopiesThroughTheScratchSlotDoNotMix) {
  // Both threads copy paged-out images, which moves their blocks through the
  // one scratch slot.
  SmallVms vms(3);
  std::atomic<int> failures{0};
  auto work = [&](int t) {
    c_Vms* src = vms.mgr.VmsCreate(500, 500, 32, 0, 1);
    c_Vms* dst = vms.mgr.VmsCreate(500, 500, 32, 0, 1);
    std::vector<uint32_t> row(500), back(500);
    for (int round = 0; round < 8; ++round) {
      for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 500; ++x) row[x] = PixelValue(t, round, x, y);
        vms.mgr.VmsWriteRow(src, y, 0, 499, row.data());
      }
      if (!vms.mgr.VmsCopy(dst, src)) ++failures;
      for (int y = 0; y < 500; y += 3) {
        for (int x = 0; x < 500; ++x) row[x] = PixelValue(t, round, x, y);
        vms.mgr.VmsReadRow(dst, y, 0, 499, back.data());
        if (back != row) ++failures;
      }
    }
    vms.mgr.VmsFree(&src);
    vms.mgr.VmsFree(&dst);
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(vms.swap().LiveBlocks().empty());
}

TEST(VmsThreads, OppositeCopiesOnTwoThreadsBothFinish) {
  SmallVms vms(6);
  c_Vms* images[2];
  std::vector<uint32_t> rows[2];
  for (int t = 0; t < 2; ++t) {
    images[t] = vms.mgr.VmsCreate(300, 40, 32, 0, 1);  // two tiles each, all resident
    ASSERT_NE(images[t], nullptr);
    rows[t].resize(300);
    for (int x = 0; x < 300; ++x) rows[t][x] = PixelValue(t, 0, x, 0);
    for (int y = 0; y < 40; ++y) vms.mgr.VmsWriteRow(images[t], y, 0, 299, rows[t].data());
  }
  std::atomic<int> done{0}, failures{0};
  auto work = [&](int t) {
    for (int i = 0; i < 3000; ++i)
      if (!vms.mgr.VmsCopy(images[1 - t], images[t])) ++failures;
    ++done;
  };
  std::thread a(work, 0), b(work, 1);
  // Copies that wait for each other's lock never end: report that instead
  // of hanging the test run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (done.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (done.load() < 2) {
    ADD_FAILURE() << "the two copies wait for each other";
    std::fflush(stdout);
    std::_Exit(1);
  }
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  // The copy that ended last left both images with one of the two pictures.
  const std::vector<uint8_t> first = ReadAll(vms.mgr, images[0]);
  EXPECT_EQ(first, ReadAll(vms.mgr, images[1]));
  std::vector<uint32_t> row(300);
  vms.mgr.VmsReadRow(images[0], 39, 0, 299, row.data());
  EXPECT_TRUE(row == rows[0] || row == rows[1]);
  for (c_Vms*& image : images) vms.mgr.VmsFree(&image);
}

// Many threads read rows of one image at once, from tiles in the cache and
// from the swap file, while another image pages tiles out: every row they
// read is the row one thread alone reads.
TEST(VmsThreads, ConcurrentReadsOfOneImageMatchASingleThread) {
  SmallVms vms(7);
  constexpr int kW = 1100, kH = 520;  // 5 by 3 tiles, more than the cache holds
  c_Vms* image = vms.mgr.VmsCreate(kW, kH, 32, 0, 1);
  c_Vms* other = vms.mgr.VmsCreate(750, 250, 32, 0, 1);
  ASSERT_TRUE(image && other);
  std::vector<uint32_t> row(kW);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) row[x] = PixelValue(0, 1, x, y);
    vms.mgr.VmsWriteRow(image, y, 0, kW - 1, row.data());
  }
  const std::vector<uint8_t> expected = ReadAll(vms.mgr, image);
  std::atomic<int> wrong{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t)
    readers.emplace_back([&, t] {
      uint32_t state = 12345u + 7919u * t;
      auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
      };
      std::vector<uint32_t> got(kW);
      for (int i = 0; i < 400; ++i) {
        const int y = next(kH), x0 = next(kW), x1 = std::min(kW - 1, x0 + next(600));
        if (!vms.mgr.VmsReadRow(image, y, x0, x1, got.data())) ++wrong;
        for (int x = x0; x <= x1; ++x)
          if (std::memcmp(&got[x - x0], &expected[(static_cast<size_t>(y) * kW + x) * 4], 4) != 0) {
            ++wrong;
            break;
          }
      }
    });
  std::thread pager([&] {
    std::vector<uint32_t> line(750);
    for (int round = 0; !stop.load(); ++round)
      for (int y = 0; y < 250; y += 50) {
        for (int x = 0; x < 750; ++x) line[x] = PixelValue(1, round, x, y);
        vms.mgr.VmsWriteRow(other, y, 0, 749, line.data());
      }
  });
  for (std::thread& r : readers) r.join();
  stop = true;
  pager.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(ReadAll(vms.mgr, image), expected);
  EXPECT_TRUE(SwapBlocksMatch(vms.swap(), {image->store, other->store}));
  vms.mgr.VmsFree(&image);
  vms.mgr.VmsFree(&other);
}
