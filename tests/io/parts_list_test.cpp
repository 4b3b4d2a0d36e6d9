// The parts box's file list, grid arithmetic and cache names.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "io/partsbox/parts_grid.h"
#include "io/partsbox/parts_list.h"
#include "io/partsbox/thumb_names.h"

namespace {

// A folder search over fixed answers per pattern; repeatLast hands the last
// name once more before giving up, as some searches do.
class FakeSearch : public PartsSearch {
 public:
  std::map<std::string, std::vector<std::string>> answers;
  std::vector<std::string> patterns;
  bool repeatLast = false;

  // Each search records its pattern, so a test can check which searches ran and in what order. A
  // pattern without an answer gives an empty list, and Next then reports no match.
  bool First(const char* pattern, char* name, size_t capacity) override {
    patterns.push_back(pattern);
    m_names = answers.count(pattern) ? answers[pattern] : std::vector<std::string>{};
    if (repeatLast && !m_names.empty()) m_names.push_back(m_names.back());
    m_next = 0;
    return Next(name, capacity);
  }
  bool Next(char* name, size_t capacity) override {
    if (m_next >= m_names.size()) return false;
    std::snprintf(name, capacity, "%s", m_names[m_next++].c_str());
    return true;
  }
  void Close() override {}

 private:
  std::vector<std::string> m_names;
  size_t m_next = 0;
};

std::vector<std::string> Paths(const PartsList& list) {
  std::vector<std::string> paths;
  for (int i = 0; i < list.count; ++i) paths.push_back(PartsListPath(list, i));
  return paths;
}

// Groups follow the order of the readers' lists, which are split at semicolons. Sorting stays
// inside a group, so A.bmp comes after C.jpg.
TEST(PartsList, GroupsByTheReadersExtensionsAndSortsEachGroupIgnoringCase) {
  FakeSearch search;
  search.answers["D:\\m\\*.jpg"] = {"b.jpg", "a.JPG", "C.jpg"};
  search.answers["D:\\m\\*.bmp"] = {"c.bmp", "A.bmp"};
  const char* readers[] = {"jpg;jpeg", "bmp"};
  PartsList list{};
  int bad = -1;
  ASSERT_EQ(1, PartsListBuild(&list, "D:\\m\\", "*", readers, 2, search, &bad));
  EXPECT_EQ(0, bad);
  EXPECT_EQ((std::vector<std::string>{"D:\\m\\a.JPG", "D:\\m\\b.jpg", "D:\\m\\C.jpg", "D:\\m\\A.bmp",
                                      "D:\\m\\c.bmp"}),
            Paths(list));
  // The folder is searched once for each extension.
  EXPECT_EQ((std::vector<std::string>{"D:\\m\\*.jpg", "D:\\m\\*.jpeg", "D:\\m\\*.bmp"}), search.patterns);
  EXPECT_STREQ("", PartsListPath(list, 5));
  EXPECT_STREQ("", PartsListPath(list, -1));
  PartsListFree(&list);
  EXPECT_EQ(nullptr, list.block);
}

// The filter is a bare extension without "*.", while "*" lets all of the readers' extensions
// through. y.jpg would show up here if the filter were ignored.
TEST(PartsList, OneExtensionFilterSearchesOnlyIt) {
  FakeSearch search;
  search.answers["D:\\m\\*.png"] = {"x.png"};
  search.answers["D:\\m\\*.jpg"] = {"y.jpg"};
  const char* readers[] = {"jpg", "png"};
  PartsList list{};
  int bad = 0;
  ASSERT_EQ(1, PartsListBuild(&list, "D:\\m\\", "png", readers, 2, search, &bad));
  EXPECT_EQ(std::vector<std::string>{"D:\\m\\x.png"}, Paths(list));
  PartsListFree(&list);
}

TEST(PartsList, EmptyFolderAndRepeatedNamesAndOverlongEntries) {
  FakeSearch search;
  search.repeatLast = true;
  const std::string longName(300, 'n');
  search.answers["D:\\m\\*.jpg"] = {"a.jpg", longName + ".jpg", "b.jpg"};
  const std::string longExtension(101, 'e');
  // The empty item between the two semicolons is passed over without being counted as bad, so bad
  // ends at 1, and gif is still searched after the 101-character extension.
  const std::string readerList = "jpg;" + longExtension + ";;gif";
  const char* readers[] = {readerList.c_str()};
  PartsList list{};
  int bad = 0;
  ASSERT_EQ(1, PartsListBuild(&list, "D:\\m\\", "*", readers, 1, search, &bad));
  // The name handed twice ends the search; the path too long for its slot
  // is left out, not cut; the over-long extension is reported and skipped.
  EXPECT_EQ((std::vector<std::string>{"D:\\m\\a.jpg", "D:\\m\\b.jpg"}), Paths(list));
  EXPECT_EQ(1, bad);
  EXPECT_EQ(std::string("D:\\m\\*.gif"), search.patterns.back());

  ASSERT_EQ(1, PartsListBuild(&list, "E:\\none\\", "*", readers, 1, search, &bad));
  EXPECT_EQ(0, list.count);
  EXPECT_STREQ("", PartsListPath(list, 0));
  PartsListFree(&list);
}

TEST(PartsList, KeepsTheFirstFilesOfAnOverfullFolder) {
  FakeSearch search;
  std::vector<std::string> names;
  // Six-digit numbers make name order and search order agree. The last file kept, f105119, puts
  // kPartsMaxFiles at 5120; the 7 names beyond it are dropped and the build still gives 1.
  for (int i = 0; i < kPartsMaxFiles + 7; ++i) names.push_back("f" + std::to_string(100000 + i) + ".bmp");
  search.answers["D:\\*.bmp"] = names;
  const char* readers[] = {"bmp"};
  PartsList list{};
  int bad = 0;
  ASSERT_EQ(1, PartsListBuild(&list, "D:\\", "*", readers, 1, search, &bad));
  ASSERT_EQ(kPartsMaxFiles, list.count);
  EXPECT_STREQ("D:\\f100000.bmp", PartsListPath(list, 0));
  EXPECT_STREQ("D:\\f105119.bmp", PartsListPath(list, kPartsMaxFiles - 1));
  PartsListFree(&list);
}

// Says no to "C:\", yet the fourth case below still yields that folder, so the folder of a file is
// taken from the text of its path.
int FakeIsDirectory(const char* path) {
  return std::strcmp(path, "C:\\pics") == 0 || std::strcmp(path, "C:\\\x95\x5c") == 0 ? 1 : 0;
}

// In the fourth case the 0x5C before x belongs to a double-byte character, so the last real
// separator is the one after the drive.
TEST(PartsBoxFolder, TakesTheFolderOrTheFolderOfAFile) {
  struct Case {
    const char* argument;
    int result;
    const char* folder;
  } cases[] = {
      {"C:\\pics\\", 1, "C:\\pics\\"},
      {"C:\\pics\\a.bmp", 1, "C:\\pics\\"},
      {"C:\\\x95\x5c\\", 1, "C:\\\x95\x5c\\"},          // a trail byte 0x5C is no separator
      {"C:\\\x95\x5cx.bmp", 1, "C:\\"},
      {"nofolder", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    char out[260] = "";
    EXPECT_EQ(c.result, PartsBoxFolderOf(c.argument, FakeIsDirectory, out, sizeof(out))) << c.argument;
    if (c.result) {
      EXPECT_STREQ(c.folder, out) << c.argument;
    }
  }
  char small[4];
  EXPECT_EQ(0, PartsBoxFolderOf("C:\\pics\\", FakeIsDirectory, small, sizeof(small)));
}

// The result has the form PartsListBuild takes as its filter. The pattern "*." has nothing after
// those two bytes and is refused.
TEST(PartsBoxFolder, FilterIsThePatternAfterItsFirstTwoBytes) {
  char out[16];
  ASSERT_EQ(1, PartsBoxFilterOf("*.*", out, sizeof(out)));
  EXPECT_STREQ("*", out);
  ASSERT_EQ(1, PartsBoxFilterOf("*.jpg", out, sizeof(out)));
  EXPECT_STREQ("jpg", out);
  EXPECT_EQ(0, PartsBoxFilterOf("*.", out, sizeof(out)));
}

// Cells are 96 by 96 pixels and only whole ones count: 400 / 96 gives 4 columns and 300 / 96 gives
// 3 visible rows. Ten files need 3 rows, the last one part full.
TEST(PartsGrid, ColumnsRowsAndCellPlaces) {
  struct Case {
    int count, width, height, columns, rows, visible;
  } cases[] = {
      {10, 400, 300, 4, 3, 3},
      {0, 400, 300, 4, 0, 3},
      {5, 50, 95, 1, 5, 0},     // narrower than a cell: still one column
      {96, 960, 96, 10, 10, 1},
  };
  for (const Case& c : cases) {
    PartsGrid grid{};
    PartsGridLayout(&grid, c.count, c.width, c.height);
    EXPECT_EQ(c.columns, grid.columns) << c.count << " " << c.width;
    EXPECT_EQ(c.rows, grid.rows) << c.count << " " << c.width;
    EXPECT_EQ(c.visible, grid.visibleRows) << c.count << " " << c.height;
  }
  PartsGrid grid{};
  PartsGridLayout(&grid, 10, 400, 192);
  grid.firstRow = 1;
  int x = 0, y = 0;
  // With 4 columns, cell 9 is in row 2, column 1; row 1 is at the top, so y = (2 - 1) * 96. Cells
  // above the view get a negative y.
  PartsGridCellPos(grid, 9, &x, &y);
  EXPECT_EQ(96, x);
  EXPECT_EQ(96, y);
  PartsGridCellPos(grid, 0, &x, &y);
  EXPECT_EQ(-96, y);
  EXPECT_EQ(4, PartsGridFirstVisibleCell(grid));
}

TEST(PartsGrid, ALayoutPullsTheFirstRowBackIntoRange) {
  PartsGrid grid{};
  PartsGridLayout(&grid, 40, 384, 192);  // 4 columns, 10 rows, 2 visible
  grid.firstRow = 8;
  // The largest first row is rows minus visible rows: 8 is allowed with 2 of 10 visible, but only
  // 5 with 5 visible. Three cells make one row, and the limit then stops at 0 instead of going
  // negative.
  PartsGridLayout(&grid, 40, 384, 480);  // now 5 visible
  EXPECT_EQ(5, grid.firstRow);
  PartsGridLayout(&grid, 3, 384, 480);
  EXPECT_EQ(0, grid.firstRow);
}

// The function gives the distance to move, not the new row, cut so that the first row stays in
// range. From row 5 a page down of 4 would reach 9, so the step is 2; a thumb at 20 counts as 7, 6
// away from row 1.
TEST(PartsGrid, ScrollStepsStayWithinTheLastFullPage) {
  PartsGrid grid{};
  PartsGridLayout(&grid, 40, 384, 288);  // 10 rows, 3 visible: first row 0..7
  struct Case {
    int first, code, position, step;
  } cases[] = {
      {0, kPartsLineDown, 0, 1},   {0, kPartsLineUp, 0, 0},       {2, kPartsLineUp, 0, -1},
      {0, kPartsPageDown, 0, 4},   {5, kPartsPageDown, 0, 2},     {7, kPartsPageDown, 0, 0},
      {3, kPartsPageUp, 0, -3},    {5, kPartsTop, 0, -5},         {1, kPartsBottom, 0, 6},
      {1, kPartsThumbTrack, 6, 5}, {1, kPartsThumbPosition, 20, 6}, {4, 8 /* end scroll */, 0, 0},
  };
  for (const Case& c : cases) {
    grid.firstRow = c.first;
    EXPECT_EQ(c.step, PartsGridScrollStep(grid, c.code, c.position)) << c.first << " " << c.code;
  }
  PartsGridLayout(&grid, 2, 384, 288);  // fewer rows than visible: no scrolling
  EXPECT_EQ(0, PartsGridScrollStep(grid, kPartsPageDown, 0));
  EXPECT_EQ(0, PartsGridScrollStep(grid, kPartsBottom, 0));
}

// The cache number is padded to two digits and the stamp to ten. The file name starts after the
// last real separator, so 0x95 0x5C stays whole, and a path without a separator is refused.
TEST(ThumbCacheNames, FolderAndFileNamesCarryTheNumberAndTheStamp) {
  char out[260];
  ASSERT_EQ(1, ThumbCacheFolderName(out, sizeof(out), "C:\\prog\\", kPartsCacheNumber));
  EXPECT_STREQ("C:\\prog\\cache88", out);
  ASSERT_EQ(1, ThumbCacheFileName(out, sizeof(out), "C:\\prog\\", "D:\\pics\\a.jpg", 1234567, 5));
  EXPECT_STREQ("C:\\prog\\cache05\\a.jpg0001234567.tmp", out);
  ASSERT_EQ(1, ThumbCacheFileName(out, sizeof(out), "C:\\p\\", "D:\\\x95\x5c.bmp", 7, 88));
  EXPECT_STREQ("C:\\p\\cache88\\\x95\x5c.bmp0000000007.tmp", out);
  EXPECT_EQ(0, ThumbCacheFileName(out, sizeof(out), "C:\\p\\", "nofolder.bmp", 7, 88));
  // The picture's own path fits in 260 bytes but its cache name does not: 13 for the folder, 254
  // for the name and 14 for stamp and ending make 281.
  const std::string longPath = "D:\\" + std::string(250, 'x') + ".jpg";
  EXPECT_EQ(0, ThumbCacheFileName(out, sizeof(out), "C:\\p\\", longPath.c_str(), 7, 88));
}

}  // namespace
