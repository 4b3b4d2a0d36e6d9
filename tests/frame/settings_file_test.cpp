// Reading, rewriting and scanning the settings files.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "frame/settings/settings_file.h"
#include "tests/frame/settings_fixture.h"

namespace {

using SettingsFile = SettingsTest;

TEST_F(SettingsFile, RewriteReplacesTheWholeFileAndLeavesNoScratch) {
  const std::string path = File("env_.env");
  WriteBytes(path, std::string(5000, 'o'));  // longer than the new content
  const std::string bytes = NoiseBytes(2864, 1);
  EXPECT_EQ(SettingsFileWrite(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_FALSE(FileExistsNow(path + ".tmp"));

  // A file that did not exist yet, and an empty content.
  const std::string fresh = File("pensize.dat");
  EXPECT_EQ(SettingsFileWrite(fresh.c_str(), "", 0), 1);
  EXPECT_TRUE(FileExistsNow(fresh));
  EXPECT_EQ(ReadFileBytes(fresh), "");
}

TEST_F(SettingsFile, AFailedRewriteKeepsWhatStoodThere) {
  // The new file cannot be made beside the old one: the old one stays whole.
  const std::string kept = File("fhist.dat");
  WriteBytes(kept, "the old list");
  ASSERT_TRUE(PlatFolderCreate((kept + ".tmp").c_str()));
  EXPECT_EQ(SettingsFileWrite(kept.c_str(), "new", 3), 0);
  EXPECT_EQ(ReadFileBytes(kept), "the old list");

  // A folder in the file's place cannot be replaced; nothing is left behind.
  const std::string blocked = File("env_.env");
  ASSERT_TRUE(PlatFolderCreate(blocked.c_str()));
  EXPECT_EQ(SettingsFileWrite(blocked.c_str(), "abc", 3), 0);
  EXPECT_FALSE(FileExistsNow(blocked + ".tmp"));

  // A folder that does not exist: no file appears.
  const std::string nowhere = File(std::string("missing") + kPlatPathSeparator + "pen.dat");
  EXPECT_EQ(SettingsFileWrite(nowhere.c_str(), "abc", 3), 0);
  EXPECT_FALSE(FileExistsNow(nowhere));

  // A path with no room for the scratch name beside it.
  const std::string longName = File(std::string(kPathMax - Folder().size() - 3, 'n'));
  EXPECT_EQ(SettingsFileWrite(longName.c_str(), "abc", 3), 0);
}

TEST_F(SettingsFile, ReadGivesWhatTheFileHoldsUpToTheCapacity) {
  WriteBytes(File("a"), "0123456789");
  char buffer[8] = {};
  uint32_t got = 99;
  EXPECT_EQ(SettingsFileRead(File("a").c_str(), buffer, sizeof(buffer), &got), 1);
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  EXPECT_EQ(SettingsFileRead(File("b").c_str(), buffer, sizeof(buffer), &got), 0);
  EXPECT_EQ(got, 0u);
}

TEST_F(SettingsFile, PathsThatDoNotFitAreRefused) {
  char out[kPathMax];
  EXPECT_EQ(SettingsPath(out, Folder().c_str(), "fhist.dat"), 1);
  EXPECT_EQ(std::string(out), File("fhist.dat"));
  const std::string longFolder(kPathMax - 4, 'f');
  EXPECT_EQ(SettingsPath(out, longFolder.c_str(), "fhist.dat"), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(SettingsFile, TextLinesAreCutAtTheLimitAndKeepTheirEnds) {
  const std::string longLine(300, '7');
  // The text spans several read blocks; the last line has no LF.
  std::string text = "1 2\r\n\n" + longLine + "\n" + std::string(5000, ' ') + "3 4\nlast";
  WriteBytes(File("t.dat"), text);
  SettingsTextReader reader(File("t.dat").c_str());
  ASSERT_TRUE(reader.IsOpen());
  const std::string expected[] = {"1 2\r", "", longLine.substr(0, SettingsTextReader::kLineMax),
                                  std::string(SettingsTextReader::kLineMax, ' '), "last"};
  char line[SettingsTextReader::kLineMax + 1];
  for (const std::string& e : expected) {
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(std::string(line), e);
  }
  EXPECT_FALSE(reader.NextLine(line));
  EXPECT_FALSE(SettingsTextReader(File("none.dat").c_str()).IsOpen());
}

TEST(ScanIntPair, ReadsTwoDecimalNumbersAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    int found;
    int32_t first, second;
  } cases[] = {
      {"640 480", 1, 640, 480},
      {"  -3\t+4 junk", 1, -3, 4},
      {"3-4", 1, 3, -4},
      {"12 34\r", 1, 12, 34},
      {"12\r\n34", 1, 12, 34},
      {"7", 0, 0, 0},
      {"x 1 2", 0, 0, 0},
      {"5 y", 0, 0, 0},
      {"0x10 5", 0, 0, 0},
      {"- 5 6", 0, 0, 0},
      {"", 0, 0, 0},
      {"99999999999 -99999999999", 1, INT32_MAX, INT32_MIN},
      {"2147483647 -2147483648", 1, INT32_MAX, INT32_MIN},
      {"0000000000000000000000000000012 1", 1, 12, 1},
  };
  for (const Case& c : cases) {
    int32_t first = 0, second = 0;
    EXPECT_EQ(ScanIntPair(c.text, &first, &second), c.found) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

}  // namespace
