// The rows of the Exif panel: hidden entries, the shorter labels, the
// formatted values and the limits.
#include "io/exif/exif_rows.h"
#include "tests/io/exif_fixture.h"

namespace {
using ExifRows = ExifTest;

// Goes through the serialised block instead of handing the object over, so what a test puts in
// must survive BlobOf before ExifPanelRows can turn it into rows.
std::vector<ExifPanelRow> RowsOf(const c_Exif& exif) {
  const std::vector<uint8_t> block = BlobOf(exif);
  return ExifPanelRows(block.data(), block.size());
}

// The value of the row with the label, "-" when there is none.
std::string ValueOf(const std::vector<ExifPanelRow>& rows, const std::string& label) {
  // The first match wins, so when a label occurs twice the later row is never seen.
  for (const ExifPanelRow& row : rows)
    if (row.label == label) return row.value;
  return "-";
}

TEST_F(ExifRows, FormatsTheValuesThePanelShows) {
  // Each case is one entry and the single row it must give. A zero denominator must not divide:
  // 63/0 shows "0.0" and an exposure of 1/0 shows "1 / 0". Exposure times are reduced to one over
  // something, so 10/1250 becomes "1 / 125". Exposure bias needs a fraction; the plain SLONG 2 has
  // none and shows "EV 0.0".
  struct Case {
    uint32_t tag, type, count;
    // Strings holding NULs are built with an explicit length, otherwise they would end at the
    // first NUL. The user comment is 8 bytes of character code plus 4 of text, hence its count of
    // 12.
    std::string bytes;
    const char* label;
    // The aperture 30/10 is an APEX value: 2^(3.0/2) is about 2.83, shown as "2.8", whereas
    // FNumber 28/10 is shown as it stands.
    const char* value;
  } cases[] = {
      {0x829D, kIfdRational, 1, U32({28, 10}), "F値", "2.8"},
      {0x920A, kIfdRational, 1, U32({63, 10}), "レンズの焦点距離（mm）", "6.3"},
      {0x920A, kIfdRational, 1, U32({63, 0}), "レンズの焦点距離（mm）", "0.0"},
      {0x829A, kIfdRational, 1, U32({1, 60}), "露出時間（秒）", "1 / 60"},
      {0x829A, kIfdRational, 1, U32({10, 1250}), "露出時間（秒）", "1 / 125"},
      {0x829A, kIfdRational, 1, U32({0, 1}), "露出時間（秒）", "1 / 1"},
      {0x829A, kIfdRational, 1, U32({1, 0}), "露出時間（秒）", "1 / 0"},
      {0x9204, kIfdSRational, 1, U32({static_cast<uint32_t>(-2), 3}), "露出補正", "EV -0.7"},
      {0x9204, kIfdSRational, 1, U32({1, 0}), "露出補正", "EV 0.0"},
      {0x9204, kIfdSLong, 1, U32({2}), "露出補正", "EV 0.0"},
      {0x9202, kIfdRational, 1, U32({30, 10}), "絞り", "2.8"},
      {0x9205, kIfdRational, 1, U32({40, 10}), "レンズの最小F値", "4.0"},
      {0x9207, kIfdShort, 1, U16({5}), "測光方式", "パターン測光"},
      {0x9286, kIfdUndefined, 12, std::string("ASCII\0\0\0text", 12), "ユーザコメント", "text"},
      {0x9003, kIfdAscii, 20, std::string("2004:01:02 03:04:05\0", 20), "撮影日時", "2004:01:02 03:04:05"},
      {0x9004, kIfdAscii, 20, std::string("2005:01:02 03:04:05\0", 20), "撮影日時", "2005:01:02 03:04:05"},
      {0xA405, kIfdShort, 1, U16({35}), "焦点距離(35mm換算)", " 35"},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps earlier entries from adding rows or hiding this one.
    c_Exif exif;
    PutEntry(&exif.exif, c.tag, c.type, c.count, c.bytes);
    const std::vector<ExifPanelRow> rows = RowsOf(exif);
    // Must stop the test on a mismatch, since rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u) << c.label;
    EXPECT_EQ(rows[0].label, c.label);
    EXPECT_EQ(rows[0].value, c.value) << c.label;
  }
}

TEST_F(ExifRows, FNumberAndOriginalDateHideTheirTwins) {
  c_Exif both;
  PutEntry(&both.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
  PutEntry(&both.exif, 0x9202, kIfdRational, 1, U32({30, 10}));
  PutEntry(&both.exif, 0x9003, kIfdAscii, 2, std::string("1\0", 2));
  PutEntry(&both.exif, 0x9004, kIfdAscii, 2, std::string("2\0", 2));
  std::vector<ExifPanelRow> rows = RowsOf(both);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "F値");
  EXPECT_EQ(rows[1].label, "撮影日時");
  // Both date tags carry the same label, so only the value tells that 0x9003 won over 0x9004.
  EXPECT_EQ(rows[1].value, "1");
  // The next fill starts afresh: without FNumber the aperture shows.
  c_Exif aperture;
  PutEntry(&aperture.exif, 0x9202, kIfdRational, 1, U32({30, 10}));
  EXPECT_EQ(ValueOf(RowsOf(aperture), "絞り"), "2.8");
}

TEST_F(ExifRows, HidesLayoutDetailsAndLongTexts) {
  c_Exif exif;
  PutEntry(&exif.ifd0, 0x0100, kIfdShort, 1, U16({640}));
  PutEntry(&exif.ifd0, 0x0128, kIfdShort, 1, U16({2}));
  PutEntry(&exif.ifd0, 0x0131, kIfdAscii, 4, std::string("app\0", 4));
  PutEntry(&exif.ifd0, 0x010F, kIfdAscii, 5, std::string("Cam  ", 5));
  PutEntry(&exif.exif, 0x9000, kIfdUndefined, 4, "0220");
  PutEntry(&exif.exif, 0xA002, kIfdLong, 1, U32({640}));
  PutEntry(&exif.exif, 0x927C, kIfdUndefined, 60, std::string(60, 'm'));   // 0x: and 61 x 3 characters
  PutEntry(&exif.exif, 0x9286, kIfdUndefined, 16, std::string(16, 'u'));   // 53 characters
  // Tag 0x0001 is put into three directories and only the GPS one gives a row, so hiding depends
  // on the directory as well as the tag.
  PutEntry(&exif.interop, 0x0001, kIfdAscii, 4, std::string("R98\0", 4));
  PutEntry(&exif.gps, 0x0001, kIfdAscii, 2, std::string("N\0", 2));
  PutEntry(&exif.makerNote, 0x0001, kIfdShort, 1, U16({1}));
  const std::vector<ExifPanelRow> rows = RowsOf(exif);
  // Eleven entries go in and three rows come out, in the order IFD0, Exif, GPS, which the indices
  // below rely on.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, "メーカ");
  EXPECT_EQ(rows[0].value, "Cam");  // trailing blanks removed
  EXPECT_EQ(rows[1].label, "ユーザコメント");
  EXPECT_EQ(rows[2].label, "緯度の南北");
  EXPECT_EQ(rows[2].value, "北緯");
}

TEST(ExifRowsText, FractionsAndApertures) {
  // Text without a slash and a zero denominator both give 0. With two slashes, "1/2/4" counts as
  // 1/4, the middle number being ignored.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{" -2/3", -2.0 / 3}, {"  1/2", 0.5}, {"7", 0}, {"", 0}, {"5/0", 0}, {"1/2/4", 0.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ExifParseFraction(c.text), c.value) << c.text;
  // 2^(3/2) is about 2.828, hence the tolerance; an APEX value of 0 gives exactly 1.
  EXPECT_NEAR(ExifApexToF(3.0), 2.83, 0.01);
  EXPECT_DOUBLE_EQ(ExifApexToF(0), 1.0);
  EXPECT_TRUE(ExifPanelRows(nullptr, 0).empty());
}
}  // namespace
