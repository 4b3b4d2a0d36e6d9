// The pen-size and canvas-size lists.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/model/app_state.h"
#include "frame/settings/settings_lists.h"
#include "tests/frame/settings_fixture.h"

namespace {

using Sizes = std::vector<std::pair<int32_t, int32_t>>;

// The entries up to the end mark, and the room after it checked empty.
Sizes ListOf(const int32_t* widths, const int32_t* heights) {
  // The width alone marks the end: the loop stops at the first negative one, or at kSizeListRoom
  // when the list has no end mark.
  Sizes sizes;
  int i = 0;
  for (; i < kSizeListRoom && widths[i] >= 0; ++i) sizes.emplace_back(widths[i], heights[i]);
  return sizes;
}
Sizes PenSizes() { return ListOf(g_AppState.penSizeWidths, g_AppState.penSizeHeights); }
Sizes CanvSizes() { return ListOf(g_AppState.canvSizeWidths, g_AppState.canvSizeHeights); }

// Lines(2) gives "1 2\r\n2 4\r\n", with the CR LF ends that a saved list has, so the same text can
// serve as input and as expected output.
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
  return text;
}

using SizeLists = SettingsTest;

// A line without two numbers repeats the pair before it, and the first line starts from 1 by 1: "7
// 8", "abc", "9" give 7 by 8 three times. A side of 0 and a negative height become 1, while a
// negative width ends the list. With 260 leading spaces the numbers lie past the line limit, so
// that line counts as one without numbers.
TEST_F(SizeLists, LinesBecomeEntriesHeldToUsableSides) {
  struct Case {
    const char* name;
    std::string text;
    Sizes pens, canvases;  // the same text as each list
  } cases[] = {
      {"empty", "", {{1, 1}}, {{1, 1}}},
      {"two", "3 4\n5 6\n", {{3, 4}, {5, 6}}, {{3, 4}, {5, 6}}},
      {"crlf and no last end", "3 4\r\n5 6", {{3, 4}, {5, 6}}, {{3, 4}, {5, 6}}},
      {"blank first line", "\n7 8\n", {{1, 1}, {7, 8}}, {{1, 1}, {7, 8}}},
      {"one number first", "7\n8 9\n", {{1, 1}, {8, 9}}, {{1, 1}, {8, 9}}},
      {"words repeat the line before", "7 8\nabc\n9\n", {{7, 8}, {7, 8}, {7, 8}}, {{7, 8}, {7, 8}, {7, 8}}},
      {"zero width", "0 5\n", {{1, 5}}, {{1, 5}}},
      {"negative width ends", "1 2\n-1 4\n5 6\n", {{1, 2}}, {{1, 2}}},
      {"negative height", "1 -2\n", {{1, 1}}, {{1, 1}}},
      {"beyond the sides", "101 30001\n100 30000\n", {{100, 100}, {100, 100}}, {{101, 30000}, {100, 30000}}},
      {"beyond int", "99999999999 3\n", {{100, 3}}, {{30000, 3}}},
      {"numbers past the cut", std::string(260, ' ') + "4 4\n5 5\n", {{1, 1}, {5, 5}}, {{1, 1}, {5, 5}}},
  };
  // Both loaders read the same text, so the two results differ just by the upper limit: 101 30001
  // becomes 100 by 100 for pens and 101 by 30000 for canvases. The state is not cleared between
  // cases, so a load must also end its list anew when the one before was longer.
  for (const Case& c : cases) {
    WriteBytes(File("pensize.dat"), c.text);
    WriteBytes(File("canvsize.dat"), c.text);
    EXPECT_EQ(PenSizeListLoad(), 1) << c.name;
    EXPECT_EQ(CanvSizeListLoad(), 1) << c.name;
    EXPECT_EQ(PenSizes(), c.pens) << c.name;
    EXPECT_EQ(CanvSizes(), c.canvases) << c.name;
  }
}

TEST_F(SizeLists, AtMostFiftyEntriesAreReadAndWritten) {
  WriteBytes(File("pensize.dat"), Lines(60));
  PenSizeListLoad();
  EXPECT_EQ(PenSizes().size(), 50u);
  EXPECT_EQ(PenSizes().back(), std::make_pair(50, 100));
  // The ten surplus lines must not spill into the slots behind the limit; these have to hold the
  // end mark.
  for (int i = kSizeListMax; i < kSizeListRoom; ++i) EXPECT_EQ(g_AppState.penSizeWidths[i], -1) << i;
  EXPECT_EQ(PenSizeListSave(), 1);
  EXPECT_EQ(ReadFileBytes(File("pensize.dat")), Lines(50));

  // A list filled to its room by the program still writes 50 lines.
  for (int i = 0; i < kSizeListRoom; ++i) g_AppState.canvSizeWidths[i] = g_AppState.canvSizeHeights[i] = i + 1;
  // No negative width stands in this list, so the save has to stop by its count and cannot rely on
  // an end mark.
  EXPECT_EQ(CanvSizeListSave(), 1);
  CanvSizeListLoad();
  EXPECT_EQ(CanvSizes().size(), 50u);
}

TEST_F(SizeLists, FilesComeBackByteForByte) {
  const std::string pens = "1 1\r\n3 3\r\n5 5\r\n100 1\r\n";
  const std::string canvases = Lines(50);
  WriteBytes(File("pensize.dat"), pens);
  WriteBytes(File("canvsize.dat"), canvases);
  PenSizeListLoad();
  CanvSizeListLoad();
  // The junk makes sure that the bytes compared below come from the save and not from the file
  // written at the start.
  WriteBytes(File("pensize.dat"), "junk");
  EXPECT_EQ(PenSizeListSave(), 1);
  EXPECT_EQ(CanvSizeListSave(), 1);
  EXPECT_EQ(ReadFileBytes(File("pensize.dat")), pens);
  EXPECT_EQ(ReadFileBytes(File("canvsize.dat")), canvases);

  // The saved text stops at the first negative width.
  WriteBytes(File("pensize.dat"), pens + "-7 12\r\n9 9\r\n");
  // The load ends the list at -7, so 9 by 9 after it is gone from the next save as well.
  PenSizeListLoad();
  PenSizeListSave();
  EXPECT_EQ(ReadFileBytes(File("pensize.dat")), pens);
}

TEST_F(SizeLists, MissingFilesGiveTheirOwnDefaults) {
  // Stale widths fill both lists first, so the defaults have to replace them and set the end mark
  // themselves. The result 0 tells that the file was missing, yet the list is usable.
  for (int i = 0; i < kSizeListRoom; ++i) g_AppState.penSizeWidths[i] = g_AppState.canvSizeWidths[i] = 9;
  EXPECT_EQ(PenSizeListLoad(), 0);
  EXPECT_EQ(PenSizes(), (Sizes{{1, 1}}));
  EXPECT_EQ(CanvSizeListLoad(), 0);
  EXPECT_EQ(CanvSizes(), (Sizes{{32, 32},
                                {64, 64},
                                {128, 128},
                                {256, 256},
                                {640, 400},
                                {640, 480},
                                {800, 600},
                                {1024, 768},
                                {1280, 1024},
                                {1600, 1200}}));
  // The ten defaults take the indexes 0 to 9; from 10 on the old 9s must have become -1.
  for (int i = 10; i < kSizeListRoom; ++i) EXPECT_EQ(g_AppState.canvSizeWidths[i], -1) << i;

  // An empty canvas-size file is a list of its own: the single entry 1 by 1.
  WriteBytes(File("canvsize.dat"), "");
  // The result is 1 because the file exists; the defaults are for a missing file, not for an empty
  // one.
  EXPECT_EQ(CanvSizeListLoad(), 1);
  EXPECT_EQ(CanvSizes(), (Sizes{{1, 1}}));
}

}  // namespace
