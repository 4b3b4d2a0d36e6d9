// The size lists of the list dialogs: insertion in width order, the equal
// pair, the full list, removal; and the columns of the number list.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame/dialogs/size_list_calc.h"

namespace {

// All 55 slots start as -1, so a shorter list is followed by its end mark without further care.
struct Lists {
  int32_t widths[55], heights[55];
  explicit Lists(std::vector<std::pair<int, int>> entries) {
    for (int i = 0; i < 55; ++i) widths[i] = heights[i] = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      widths[i] = entries[i].first;
      heights[i] = entries[i].second;
    }
  }
  // The length comes from SizeListCount on the widths, so a misplaced end mark shows up as a wrong
  // number of entries.
  std::vector<std::pair<int, int>> Entries() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0, n = SizeListCount(widths); i < n; ++i) out.emplace_back(widths[i], heights[i]);
    return out;
  }
};

using Pairs = std::vector<std::pair<int, int>>;

// Entries are ordered by width; 8 by 3 goes behind 8 by 2, which has the same width. Width 0 is a
// normal entry, as just a negative one ends the list.
TEST(SizeList, InsertsInWidthOrder) {
  struct Case {
    Pairs before;
    std::pair<int, int> added;
    int result;
    Pairs after;
  } cases[] = {
      {{}, {5, 5}, 1, {{5, 5}}},
      {{{1, 1}, {8, 2}}, {4, 9}, 1, {{1, 1}, {4, 9}, {8, 2}}},
      {{{1, 1}, {8, 2}}, {8, 2}, 1, {{1, 1}, {8, 2}}},       // an equal pair is written over itself
      {{{1, 1}, {8, 2}}, {8, 3}, 1, {{1, 1}, {8, 2}, {8, 3}}},
      {{{9, 9}}, {0, 4}, 1, {{0, 4}, {9, 9}}},
  };
  for (const Case& c : cases) {
    Lists l(c.before);
    EXPECT_EQ(SizeListInsert(l.widths, l.heights, c.added.first, c.added.second), c.result);
    EXPECT_EQ(l.Entries(), c.after);
  }
}

// 46 entries fill the indexes 0 to 45, so 100 by 100 would land at 46 and is refused with the list
// untouched. The pair 3 by 1 is written over itself at index 2 and needs no new slot. With 45
// entries the new pair takes index 45, the last one allowed.
TEST(SizeList, RefusesAPairBeyondIndexFortyFive) {
  Pairs full;
  for (int i = 0; i < 46; ++i) full.emplace_back(i + 1, 1);
  Lists l(full);
  EXPECT_EQ(SizeListInsert(l.widths, l.heights, 100, 100), 0);
  EXPECT_EQ(l.Entries(), full);
  EXPECT_EQ(SizeListInsert(l.widths, l.heights, 3, 1), 1) << "a pair already listed still fits";
  full.pop_back();
  Lists room(full);
  EXPECT_EQ(SizeListInsert(room.widths, room.heights, 100, 100), 1);
  EXPECT_EQ(room.Entries().size(), 46u);
}

// Deleting moves the later entries down by one. The indexes 50 and -1 lie outside the 50 entries
// and change nothing.
TEST(SizeList, RemovesAnEntryAndFreesTheLastSlot) {
  Pairs fifty;
  for (int i = 0; i < 50; ++i) fifty.emplace_back(i, i * 2);
  struct Case {
    int index;
    size_t left;
  } cases[] = {{0, 49}, {49, 49}, {20, 49}, {50, 50}, {-1, 50}};
  for (const Case& c : cases) {
    Lists l(fifty);
    SizeListDelete(l.widths, l.heights, c.index);
    const Pairs after = l.Entries();
    EXPECT_EQ(after.size(), c.left) << c.index;
    Pairs want = fifty;
    if (c.index >= 0 && c.index < 50) want.erase(want.begin() + c.index);
    EXPECT_EQ(after, want) << c.index;
    // The end mark behind the list must still stand after the move, whichever entry went.
    EXPECT_EQ(l.widths[50], -1);
  }
}

// The two columns share their rows but have separate lengths and end marks. Removing row 1 of
// column 0 pulls 12 up to it, while 101 beside it in column 1 stays.
TEST(NumberColumn, RemovesFromOneColumnOnly) {
  int32_t table[50][2];
  for (int i = 0; i < 50; ++i) {
    table[i][0] = i < 5 ? 10 + i : -1;
    table[i][1] = i < 3 ? 100 + i : -1;
  }
  EXPECT_EQ(NumberColumnCount(table, 0), 5);
  EXPECT_EQ(NumberColumnCount(table, 1), 3);
  NumberColumnDelete(table, 0, 1);
  EXPECT_EQ(NumberColumnCount(table, 0), 4);
  EXPECT_EQ(table[1][0], 12);
  EXPECT_EQ(table[1][1], 101);
  NumberColumnDelete(table, 1, 7);  // beyond the column: nothing
  EXPECT_EQ(NumberColumnCount(table, 1), 3);
}

}  // namespace
