// The sheet list: records found after their "paper" line, and what a
// missing, cut or hostile file gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "io/print/prt_paper.h"
#include "tests/rig/test_folder.h"

namespace {

// Each test hands a text to Read, which writes it to sprint.par and has PrtReadPaperList fill the
// fixture's table, then checks the returned count and the entries. SetUp first names every entry
// "old", so an entry the reader fails to clear shows up. In the texts a record is a "paper" line,
// a name and four pairs of numbers: labels across and down, margins, label size and pitch.
class PaperList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (PrtPaper& p : m_table) {
      std::memset(&p, 0, sizeof p);
      std::strcpy(p.name, "old");
    }
  }
  int Read(const std::string& text) {
    const std::string path = m_folder.File("sprint.par");
    // Binary mode keeps the line ends as the test wrote them, so LF and CR LF both reach the
    // reader unchanged.
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return PrtReadPaperList(path.c_str(), m_table);
  }

  TestFolder m_folder;
  PrtPaper m_table[kPrtPaperMax];
};

TEST_F(PaperList, ReadsRecordsAfterTheirPaperLine) {
  const int n = Read(
      "sheets of the shop\n"
      "paper\n"
      "A4 12 labels\n"
      "2 6\n"
      "10.5 12\n"
      "90 42.3\n"
      "95 45\n"
      "# a comment between records\r\n"
      "paper 2\r\n"
      "\x83\x56\x81\x5B\x83\x8B\r\n"  // "シール" with CR LF
      "1 1\r\n"
      "0 0\r\n"
      "100 148\r\n"
      "0 0\r\n");
  ASSERT_EQ(n, 2);
  const PrtPaper& a = m_table[0];
  EXPECT_STREQ(a.name, "A4 12 labels");
  EXPECT_EQ(a.across, 2);
  EXPECT_EQ(a.rows, 6);
  EXPECT_FLOAT_EQ(a.leftMargin, 10.5f);
  EXPECT_FLOAT_EQ(a.topMargin, 12.0f);
  EXPECT_FLOAT_EQ(a.labelWidth, 90.0f);
  EXPECT_FLOAT_EQ(a.labelHeight, 42.3f);
  EXPECT_FLOAT_EQ(a.pitchAcross, 95.0f);
  EXPECT_FLOAT_EQ(a.pitchDown, 45.0f);
  EXPECT_STREQ(m_table[1].name, "\x83\x56\x81\x5B\x83\x8B");
  EXPECT_FLOAT_EQ(m_table[1].labelHeight, 148.0f);
  // Every other sheet lost its old name.
  EXPECT_STREQ(m_table[2].name, "");
  EXPECT_STREQ(m_table[99].name, "");
}

TEST_F(PaperList, AMissingFileLeavesTheTableEmpty) {
  // The file is never written, yet the old names must still be cleared.
  EXPECT_EQ(PrtReadPaperList(m_folder.File("none.par").c_str(), m_table), 0);
  for (const PrtPaper& p : m_table) EXPECT_STREQ(p.name, "");
}

TEST_F(PaperList, HostileValuesAreHeldToWhatALayoutCanUse) {
  std::string longName(300, 'N');
  longName[98] = '\x82';  // a lead byte that the cut would split from its trail byte
  longName[99] = '\xA0';
  const int n = Read("paper\n" + longName + "\n" +
                     "99999999999999999999 -5\n"
                     "nan inf\n"
                     "1e39 -1e39\n"
                     "x y\n"
                     "paper\n"
                     "cut short\n"
                     "3");
  ASSERT_EQ(n, 2);
  const PrtPaper& a = m_table[0];
  // Bytes 98 and 99 form one character. A cut after 99 bytes would keep only its lead byte, so
  // that goes too and 98 remain.
  EXPECT_EQ(std::strlen(a.name), 98u);
  EXPECT_EQ(a.across, kPrtPaperMaxLabels);
  EXPECT_EQ(a.rows, 0);
  // Neither nan, inf nor 1e39, which is beyond a float's range, may reach a layout; each becomes
  // 0.
  EXPECT_FLOAT_EQ(a.leftMargin, 0.0f);
  EXPECT_FLOAT_EQ(a.topMargin, 0.0f);
  EXPECT_FLOAT_EQ(a.labelWidth, 0.0f);
  EXPECT_FLOAT_EQ(a.labelHeight, 0.0f);
  EXPECT_FLOAT_EQ(a.pitchAcross, 0.0f);
  const PrtPaper& b = m_table[1];
  EXPECT_STREQ(b.name, "cut short");
  // The text ends right after "3", without a line end: the record still counts, and the values not
  // read are 0.
  EXPECT_EQ(b.across, 3);
  EXPECT_EQ(b.rows, 0);
}

TEST_F(PaperList, StopsAfterAHundredSheets) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "paper\nsheet " + std::to_string(i) + "\n1 1\n0 0\n10 10\n10 10\n";
  EXPECT_EQ(Read(text), kPrtPaperMax);
  // The first sheets are kept; 100 to 119 are dropped.
  EXPECT_STREQ(m_table[99].name, "sheet 99");
}

}  // namespace
