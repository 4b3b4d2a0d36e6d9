// The MD5 digest against the test suite of RFC 1321, and across the block
// and padding edges against digests that md5sum gave.
#include "core/base/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string HexOf(const std::string& text) {
  char hex[33];
  Md5Hex(text.data(), text.size(), hex);
  return hex;
}

TEST(Md5, GivesTheDigestsOfTheStandardsTestSuite) {
  const struct {
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexOf(c.text), c.hex) << '"' << c.text << '"';
}

// 55, 56 and 64 bytes end the padding in one block, in two, and after a
// whole block; a million bytes run through many blocks.
TEST(Md5, HoldsAcrossTheBlockEdges) {
  const struct {
    size_t count;
    const char* hex;
  } cases[] = {
      {55, "EF1772B6DFF9A122358552954AD0DF65"}, {56, "3B0C8AC703F828B04C6C197006D17218"},
      {63, "B06521F39153D618550606BE297466D5"}, {64, "014842D480B571495A4A0363793F7367"},
      {65, "C743A45E0D2E6A95CB859ADAE0248435"}, {1000000, "7707D6AE4E027C70EEA2A935C2296F21"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexOf(std::string(c.count, 'a')), c.hex) << c.count << " bytes";
}

}  // namespace
