// Byte classes, single-byte searches and path texts on code-page-932 texts.
// "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end in a byte that looks like a
// backslash; "亜" (0x88 0x9F) ends in one that looks like a lead byte.
#include <gtest/gtest.h>

#include <string>

#include "core/base/dbcs_scan.h"
#include "core/base/path_text.h"

namespace {

// The expected positions and texts below count bytes, so they hold only while a character such as
// 表 compiles to two bytes. In UTF-8 it would be three, and this test would fail first and show
// why.
TEST(DbcsScan, LiteralsAreCodePage932) {
  EXPECT_EQ(std::string("表"), "\x95\x5C");
  EXPECT_EQ(std::string("ソ"), "\x83\x5C");
}

// The bytes sit on both sides of each range's edge: 0x7E and 0x80 can be trail bytes while 0x7F
// between them cannot, and 0xFC is the last value of both classes.
TEST(DbcsScan, ByteClasses) {
  struct Case {
    unsigned char byte;
    int lead, trail;
  } cases[] = {
      {0x3F, 0, 0}, {0x40, 0, 1}, {0x5C, 0, 1}, {0x7E, 0, 1}, {0x7F, 0, 0}, {0x80, 0, 1},
      {0x81, 1, 1}, {0x9F, 1, 1}, {0xA0, 0, 1}, {0xDF, 0, 1}, {0xE0, 1, 1}, {0xF5, 1, 1},
      {0xFC, 1, 1}, {0xFD, 0, 0}, {0x00, 0, 0},
  };
  for (const Case& c : cases) {
    // Without the cast to int the byte would be printed as a character, and std::hex would have no
    // effect on it.
    EXPECT_EQ(IsLeadByte(c.byte), c.lead) << std::hex << int(c.byte);
    EXPECT_EQ(IsTrailByte(c.byte), c.trail) << std::hex << int(c.byte);
  }
}

// Positions are byte offsets, -1 for not found. In "表示\\a" two characters fill bytes 0 to 3, so
// the backslash is at 4. In "亜\\" the byte before the backslash, 0x9F, is itself in the lead
// range, so a search that looks back just one byte would wrongly skip it. Searching for 0 does not
// find the terminator.
TEST(DbcsScan, SearchesStepOverTrailBytes) {
  struct Case {
    const char* text;
    char c;
    int first, last;
  } cases[] = {
      {"表示\\a", '\\', 4, 4},       // the trail byte of 表 is not found
      {"ソフト\\", '\\', 6, 6},
      {"ソ", '\\', -1, -1},
      {"a\\b\\c", '\\', 1, 3},
      {"亜\\", '\\', 2, 2},
      {"", '\\', -1, -1},
      {"abc", 0, -1, -1},
      {"x.y.z", '.', 1, 3},
      {"\x88", '\\', -1, -1},        // a lead byte cut from its trail byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrFindChar(c.text, c.c), c.first) << c.text;
    EXPECT_EQ(StrFindLastChar(c.text, c.c), c.last) << c.text;
  }
}

// The field has also gives the return values: removing returns 1 exactly when there was a
// backslash, adding returns 1 exactly when there was none.
TEST(PathText, TrailingBackslashes) {
  struct Case {
    std::string text;
    int has;
    std::string added, removed;
  } cases[] = {
      {"C:\\a\\", 1, "C:\\a\\", "C:\\a"},
      {"C:\\a", 0, "C:\\a\\", "C:\\a"},
      {"\\", 1, "\\", ""},
      {"", 0, "\\", ""},
      {"a", 0, "a\\", "a"},
      {"C:\\表", 0, "C:\\表\\", "C:\\表"},  // ends in 0x5C inside a character
      {"ソ", 0, "ソ\\", "ソ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasTrailingBackslash(c.text), c.has) << c.text;
    // Both functions edit their argument in place, so each gets its own copy.
    std::string added = c.text, removed = c.text;
    EXPECT_EQ(AddTrailingBackslash(added), c.has ? 0 : 1) << c.text;
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(RemoveTrailingBackslash(removed), c.has) << c.text;
    EXPECT_EQ(removed, c.removed);
  }
}

// In each row driveDir plus nameExt gives the path again, and driveDir plus name gives stripped.
// The last dot of the name splits it and belongs to neither part, so ".hidden" has an empty name
// and the extension "hidden".
TEST(PathText, PartsOfAPath) {
  struct Case {
    std::string path, driveDir, nameExt, name, ext, stripped;
  } cases[] = {
      {"C:\\pics\\cat.jpg", "C:\\pics\\", "cat.jpg", "cat", "jpg", "C:\\pics\\cat"},
      {"C:\\pics\\archive.tar.gz", "C:\\pics\\", "archive.tar.gz", "archive.tar", "gz", "C:\\pics\\archive.tar"},
      // A dot in a folder is not the file's extension.
      {"C:\\v1.2\\readme", "C:\\v1.2\\", "readme", "readme", "", "C:\\v1.2\\readme"},
      {"C:cat.bmp", "C:", "cat.bmp", "cat", "bmp", "C:cat"},
      {"cat", "", "cat", "cat", "", "cat"},
      {"dir\\", "dir\\", "", "", "", "dir\\"},
      {"C:\\表\\ソ.txt", "C:\\表\\", "ソ.txt", "ソ", "txt", "C:\\表\\ソ"},
      {"C:\\表", "C:\\", "表", "表", "", "C:\\表"},
      {"\\\\server\\share\\x.y", "\\\\server\\share\\", "x.y", "x", "y", "\\\\server\\share\\x"},
      {"C:\\pics\\.hidden", "C:\\pics\\", ".hidden", "", "hidden", "C:\\pics\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathDriveDir(c.path), c.driveDir) << c.path;
    EXPECT_EQ(PathNameExt(c.path), c.nameExt) << c.path;
    EXPECT_EQ(PathName(c.path), c.name) << c.path;
    EXPECT_EQ(PathGetExt(c.path), c.ext) << c.path;
    EXPECT_EQ(PathStripExt(c.path), c.stripped) << c.path;
  }
}

TEST(PathText, JoinAndMakeAbsolute) {
  std::string path = "C:\\表";
  PathJoin(path, "a.txt");
  EXPECT_EQ(path, "C:\\表\\a.txt");
  // A root already ends in a separator, and joining must not add a second one.
  path = "C:\\";
  PathJoin(path, "a.txt");
  EXPECT_EQ(path, "C:\\a.txt");

  // The current folder outlives this test, so it is put back at the end. The checks in between are
  // EXPECT, which carry on after a failure and so still reach that line.
  const std::string kept = PathCurDir();
  PathSetCurDir("D:\\work");
  // A path with a drive but no leading backslash, "C:x", comes back as it is and is not joined to
  // the current folder.
  struct Case {
    const char* path;
    const char* absolute;
  } cases[] = {
      {"a.txt", "D:\\work\\a.txt"},
      {"sub\\a.txt", "D:\\work\\sub\\a.txt"},
      {"C:\\x", "C:\\x"},
      {"C:x", "C:x"},
      {"\\\\server\\share", "\\\\server\\share"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathMakeAbsolute(c.path), c.absolute) << c.path;
  PathSetCurDir("D:\\");
  EXPECT_EQ(PathMakeAbsolute("a.txt"), "D:\\a.txt");
  PathSetCurDir(kept);
}

}  // namespace
