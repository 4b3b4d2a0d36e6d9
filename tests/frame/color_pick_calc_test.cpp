// The colour picker's values: coldlg.dat read over the pockets and written
// whole, the per-cent scale, the title cut, and the marks and values of the
// field and ramps, also on controls too small to divide by.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dialogs/color_pick_calc.h"
#include "tests/rig/test_folder.h"

namespace {

// Checks the picker's arithmetic and its pocket file without opening a dialog. The file tests
// write known bytes with Words and WriteBytes, run PocketLoad or PocketSave on them, and compare
// the result with WordOf or with what FileBytes reads back. The remaining tests are tables of
// inputs and expected results that pin down rounding, clamping and the smallest control sizes. A
// missing file and an empty one both read as no bytes.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A failed assertion leaves only this helper, not the test that called it.
  ASSERT_NE(f, nullptr);
  // An empty vector may have a null data pointer; opening the file has already made it empty.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A file of n bytes whose word i (little-endian) is 0x01000000 * (i + 1) + i.
std::vector<uint8_t> Words(size_t bytes) {
  std::vector<uint8_t> out(bytes);
  for (size_t k = 0; k < bytes; ++k) {
    const uint32_t word = 0x01000000u * static_cast<uint32_t>(k / 4 + 1) + static_cast<uint32_t>(k / 4);
    // Lowest byte first: word 1 is 0x02000001 and is stored as 01 00 00 02. A size that is no
    // multiple of 4 ends in part of a word.
    out[k] = static_cast<uint8_t>(word >> (8 * (k % 4)));
  }
  return out;
}

// Has to follow the same formula as Words, as the tests compare the two.
uint32_t WordOf(int i) { return 0x01000000u * static_cast<uint32_t>(i + 1) + static_cast<uint32_t>(i); }

TEST(PocketFile, ReadsWhatTheFileHoldsOverThePockets) {
  struct Case {
    long size;  // -1: no file
    int taken;
  } cases[] = {{-1, 0}, {0, 0}, {80, 20}, {83, 20}, {120, 30}, {200, 30}};
  // Only whole words count, up to 30: 83 bytes hold 20 words and 3 spare bytes, which leave pocket
  // 20 as it was, and 200 bytes still give 30. The folder is new for each case, so the case of -1
  // finds no file.
  for (const Case& c : cases) {
    TestFolder folder;
    const std::string path = folder.File("coldlg.dat");
    if (c.size >= 0) WriteBytes(path, Words(static_cast<size_t>(c.size)));
    uint32_t pockets[kPocketWords];
    // Smaller than any value of WordOf, so a pocket that was not read can be told from one that
    // was.
    for (uint32_t& w : pockets) w = 0xABCDEF;
    EXPECT_EQ(PocketLoad(path.c_str(), pockets), c.taken) << c.size;
    for (int i = 0; i < kPocketWords; ++i)
      EXPECT_EQ(pockets[i], i < c.taken ? WordOf(i) : 0xABCDEFu) << c.size << " word " << i;
  }
}

TEST(PocketFile, WritesTheThirtyWordsOverALongerFile) {
  TestFolder folder;
  const std::string path = folder.File("coldlg.dat");
  WriteBytes(path, Words(200));
  uint32_t pockets[kPocketWords];
  ASSERT_EQ(PocketLoad(path.c_str(), pockets), 30);
  // Word 3 starts at byte 12, and red is its lowest byte, so the file shows 255, 16, 1, 0 there.
  pockets[3] = PocketWord(255, 16, 1);
  ASSERT_EQ(PocketSave(path.c_str(), pockets), 1);
  const std::vector<uint8_t> bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 120u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16), (std::vector<uint8_t>{255, 16, 1, 0}));
  const std::vector<uint8_t> before = Words(200);
  // Words 20..29 go back as they were read.
  EXPECT_TRUE(std::equal(bytes.begin() + 80, bytes.end(), before.begin() + 80));
  // No scratch file is left beside it.
  EXPECT_TRUE(FileBytes(path + ".tmp").empty());
}

// Rounding is to the nearest, so the trip is not exact: 127 is 49.8 per cent and shows as 50,
// while 50 per cent is 127.5 and is stored as 128. Without the per-cent flag values pass
// unchanged.
TEST(PickScale, PerCentRoundsBothWays) {
  struct Case {
    int stored, shown;
  } cases[] = {{0, 0}, {255, 100}, {128, 50}, {127, 50}, {1, 0}, {3, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PickShown(c.stored, true), c.shown) << c.stored;
    EXPECT_EQ(PickShown(c.stored, false), c.stored);
  }
  struct Back {
    int shown, stored;
  } backs[] = {{50, 128}, {100, 255}, {0, 0}, {1, 3}};
  for (const Back& b : backs) EXPECT_EQ(PickStored(b.shown, true), b.stored) << b.shown;
  EXPECT_EQ(PickStored(200, false), 200);
}

TEST(PickTitle, IsCutToFiftyOneBytesOnACharacterBoundary) {
  struct Case {
    std::string title;
    size_t length;
  } cases[] = {
      {"グリッドの色", std::string("グリッドの色").size()},
      {std::string(60, 'a'), 51},
      {std::string(50, 'a') + "色", 50},  // the double-byte character would end at byte 52
      {std::string(49, 'a') + "色", 51},
  };
  // The cut keeps a prefix: 49 letters and a double-byte character fill 51 bytes exactly, but
  // after 50 letters the character is dropped whole rather than split.
  for (const Case& c : cases) {
    char out[kPickTitleBytes];
    PickTitle(c.title.c_str(), out);
    EXPECT_EQ(std::strlen(out), c.length) << c.title;
    EXPECT_EQ(std::string(out), c.title.substr(0, c.length));
  }
}

// The mark is value * (size - 1) / range, cut down: 128 on 128 columns gives 128 * 127 / 255 = 63.
// A value above the range stops at the last column, and sizes 1 and 0 give 0.
TEST(PickMarks, StandOnTheColumnOfTheirValue) {
  struct Case {
    int value, range, size, mark;
  } cases[] = {
      {255, 255, 128, 127}, {0, 255, 128, 0},  {128, 255, 128, 63}, {359, 359, 200, 199},
      {255, 255, 1, 0},     {255, 255, 0, 0},  {300, 255, 50, 49},
  };
  for (const Case& c : cases) EXPECT_EQ(PickMarkPos(c.value, c.range, c.size), c.mark) << c.value << "/" << c.size;
}

// The reverse of the marks, with the position first held within the control: 64 of 128 over 359
// gives 64 * 359 / 127 = 180, and 500 counts as column 127. One column leaves nothing to divide by
// and gives 0.
TEST(PickMarks, PointsGiveClampedValuesOnAnySize) {
  struct Case {
    int pos, range, size, value;
  } cases[] = {
      {127, 255, 128, 255}, {0, 255, 128, 0},  {-5, 255, 128, 0},   {500, 359, 128, 359},
      {64, 359, 128, 180},  {0, 255, 1, 0},    {3, 255, 1, 0},      {1, 255, 2, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(PickValueAt(c.pos, c.range, c.size), c.value) << c.pos << "/" << c.size;
  EXPECT_EQ(PickRampLevel(127, 128), 255);
  EXPECT_EQ(PickRampLevel(0, 1), 0);
  EXPECT_EQ(PickRampLevel(5, 1), 0);
}

TEST(PickColour, BothModelsFollowEachOther) {
  // The -1 values show that PickFromRgb fills in all three fields of the other model.
  PickColour c = {255, 0, 0, -1, -1, -1};
  PickFromRgb(&c);
  EXPECT_EQ(c.hue, 0);
  EXPECT_EQ(c.saturation, 255);
  EXPECT_EQ(c.value, 255);
  EXPECT_EQ(PickShown(c.saturation, true), 100);
  // Only the hue changes; saturation and value stay at 255, so PickFromHsv turns pure red into
  // pure green.
  c.hue = 120;
  PickFromHsv(&c);
  EXPECT_EQ(c.red, 0);
  EXPECT_EQ(c.green, 255);
  EXPECT_EQ(c.blue, 0);
}

}  // namespace
