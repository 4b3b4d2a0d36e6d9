// The converter's copy of a source holds the bytes that GCC makes of it
// with -fexec-charset=CP932.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace gcc {
#include "tests/cmake/cp932_texts.inc"
}
namespace converted {
#include "cp932_texts_escaped.inc"
}

TEST(Cp932Literals, ConvertedTextsHoldTheSameBytes) {
  static_assert(sizeof(gcc::kTexts) == sizeof(converted::kTexts), "the same literals");
  for (size_t i = 0; i < sizeof(gcc::kTexts) / sizeof(gcc::kTexts[0]); ++i)
    EXPECT_EQ(std::string(converted::kTexts[i]), std::string(gcc::kTexts[i])) << i;
  EXPECT_EQ(converted::kSingle, gcc::kSingle);
  EXPECT_EQ(converted::kQuote, gcc::kQuote);
  ASSERT_EQ(sizeof(converted::kLast), sizeof(gcc::kLast));
  EXPECT_EQ(std::memcmp(converted::kLast, gcc::kLast, sizeof(gcc::kLast)), 0);
  // 表 keeps its backslash byte as a byte, not as an escape.
  EXPECT_EQ(std::string(gcc::kTexts[1]).substr(0, 2), "\x95\x5C");
}
