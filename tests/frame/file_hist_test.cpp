// The recent-file list and fhist.dat.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/settings/file_hist.h"
#include "tests/frame/settings_fixture.h"

namespace {

using Paths = std::vector<std::string>;

// Reads the live entries from the global list, newest first, each up to its terminating zero.
Paths List() {
  Paths paths;
  for (int i = 0; i < FileHistCount(); ++i) paths.emplace_back(g_FileHist.path[i]);
  return paths;
}

// Lays the path and its zero over the front of a block of noise. The bytes behind the zero then
// differ from record to record, so a test can tell whether they survive. The path must be shorter
// than a record for the size to stay the same.
std::string Record(const std::string& path, uint32_t seed) {
  std::string record = NoiseBytes(kFileHistRecordBytes, seed);
  record.replace(0, path.size() + 1, path.c_str(), path.size() + 1);
  return record;
}

using FileHistList = SettingsTest;

TEST_F(FileHistList, PathsMoveToTheFront) {
  struct Case {
    const char* name;
    Paths inserts;
    Paths expected;
  } cases[] = {
      {"three", {"A", "B", "C"}, {"C", "B", "A"}},
      {"again", {"A", "B", "C", "B"}, {"B", "C", "A"}},
      {"the front again", {"A", "B", "B"}, {"B", "A"}},
      {"the last again", {"A", "B", "C", "A"}, {"A", "C", "B"}},
      {"nine", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"9", "8", "7", "6", "5", "4", "3", "2"}},
      {"eight, then the eighth", {"1", "2", "3", "4", "5", "6", "7", "8", "1"},
       {"1", "8", "7", "6", "5", "4", "3", "2"}},
      {"letter case", {"C:\\Pic\\a.JPG", "C:\\x.bmp", "c:\\pic\\A.jpg"}, {"c:\\pic\\A.jpg", "C:\\x.bmp"}},
      // Double-byte characters compare exactly: these differ in one trail byte.
      {"double-byte", {"C:\\\x83\x41.jpg", "C:\\\x83\x61.jpg"}, {"C:\\\x83\x61.jpg", "C:\\\x83\x41.jpg"}},
      {"empty path", {"A", ""}, {"A"}},
  };
  // The ninth path pushes out the oldest, but inserting one of eight existing paths moves it and
  // loses nothing. In the double-byte case the trail bytes 0x41 and 0x61 are the codes of A and a,
  // so folding case byte by byte would wrongly merge the two names.
  for (const Case& c : cases) {
    FileHistEmpty();
    for (const std::string& path : c.inserts) FileHistInsert(path.c_str());
    EXPECT_EQ(List(), c.expected) << c.name;
    for (int i = FileHistCount(); i < kFileHistCount; ++i) EXPECT_EQ(g_FileHist.path[i][0], 0) << c.name;
  }
}

TEST_F(FileHistList, AnEntryOfTheListItselfCanBeInserted) {
  for (const char* path : {"A", "B", "C", "D"}) FileHistInsert(path);
  // The argument points into the array that the insertion shifts, so the path has to be secured
  // before entries move. The list is D, C, B, A here, and index 2 is B.
  EXPECT_EQ(FileHistInsert(g_FileHist.path[2]), 1);
  EXPECT_EQ(List(), (Paths{"B", "D", "C", "A"}));
  EXPECT_EQ(FileHistInsert(g_FileHist.path[0]), 1);
  EXPECT_EQ(List(), (Paths{"B", "D", "C", "A"}));
}

TEST_F(FileHistList, PathsLongerThanARecordAreNotTaken) {
  FileHistInsert("A");
  const std::string fits(kFileHistPathMax, 'f'), tooLong(kFileHistPathMax + 1, 'g');
  // A path one character too long is refused as a whole, not cut, and the list stays as it was.
  EXPECT_EQ(FileHistInsert(tooLong.c_str()), 0);
  EXPECT_EQ(List(), (Paths{"A"}));
  EXPECT_EQ(FileHistInsert(fits.c_str()), 1);
  EXPECT_EQ(List(), (Paths{fits, "A"}));
  // The full-length path survives the file without its terminating zero.
  EXPECT_EQ(FileHistSave(), 1);
  // Emptying the list first makes sure that what is compared next came from the file.
  FileHistEmpty();
  FileHistLoad();
  EXPECT_EQ(List(), (Paths{fits, "A"}));
}

TEST_F(FileHistList, TheFileComesBackByteForByte) {
  std::string file;
  for (int i = 0; i < kFileHistCount; ++i) file += Record("C:\\写真\\" + std::to_string(i) + ".jpg", 40 + i);
  WriteBytes(File("fhist.dat"), file);
  EXPECT_EQ(FileHistLoad(), 1);
  EXPECT_EQ(FileHistCount(), 8);
  // The short replacement proves that saving writes the file again, including the noise behind
  // each path's zero that was read by FileHistLoad.
  WriteBytes(File("fhist.dat"), "old");
  EXPECT_EQ(FileHistSave(), 1);
  EXPECT_EQ(ReadFileBytes(File("fhist.dat")), file);
}

TEST_F(FileHistList, DamagedAndMissingFiles) {
  struct Case {
    const char* name;
    std::string file;
    Paths expected;
  } cases[] = {
      {"one record and a part", Record("A", 1) + std::string("B\0xyz", 5), {"A", "B"}},
      {"no zero in a record", std::string(kFileHistRecordBytes, 'q') + Record("B", 2),
       {std::string(kFileHistRecordBytes, 'q'), "B"}},
      {"a gap ends the list", Record("A", 3) + std::string(kFileHistRecordBytes, 0) + Record("C", 4), {"A"}},
      {"longer than eight records", std::string(9 * kFileHistRecordBytes, 'r'),
       Paths(kFileHistCount, std::string(kFileHistRecordBytes, 'r'))},
      {"empty", "", {}},
  };
  // A partial last record still counts, and a record without a zero is readable because a list
  // entry is longer than a record. An empty record ends the list, so C behind it is lost. Loading
  // does not merge equal paths: eight identical ones remain, and the ninth record is ignored.
  for (const Case& c : cases) {
    FileHistEmpty();
    WriteBytes(File("fhist.dat"), c.file);
    EXPECT_EQ(FileHistLoad(), 1) << c.name;
    EXPECT_EQ(List(), c.expected) << c.name;
    // Entries past the count must be zero over their full length, not just in the first byte.
    for (int i = FileHistCount(); i < kFileHistCount; ++i)
      EXPECT_EQ(std::string(g_FileHist.path[i], kFileHistEntryBytes), std::string(kFileHistEntryBytes, 0)) << c.name;
  }

  // A short file leaves the entries it does not reach as they were.
  FileHistEmpty();
  // The list is Z, Y, X before loading; the single record replaces Z alone.
  for (const char* path : {"X", "Y", "Z"}) FileHistInsert(path);
  WriteBytes(File("fhist.dat"), Record("A", 5));
  FileHistLoad();
  EXPECT_EQ(List(), (Paths{"A", "Y", "X"}));

  // Without the file the list is empty.
  FileHistInsert("A");
  std::remove(File("fhist.dat").c_str());
  // A missing file also returns 1, but unlike a short or empty file it clears the old entries.
  EXPECT_EQ(FileHistLoad(), 1);
  EXPECT_EQ(FileHistCount(), 0);
}

}  // namespace
