// Character boundaries of code-page-932 texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/dbcs.h"

namespace {

// "亜" is 0x88 0x9F: its trail byte is also a lead-byte value. "表" is
// 0x95 0x5C: its trail byte is a backslash.
const char kAa[] = "亜";
const char kHyo[] = "表";

TEST(Dbcs, LiteralsAreCodePage932) {
  EXPECT_EQ(std::string(kAa), "\x88\x9F");
  EXPECT_EQ(std::string(kHyo), "\x95\x5C");
}

TEST(Dbcs, FitLengthNeverEndsInsideACharacter) {
  struct Case {
    const char* text;
    size_t limit;
    size_t expected;
  } cases[] = {
      {"abc", 2, 2},         {"亜A", 1, 0},  {"亜A", 2, 2}, {"亜A", 3, 3},
      {"A亜", 2, 1},         {"表示", 3, 2}, {"", 5, 0},    {"\x88", 5, 1},  // a cut lead byte stays one byte
      {"ab", 10, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(DbcsFitLength(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

TEST(Dbcs, LastCharStartWalksFromTheStart) {
  // "亜A": the byte before "A" is 0x9F, a lead-byte value, yet the last
  // character is the single "A".
  EXPECT_EQ(DbcsLastCharStart("亜A", 3), 2u);
  EXPECT_EQ(DbcsLastCharStart("A亜", 3), 1u);
  EXPECT_EQ(DbcsLastCharStart("", 0), 0u);
}

TEST(Dbcs, CopyCutsAtABoundaryAndTrimsDanglingLeadBytes) {
  char out[4];
  EXPECT_EQ(DbcsCopy(out, sizeof(out), "A亜亜"), 3u);
  EXPECT_STREQ(out, "A亜");
  EXPECT_EQ(DbcsCopy(out, sizeof(out), "AB亜"), 2u);
  EXPECT_STREQ(out, "AB");

  char text[8];
  std::strcpy(text, "A\x88");
  DbcsTrimDangling(text);
  EXPECT_STREQ(text, "A");
  std::strcpy(text, "亜A");  // ends in "A" after a trail byte that looks like a lead byte
  DbcsTrimDangling(text);
  EXPECT_STREQ(text, "亜A");
}

TEST(Dbcs, NextStopsAtTheTerminator) {
  std::string text("\x88");  // a lead byte without its trail byte
  const char* cut = text.c_str();
  EXPECT_EQ(DbcsNext(cut), cut + 1);
  EXPECT_EQ(DbcsNext(cut + 1), cut + 1);
}

}  // namespace
