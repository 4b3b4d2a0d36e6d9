// Shortening a label with "..." without cutting a double-byte character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/dbcs.h"
#include "core/base/text_shorten.h"

namespace {

// Fits when the text is at most *limit bytes long.
int FitsBytes(void* context, const char* text) { return std::strlen(text) <= *static_cast<size_t*>(context); }

TEST(TextShorten, LongestFittingPrefixEndsOnACharacterBoundary) {
  // "亜" ends in 0x9F, a lead-byte value: reading the last two bytes of "亜A"
  // as one character would leave half of "亜" behind.
  std::string name;
  for (int i = 0; i < 10; ++i) name += "亜A";
  for (size_t limit = 3; limit < name.size() + 3; ++limit) {
    char out[kShortenMax + 4];
    ASSERT_EQ(TextShortenToFit(name.c_str(), out, FitsBytes, &limit), 1);
    std::string shown(out);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(DbcsFitLength(name.c_str(), prefix.size()), prefix.size()) << "cut inside a character: " << limit;
    EXPECT_LE(shown.size(), limit);
    // The next longer candidate would not have fitted.
    size_t next = static_cast<size_t>(DbcsNext(name.c_str() + prefix.size()) - name.c_str());
    if (next < name.size()) {
      EXPECT_GT(next + 3, limit);
    }
  }
}

TEST(TextShorten, NothingFitsNotEvenTheDots) {
  size_t limit = 2;
  char out[kShortenMax + 4] = "x";
  EXPECT_EQ(TextShortenToFit("abcdef", out, FitsBytes, &limit), 0);
  EXPECT_STREQ(out, "");
}

TEST(TextShorten, DotsAloneWhenNoCharacterFits) {
  size_t limit = 3;
  char out[kShortenMax + 4];
  EXPECT_EQ(TextShortenToFit("表示", out, FitsBytes, &limit), 1);
  EXPECT_STREQ(out, "...");
}

TEST(TextShorten, TextsBeyondTheWorkCopyAreCutFirst) {
  std::string longText(600, 'q');
  size_t limit = 1000;
  char out[kShortenMax + 4];
  EXPECT_EQ(TextShortenToFit(longText.c_str(), out, FitsBytes, &limit), 1);
  EXPECT_EQ(std::strlen(out), static_cast<size_t>(kShortenMax - 1 + 3));
}

}  // namespace
