// The IFD dictionaries: which tags each IFD keeps, their names and
// descriptions, the raw value texts and the texts of enumerated values,
// versions, components and user comments.
#include "io/exif/exif_text.h"
#include "tests/io/exif_fixture.h"

namespace {
using ExifDict = ExifTest;

// Lets a case table name its IFD before a container exists; the test loop resolves the name
// against its own c_Exif.
enum Which { kIfd0, kExif, kGps, kInterop, kNote };

// The pointer is to a member of exif and lasts as long as exif does. kNote has no case of its own
// and reaches makerNote through the default.
c_Ifd* IfdOf(c_Exif* exif, Which which) {
  switch (which) {
    case kIfd0: return &exif->ifd0;
    case kExif: return &exif->exif;
    case kGps: return &exif->gps;
    case kInterop: return &exif->interop;
    default: return &exif->makerNote;
  }
}

// A value the dictionary has a text for shows that text; a value without one falls back to the raw
// number with its blank, so metering 2 gives a name and 9 gives " 9". Bytes without a text of
// their own print as "0x: ", two lower-case hex digits and a blank for each, then one closing "00
// ": the four bytes "0220" give five pairs, and a count of 0 gives the closing pair alone.
TEST_F(ExifDict, ValueTexts) {
  // The largest numerator tells unsigned from signed reading: taken as signed it would print as
  // -1/1.
  const std::string bigRational = U32({0xFFFFFFFF, 1});
  struct Case {
    Which ifd;
    uint32_t tag, type, count;
    std::string bytes;
    const char* text;
  } cases[] = {
      // Raw texts: a blank before every number.
      {kIfd0, 0x011A, kIfdRational, 1, U32({72, 1}), " 72/1"},
      {kIfd0, 0x0102, kIfdShort, 4, U16({1, 2, 3, 0}), " 1 2 3 0"},
      {kIfd0, 0x0100, kIfdLong, 1, U32({0xFFFFFFFF}), " 4294967295"},
      {kExif, 0x9204, kIfdSRational, 1, U32({static_cast<uint32_t>(-3), 10}), " -3/10"},
      {kExif, 0x829A, kIfdRational, 1, bigRational, " 4294967295/1"},
      {kExif, 0x9206, kIfdSLong, 1, U32({static_cast<uint32_t>(-5)}), " -5"},
      {kIfd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4), "Cam"},
      {kIfd0, 0x0110, kIfdAscii, 3, "X10", "X10"},
      {kIfd0, 0x0131, kIfdAscii, 5, std::string("ab\0cd", 5), "ab"},
      {kExif, 0xA004, kIfdUndefined, 0, "", "0x: 00 "},
      {kNote, 0x0001, kIfdUndefined, 4, "0220", "0x: 30 32 32 30 00 "},
      {kExif, 0x9206, kIfdFloat, 1, U32({0x3F800000}), " 1"},
      {kExif, 0x9206, kIfdSShort, 1, U16({0xFFFF}), " -1"},
      {kExif, 0x9206, kIfdSByte, 2, std::string("\xFE\x03", 2), " -2 3"},
      {kExif, 0x9206, kIfdDouble, 1, U32({0, 0x3FF80000}), " 1.5"},
      // Enumerated values.
      {kExif, 0x9207, kIfdShort, 1, U16({2}), "中央重点"},
      {kExif, 0x9207, kIfdShort, 1, U16({9}), " 9"},
      {kExif, 0x9209, kIfdShort, 1, U16({1}), "発光"},
      {kExif, 0x9209, kIfdShort, 1, U16({16}), " 16"},
      {kExif, 0xA001, kIfdShort, 1, U16({65535}), "Uncalibrated"},
      {kExif, 0xA407, kIfdShort, 1, U16({4}), "High gain down"},
      {kExif, 0x9101, kIfdUndefined, 4, std::string("\1\2\3\0", 4), "YCbCr"},
      {kExif, 0x9101, kIfdUndefined, 4, std::string("\4\5\6\0", 4), "RGB"},
      {kExif, 0x9000, kIfdUndefined, 4, "0220", "0220"},
      {kExif, 0xA000, kIfdUndefined, 4, "0100", "0100"},
      {kExif, 0xA302, kIfdUndefined, 4, "abcd", "unsupported by this reader"},
      {kIfd0, 0x0213, kIfdShort, 1, U16({2}), "一致配置"},
      {kIfd0, 0x0212, kIfdShort, 2, U16({2, 1}), "YCbCr4:2:2"},
      {kIfd0, 0x0212, kIfdShort, 2, U16({4, 4}), " 4 4"},
      {kIfd0, 0x0112, kIfdShort, 1, U16({1}), "０行：画像の上、０列：画像の左側"},
      {kIfd0, 0x0103, kIfdShort, 1, U16({6}), "JPEG圧縮（サムネイル）"},
      {kGps, 0x0001, kIfdAscii, 2, std::string("N\0", 2), "北緯"},
      {kGps, 0x0005, kIfdByte, 1, std::string("\0", 1), "海抜"},
      {kGps, 0x0005, kIfdByte, 1, "\1", " 1"},
      {kGps, 0x0019, kIfdAscii, 2, std::string("K\0", 2), "キロメートル"},
      {kGps, 0x0002, kIfdRational, 1, U32({35, 1}), " 35/1"},
      {kInterop, 0x0002, kIfdUndefined, 4, "0100", "0100"},
      {kInterop, 0x0001, kIfdAscii, 4, std::string("R98\0", 4), "R98"},
      // User comments: an 8-byte code, then the text.
      {kExif, 0x9286, kIfdUndefined, 7, "ASCII\0\0", "0x: 41 53 43 49 49 00 00 00 "},
      {kExif, 0x9286, kIfdUndefined, 8, std::string("ASCII\0\0\0", 8), ""},
      {kExif, 0x9286, kIfdUndefined, 13, std::string("ASCII\0\0\0hello", 13), "hello"},
      {kExif, 0x9286, kIfdUndefined, 11, std::string(8, '\0') + "abc", "abc"},
      {kExif, 0x9286, kIfdUndefined, 12, std::string("UNICODE\0A\0b\0", 12), "Ab"},
      {kExif, 0x9286, kIfdUndefined, 16, std::string("JIS\0\0\0\0\0\x1B$B0!\x1B(B", 16), "\x88\x9F"},
      {kExif, 0x9286, kIfdUndefined, 10, std::string("OTHER\0\0\0xy", 10),
       "0x: 4f 54 48 45 52 00 00 00 78 79 00 "},
  };
  // A new container for each case, so that no earlier entry of the same tag can be merged with or
  // found instead.
  for (const Case& c : cases) {
    c_Exif exif;
    // The count comes from the case, not from the string's length. The literal "ASCII\0\0" ends at
    // its first NUL and arrives as 5 bytes; with the count of 7, two of PutEntry's padding zeros
    // are read as values. At 7 bytes the code is still too short for a user comment and prints as
    // hex, while 8 bytes make a whole code with an empty text.
    const c_IfdEntry* entry = PutEntry(IfdOf(&exif, c.ifd), c.tag, c.type, c.count, c.bytes);
    ASSERT_NE(entry, nullptr) << c.text;
    EXPECT_EQ(entry->valueText, c.text) << std::hex << c.tag;
  }
}

// The same number can be known in one IFD and dropped in another: 0x829D is FNumber in the Exif
// IFD and nothing in IFD0, 0x0100 the reverse. The maker note IFD keeps both numbers tried here,
// with the four hex digits as name and description.
TEST_F(ExifDict, EachIfdKeepsTheTagsItsDictionaryKnows) {
  struct Case {
    Which ifd;
    uint32_t tag;
    const char* name;  // "" = dropped
    const char* description;
  } cases[] = {
      {kIfd0, 0x0100, "ImageWidth", "画像の幅（ピクセル）"},
      {kIfd0, 0x8298, "Copyright", "著作権表示"},
      {kIfd0, 0x8773, "", ""},
      {kIfd0, 0x829D, "", ""},
      {kExif, 0x829D, "FNumber", "F値"},
      {kExif, 0xA40C, "SubjectDistanceRange", "目標距離レンジ"},
      {kExif, 0x0100, "", ""},
      {kGps, 0x001A, "GPSDestDistance", "目的地への距離"},
      {kGps, 0x001B, "", ""},
      {kInterop, 0x1002, "RelatedImageLength", "関連画像の高さ"},
      {kNote, 0x0100, "0100", "0100"},
      {kNote, 0x8773, "8773", "8773"},
  };
  for (const Case& c : cases) {
    c_Exif exif;
    const c_IfdEntry* entry = PutEntry(IfdOf(&exif, c.ifd), c.tag, kIfdShort, 1, U16({1}));
    if (!*c.name) {
      EXPECT_EQ(entry, nullptr) << std::hex << c.tag;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->description, c.description);
  }
}

TEST_F(ExifDict, LanguageChoosesTheColumnWhereTheClassFollowsIt) {
  // Replaces the language 1 that SetUp chose. TearDown sets -1 afterwards, so the choice does not
  // reach the next test.
  ExifSetLanguage(0);
  c_Exif exif;
  EXPECT_EQ(PutEntry(&exif.exif, 0x9003, kIfdAscii, 2, std::string("x\0", 2))->description, "Date Time Original");
  EXPECT_EQ(PutEntry(&exif.exif, 0x9207, kIfdShort, 1, U16({1}))->valueText, "average");
  EXPECT_EQ(PutEntry(&exif.ifd0, 0x010F, kIfdAscii, 2, std::string("x\0", 2))->description, "Maker");
  // IFD0's value texts, GPS and Interoperability stay Japanese.
  EXPECT_EQ(PutEntry(&exif.ifd0, 0x0213, kIfdShort, 1, U16({2}))->valueText, "一致配置");
  EXPECT_EQ(PutEntry(&exif.gps, 0x0001, kIfdAscii, 2, std::string("S\0", 2))->description, "緯度の南北");
  // Looks up by name the entry that the line before put in by number, and checks its value text as
  // well.
  EXPECT_EQ(exif.gps.Find("GPSLatitudeRef")->valueText, "南緯");
}

// The tags go in as 0132, 010F, 0110, 0112 and must come out ascending. By name DateTime would be
// first; by number it is last.
TEST_F(ExifDict, EnumerationFollowsTagNumbersNotNames) {
  c_Exif exif;
  for (uint32_t tag : {0x0132u, 0x010Fu, 0x0110u, 0x0112u}) PutEntry(&exif.ifd0, tag, kIfdShort, 1, U16({1}));
  std::vector<std::string> names;
  // The function has no captures, so the list travels through the user pointer. Returning 1 asks
  // for the next entry.
  exif.ifd0.Enum(
      [](c_IfdEntry* entry, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(entry->name);
        return 1;
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Make", "Model", "Orientation", "DateTime"}));
  // A 0 from the function ends only the current IFD.
  PutEntry(&exif.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
  PutEntry(&exif.gps, 0x0006, kIfdRational, 1, U32({10, 1}));
  names.clear();
  // IFD0 still holds its four entries. With 0 returned each time, one name per IFD is collected,
  // the one with the lowest tag, and the walk still goes on to the Exif and GPS IFDs.
  exif.EnumAll(
      [](c_IfdEntry* entry, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(entry->name);
        return 0;
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Make", "FNumber", "GPSAltitude"}));
}

TEST_F(ExifDict, EntriesChangeOnlyWhereTheyExist) {
  c_Exif exif;
  PutEntry(&exif.ifd0, 0x0100, kIfdShort, 1, U16({640}));
  EXPECT_EQ(exif.ifd0.SetNumber("ImageWidth", 1024), 0);
  // The value text must follow the number, since it was made from 640 when the entry was merged.
  EXPECT_EQ(exif.ifd0.Find("ImageWidth")->valueText, " 1024");
  // A missing tag is refused with -1 and must not be created by the attempt.
  EXPECT_EQ(exif.ifd0.SetNumber("ImageLength", 768), -1);
  EXPECT_FALSE(exif.ifd0.HasTag("ImageLength"));
  EXPECT_EQ(exif.ifd0.Remove("ImageWidth"), 0);
  EXPECT_EQ(exif.ifd0.Remove("ImageWidth"), -1);
  // 0 is also what a missing tag gives, so a caller that must tell it from a stored 0 has to ask
  // HasTag.
  EXPECT_EQ(exif.ifd0.FirstValue("ImageWidth"), 0);
}

TEST_F(ExifDict, MakerNoteBytesAreKept) {
  c_Exif exif;
  const uint8_t* bytes = nullptr;
  // Starts at a value other than 0 to show that the failing call clears it.
  size_t length = 9;
  EXPECT_FALSE(exif.exif.GetMakerNote(&bytes, &length));
  EXPECT_EQ(length, 0u);
  PutEntry(&exif.exif, 0x927C, kIfdUndefined, 6, std::string("OLYMP\0", 6));
  ASSERT_TRUE(exif.exif.GetMakerNote(&bytes, &length));
  // Compared by length, because the closing NUL is one of the six bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), std::string("OLYMP\0", 6));
}

// The input switches to two-byte characters, holds two of them, returns to ASCII for "a", shifts
// out for one half-width katakana (0x31 becomes 0xB1) and shifts in for "b". That makes 2 + 2 + 1
// + 1 + 1 = 7 bytes; the switching codes yield none.
TEST(ExifJis, ConvertsAndCountsWithinTheBuffer) {
  const uint8_t jis[] = {0x1B, 0x24, 0x42, 0x30, 0x21, 0x46, 0x7C, 0x1B, 0x28, 0x42, 'a', 0x0E, 0x31, 0x0F, 'b'};
  // Without a buffer the call only counts, and the count leaves out the NUL, so 8 bytes are enough
  // for the text.
  EXPECT_EQ(JisToSjis(nullptr, 0, jis, sizeof(jis)), 7u);
  char out[8];
  EXPECT_EQ(JisToSjis(out, sizeof(out), jis, sizeof(jis)), 7u);
  // The literal is split because a hex escape takes in every hex digit after it, and "a" and "b"
  // are such digits.
  EXPECT_EQ(std::string(out), "\x88\x9F\x93\xFA" "a\xB1" "b");
  char small[4];
  JisToSjis(small, sizeof(small), jis, sizeof(jis));
  // The limit is in bytes and includes the NUL: three bytes of text fit, which ends the copy after
  // the first byte of the second character.
  EXPECT_EQ(std::string(small, 4), std::string("\x88\x9F\x93\0", 4));
  // A lone escape at the end and half a character.
  const uint8_t cut[] = {0x1B, 0x24, 0x42, 0x30};
  EXPECT_EQ(JisToSjis(nullptr, 0, cut, sizeof(cut)), 0u);
  const uint8_t escape[] = {'x', 0x1B};
  EXPECT_EQ(JisToSjis(nullptr, 0, escape, sizeof(escape)), 1u);
}
}  // namespace
