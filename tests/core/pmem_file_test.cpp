// The page-file-backed buffer: round trips across view boundaries and the
// ranges it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/base/pmem_file.h"
#include "tests/rig/address_hog.h"

namespace {

std::vector<uint8_t> Pattern(uint64_t at, size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((at + i) * 131 >> 3);
  return bytes;
}

TEST(PMemFile, RoundTripsAcrossViewBoundaries) {
  c_PMemFile buffer;
  const uint64_t size = 3 * 1024 * 1024 + 5;
  ASSERT_EQ(buffer.Create(size, 1), 0);
  const uint64_t window = buffer.Window();
  ASSERT_GT(window, 0u);
  ASSERT_LT(window, size);  // several views make up the buffer
  struct Piece {
    uint64_t at, length;
  } pieces[] = {
      {0, 100}, {window - 10, 30}, {2 * window - 1, 2}, {window + 7, 3 * window}, {size - 17, 17}, {size, 0},
  };
  for (const Piece& p : pieces) {
    const std::vector<uint8_t> bytes = Pattern(p.at, static_cast<size_t>(p.length));
    EXPECT_EQ(buffer.Write(p.at, p.length, bytes.data()), 0) << p.at;
  }
  for (const Piece& p : pieces) {
    std::vector<uint8_t> back(static_cast<size_t>(p.length) + 1, 0xEE);
    EXPECT_EQ(buffer.Read(p.at, p.length, back.data()), 0) << p.at;
    back.pop_back();
    EXPECT_EQ(back, Pattern(p.at, static_cast<size_t>(p.length))) << p.at;
  }
  // The whole buffer in one call, written and read back.
  const std::vector<uint8_t> all = Pattern(0, static_cast<size_t>(size));
  ASSERT_EQ(buffer.Write(0, size, all.data()), 0);
  std::vector<uint8_t> back(static_cast<size_t>(size));
  ASSERT_EQ(buffer.Read(0, size, back.data()), 0);
  EXPECT_EQ(back, all);
}

TEST(PMemFile, BufferOfManyGigabytesMapsItsViews) {
  // Only one free stretch of 256 MB is left in the address space, as in a
  // program that has run for a while: a view of a tenth of 20 GB cannot be
  // placed, small ones can.
  c_PMemFile buffer;
  const uint64_t size = 20ull << 30;
  ASSERT_EQ(buffer.Create(size, 4), 0);
  EXPECT_LE(buffer.Window(), 32u << 20);
  AddressHog hog(256u << 20);
  hog.Leave(1);
  struct Piece {
    uint64_t at, length;
  } pieces[] = {{0, 64}, {size / 2 - 8, 16}, {size - 100, 100}, {(10ull << 30) + 3, 70000}};
  for (const Piece& p : pieces) {
    const std::vector<uint8_t> bytes = Pattern(p.at, static_cast<size_t>(p.length));
    EXPECT_EQ(buffer.Write(p.at, p.length, bytes.data()), 0) << p.at;
  }
  for (const Piece& p : pieces) {
    std::vector<uint8_t> back(static_cast<size_t>(p.length));
    EXPECT_EQ(buffer.Read(p.at, p.length, back.data()), 0) << p.at;
    EXPECT_EQ(back, Pattern(p.at, static_cast<size_t>(p.length))) << p.at;
  }
}

TEST(PMemFile, RefusesSizeZeroAndRangesOutside) {
  c_PMemFile buffer;
  uint8_t byte = 7;
  EXPECT_EQ(buffer.Write(0, 1, &byte), -1);  // nothing created yet
  EXPECT_EQ(buffer.Read(0, 1, &byte), -1);
  EXPECT_EQ(buffer.Create(0, 1), -1);
  EXPECT_EQ(buffer.Read(0, 0, &byte), -1);

  ASSERT_EQ(buffer.Create(1000, 2), 0);
  struct Range {
    uint64_t at, length;
    int result;
  } ranges[] = {
      {0, 1000, 0}, {999, 1, 0}, {1000, 0, 0}, {1000, 1, -1}, {999, 2, -1}, {1001, 0, -1},
      {1, UINT64_MAX, -1}, {UINT64_MAX, 1, -1},
  };
  std::vector<uint8_t> bytes(1000, 1);
  for (const Range& r : ranges) {
    EXPECT_EQ(buffer.Write(r.at, r.length, bytes.data()), r.result) << r.at << "+" << r.length;
    EXPECT_EQ(buffer.Read(r.at, r.length, bytes.data()), r.result) << r.at << "+" << r.length;
  }
  // A new buffer replaces the former one.
  ASSERT_EQ(buffer.Create(10, 3), 0);
  EXPECT_EQ(buffer.Size(), 10u);
  EXPECT_EQ(buffer.Read(0, 11, bytes.data()), -1);
  EXPECT_EQ(buffer.Read(0, 10, bytes.data()), 0);
  EXPECT_EQ(bytes[0], 0);  // fresh pages
}

}  // namespace
