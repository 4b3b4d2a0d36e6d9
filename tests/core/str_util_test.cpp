// Path and string utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/str_util.h"

namespace {

TEST(SplitPath, SplitsAtTheLastBackslashOutsideDoubleByteCharacters) {
  struct Case {
    const char* path;
    int result;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\x\\a.jpg", 1, "C:\\x", "a.jpg"},
      {"a.jpg", 0, "", ""},
      {"C:\\表\\b.bmp", 1, "C:\\表", "b.bmp"},
      {"C:\\dir\\表", 1, "C:\\dir", "表"},  // the trail byte 0x5C is no separator
      {"\\", 1, "", ""},
  };
  for (const Case& c : cases) {
    char folder[kPathMax] = "unchanged", name[kPathMax] = "unchanged";
    EXPECT_EQ(SplitPath(c.path, folder, name), c.result) << c.path;
    if (c.result) {
      EXPECT_STREQ(folder, c.folder) << c.path;
      EXPECT_STREQ(name, c.name) << c.path;
    } else {
      EXPECT_STREQ(folder, "unchanged");
      EXPECT_STREQ(name, "unchanged");
    }
  }
}

TEST(ShortenPath, KeepsShortFoldersAndCutsLongOnesAtABoundary) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\x\\y\\a.jpg", "C:\\x\\y\\a.jpg"},
      {"a.jpg", "a.jpg"},
      {"C:\\Documents and Settings\\user\\pics\\a.jpg", "C:\\Documents and Settings\\..\\a.jpg"},
      {"C:\\12345678901\\b\\c.png", "C:\\12345678901\\b\\c.png"},       // folder of 16 bytes: unchanged
      {"C:\\123456789012\\b\\c.png", "C:\\123456789012\\..\\c.png"},    // 17 bytes: cut after position 15
      // A trail byte 0x5C at position 15 or later is not the backslash to cut at.
      {"C:\\abcdefghij表表\\x\\y.bmp", "C:\\abcdefghij表表\\..\\y.bmp"},
  };
  for (const Case& c : cases) {
    char out[kPathMax];
    ShortenPath(c.path, out);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST(ShortenPath, FolderWithoutLaterBackslashKeepsSixtyFourBytesOfWholeCharacters) {
  // "C:\" and then 40 double-byte characters without a backslash among them.
  std::string folder = "C:\\";
  for (int i = 0; i < 40; ++i) folder += "亜";
  std::string path = folder + "\\f.jpg";
  char out[kPathMax];
  ShortenPath(path.c_str(), out);
  // 3 + 30 characters fit in 63 bytes; the 64th byte would be half a character.
  std::string expected = folder.substr(0, 63) + "..\\f.jpg";
  EXPECT_EQ(std::string(out), expected);
}

TEST(ShortenPath, NeverOverrunsItsBuffer) {
  std::string path(150, 'd');
  path += "\\";
  path += std::string(200, 'n');
  char out[kPathMax + 16];
  std::memset(out, 'Z', sizeof(out));
  ShortenPath(path.c_str(), out);
  EXPECT_LT(std::strlen(out), static_cast<size_t>(kPathMax));
  EXPECT_EQ(out[kPathMax + 8], 'Z');
}

TEST(IsCameraCardPath, TakesTheDcimFolderAtTheRootOfAnyDrive) {
  struct Case {
    const char* path;
    int expected;
  } cases[] = {
      {"E:\\DCIM\\100OLYMP\\P1.JPG", 1}, {"e:\\dcim\\x.jpg", 1}, {"z:\\DcIm\\", 1},
      {"E:\\photos\\DCIM\\x.jpg", 0},    {"E:\\DCIM", 0},        {"", 0},
      {"E:\\DCIMX\\x.jpg", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCameraCardPath(c.path), c.expected) << c.path;
}

TEST(FileExtEquals, ComparesTheTextAfterTheLastPointIgnoringCase) {
  struct Case {
    const char* name;
    const char* ext;
    int expected;
  } cases[] = {
      {"a.JPG", "jpg", 1}, {"a.b.zka", "ZKA", 1}, {"a.jpeg", "jpg", 0}, {"noext", "jpg", 0},
      {"x.", "", 1},       {"表.lmv", "LMV", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExtEquals(c.name, c.ext), c.expected) << c.name;
    EXPECT_EQ(FileExtEquals2(c.name, c.ext), c.expected) << c.name;
  }
}

TEST(CompareNoCase, FoldsLatinLettersButNotTrailBytes) {
  EXPECT_EQ(CompareNoCase("Lumivo", "LUMIVO"), 0);
  EXPECT_NE(CompareNoCase("abc", "abd"), 0);
  EXPECT_NE(CompareNoCase("abc", "ab"), 0);
  EXPECT_EQ(CompareNoCase("", ""), 0);
  // 0x83 0x41 and 0x83 0x61 are two different katakana; a plain case fold of
  // the trail bytes would make them equal.
  EXPECT_NE(CompareNoCase("\x83\x41", "\x83\x61"), 0);
  // Texts longer than any work copy compare in full.
  std::string a(400, 'a'), b(400, 'A');
  EXPECT_EQ(CompareNoCase(a.c_str(), b.c_str()), 0);
  b[399] = 'B';
  EXPECT_NE(CompareNoCase(a.c_str(), b.c_str()), 0);
}

TEST(StringHelpers, TrimRightStartsWithDbcsTruncHundredth) {
  struct Trim {
    const char* in;
    const char* out;
  } trims[] = {{"ab  ", "ab"}, {"   ", " "}, {"a", "a"}, {"", ""}, {"表 ", "表"}};
  for (const Trim& t : trims) {
    char text[16];
    std::strcpy(text, t.in);
    TrimRight(text);
    EXPECT_STREQ(text, t.out) << "[" << t.in << "]";
  }
  EXPECT_GT(StartsWithDbcs("表a"), 0);
  EXPECT_EQ(StartsWithDbcs("a表"), 0);
  EXPECT_EQ(StartsWithDbcs(""), 0);
  EXPECT_EQ(StartsWithDbcs("\x88"), 0);  // a lead byte without its trail byte
  EXPECT_NEAR(TruncHundredth(12.3456f), 12.34f, 1e-4);
  EXPECT_NEAR(TruncHundredth(-12.3456f), -12.34f, 1e-4);
}

TEST(FileStamp, PacksTheLocalTime) {
  EXPECT_EQ(FileStampFromTime(2024, 5, 3, 10, 20, 30), 14122454);
  // The largest stamp of a year stays below 36 million.
  EXPECT_LT(FileStampFromTime(2099, 12, 31, 23, 59, 59), 36000000);
  EXPECT_NE(FileStampFromTime(2024, 5, 3, 10, 20, 30), FileStampFromTime(2024, 5, 3, 10, 20, 31));
}

TEST(StringHelpers, FindNoCaseAndBlankConversions) {
  EXPECT_EQ(FindNoCase("Hello World", "WORLD"), 6);
  EXPECT_EQ(FindNoCase("Hello", "xyz"), -1);
  EXPECT_EQ(FindNoCase("\x83\x61" "a", "A"), 2);  // the trail byte 0x61 is no "a"
  char text[16];
  std::strcpy(text, "a b c");
  BlanksToBang(text);
  EXPECT_STREQ(text, "a!b!c");
  BangToBlanks(text);
  EXPECT_STREQ(text, "a b c");
  char ext[8];
  CopyFileExt("pic.jpeg", ext, sizeof(ext));
  EXPECT_STREQ(ext, "jpeg");
  CopyFileExt("pic", ext, sizeof(ext));
  EXPECT_STREQ(ext, "");
}

}  // namespace
