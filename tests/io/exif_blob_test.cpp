// The block form of the Exif data: its head, where values go, the round
// trip back into a container, and blocks that do not hold what they claim.
#include <cstring>

#include "tests/io/exif_fixture.h"

namespace {
using ExifBlob = ExifTest;

// The head is 328 bytes: five groups of three 32-bit words (start of the entries, start of the
// values, entry count), the thumbnail's position and length at 60 and 64, then a 260-byte path
// field, so 60 + 8 + 260 = 328. Without entries both starts of a group still hold a usable offset,
// the end of the head.
TEST_F(ExifBlob, EmptyContainerGivesTheHeadAlone) {
  c_Exif exif;
  std::strcpy(exif.sourcePath, "C:\\pic\\a.jpg");
  exif.thumbPos = 1234;
  exif.thumbLength = 99;
  const std::vector<uint8_t> block = BlobOf(exif);
  ASSERT_EQ(block.size(), 328u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Le32(&block[12 * i]), 328u);
    EXPECT_EQ(Le32(&block[12 * i + 4]), 328u);
    EXPECT_EQ(Le32(&block[12 * i + 8]), 0u);
  }
  EXPECT_EQ(Le32(&block[60]), 1234u);
  EXPECT_EQ(Le32(&block[64]), 99u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[68])), "C:\\pic\\a.jpg");
  // Byte 327 is the last of the head, and a zero there keeps the path terminated within its field.
  EXPECT_EQ(block[68 + 259], 0);
}

// An entry takes a 12-byte record of tag, type, count and a 4-byte value field. A value of up to 4
// bytes sits in that field; a longer one goes behind the records of its IFD and the field holds
// its offset. Make with 4 bytes and Model with 5 lie on the two sides of that limit.
TEST_F(ExifBlob, SmallValuesStayInTheirRecordLargeOnesFollowTheEntries) {
  c_Exif exif;
  PutEntry(&exif.ifd0, 0x010F, kIfdAscii, 4, std::string("ABC\0", 4));   // Make: in the record
  PutEntry(&exif.ifd0, 0x0110, kIfdAscii, 5, std::string("ABCD\0", 5));  // Model: out of line
  PutEntry(&exif.ifd0, 0x0112, kIfdShort, 1, U16({1}));                  // Orientation
  PutEntry(&exif.ifd0, 0x011A, kIfdRational, 1, U32({72, 1}));           // XResolution
  PutEntry(&exif.exif, 0x9206, kIfdFloat, 3, U32({1, 2, 3}));           // out of line
  PutEntry(&exif.gps, 0x0006, kIfdRational, 1, U32({10, 1}));
  const std::vector<uint8_t> block = BlobOf(exif);
  // IFD0: 4 entries (48 bytes) then 5 + 8 value bytes; Exif at 328 + 61.
  EXPECT_EQ(Le32(&block[4]), 328u + 48);
  EXPECT_EQ(Le32(&block[8]), 4u);
  EXPECT_EQ(Le32(&block[12]), 328u + 48 + 13);
  EXPECT_EQ(Le32(&block[20]), 1u);
  EXPECT_EQ(Le32(&block[24]), 328u + 61 + 24);  // Interoperability: empty
  // An empty IFD takes no bytes, so Interoperability and GPS share the start 328 + 61 + 24 = 413.
  EXPECT_EQ(Le32(&block[36]), 328u + 61 + 24);  // GPS follows
  EXPECT_EQ(block.size(), 328u + 61 + 24 + 12 + 8);
  // Records in name order: Make, Model, Orientation, XResolution.
  const uint8_t* make = &block[328];
  EXPECT_EQ(Le16(make), 0x010F);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(make + 8), 4), std::string("ABC\0", 4));
  const uint8_t* model = make + 12;
  EXPECT_EQ(Le32(model + 8), 48u);  // from the start of IFD0's entries
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(make + 48), 5), std::string("ABCD\0", 5));
  const uint8_t* orientation = make + 24;
  EXPECT_EQ(Le32(orientation + 8), 1u);  // 01 00 00 00
  const uint8_t* resolution = make + 36;
  // Values are packed without padding: Model fills bytes 48 to 52, so the rational begins at the
  // odd offset 53.
  EXPECT_EQ(Le32(resolution + 8), 48u + 5);
  EXPECT_EQ(Le32(make + 53), 72u);
  EXPECT_EQ(Le32(make + 57), 1u);
  const uint8_t* fl = &block[328 + 61];
  EXPECT_EQ(Le16(fl + 2), kIfdFloat);
  EXPECT_EQ(Le32(fl + 4), 3u);
  // The offset counts from this IFD's own first record, not from the block: one record of 12
  // bytes, then the three words.
  EXPECT_EQ(Le32(fl + 8), 12u);
  EXPECT_EQ(Le32(fl + 12 + 8), 3u);
}

// The nine SHORTs stay in their records, so XResolution is the one value behind the ten records
// and its offset is 10 x 12 = 120, wherever its name sorts.
TEST_F(ExifBlob, FirstOutOfLineValueOfTenEntriesLiesAt120) {
  c_Exif exif;
  for (uint32_t tag : {0x010Fu, 0x0110u, 0x0131u, 0x013Bu, 0x8298u, 0x010Eu, 0x0112u, 0x0128u, 0x0213u})
    PutEntry(&exif.ifd0, tag, kIfdShort, 1, U16({1}));
  PutEntry(&exif.ifd0, 0x011A, kIfdRational, 1, U32({72, 1}));
  const std::vector<uint8_t> block = BlobOf(exif);
  ASSERT_EQ(Le32(&block[8]), 10u);
  for (int i = 0; i < 10; ++i) {
    const uint8_t* record = &block[328 + 12 * i];
    // Records are sorted by name and not by insertion, so the one wanted is found by its tag.
    if (Le16(record) == 0x011A) {
      EXPECT_EQ(Le32(record + 8), 120u);
    }
  }
}

TEST_F(ExifBlob, RoundTripGivesTheSameBytes) {
  c_Exif exif;
  std::strcpy(exif.sourcePath, "pic.tif");
  PutEntry(&exif.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  PutEntry(&exif.ifd0, 0x0102, kIfdShort, 3, U16({8, 8, 8}));
  PutEntry(&exif.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
  PutEntry(&exif.exif, 0x9286, kIfdUndefined, 13, std::string("ASCII\0\0\0hello", 13));
  PutEntry(&exif.exif, 0x9204, kIfdSRational, 1, U32({static_cast<uint32_t>(-2), 3}));
  PutEntry(&exif.exif, 0xA20E, kIfdDouble, 1, U32({0, 0}));
  PutEntry(&exif.interop, 0x0001, kIfdAscii, 4, std::string("R98\0", 4));
  PutEntry(&exif.gps, 0x0002, kIfdRational, 3, U32({35, 1, 40, 1, 1234, 100}));
  PutEntry(&exif.makerNote, 0x0100, kIfdUndefined, 6, "thumbs");
  exif.thumbPos = 77;
  exif.thumbLength = 6;
  const std::vector<uint8_t> first = BlobOf(exif);

  c_Exif back;
  ASSERT_EQ(back.FromBlob(first.data(), first.size()), 0);
  // Writing the restored container again and comparing the bytes covers the head and the IFDs
  // together. The checks that follow look at what is derived while reading, such as the texts and
  // positions.
  EXPECT_EQ(BlobOf(back), first);
  // The first 8 of the 13 bytes name the character code and are left out of the text.
  EXPECT_EQ(back.exif.Find("UserComment")->valueText, "hello");
  // Positions are record index x 12 + 10, in name order.
  EXPECT_EQ(back.exif.Find("ExposureBiasValue")->position, 10);
  // The order is ExposureBiasValue, FNumber, FocalPlaneXResolution, UserComment, so UserComment
  // has index 3 and position 46.
  EXPECT_EQ(back.exif.Find("UserComment")->position, 12 * 3 + 10);
  EXPECT_EQ(back.exif.Find("FocalPlaneXResolution")->count, 1u);
  EXPECT_EQ(back.exif.Find("FocalPlaneXResolution")->values.size(), 2u);  // a DOUBLE: two words
  // Rationals are shown unreduced, each with a space before it, the first one too.
  EXPECT_EQ(back.gps.Find("GPSLatitude")->valueText, " 35/1 40/1 1234/100");
  EXPECT_EQ(back.thumbPos, 77);
  EXPECT_EQ(back.thumbIsJpeg, 1);
  EXPECT_STREQ(back.sourcePath, "pic.tif");
}

// The maker note's origin record has tag 0xFFFF: a note with an entry of
// that tag of its own keeps both the entry and the origin through a block.
TEST_F(ExifBlob, MakerNoteEntryOfTheOriginTagStaysAnEntry) {
  struct Case {
    const char* what;
    // Type 0 marks the case in which the note gets no 0xFFFF entry of its own.
    uint32_t type, count;
    std::string bytes;  // of the note's own 0xFFFF entry; none when empty
    int32_t origin;
  } cases[] = {
      {"own LONG, origin known", kIfdLong, 1, U32({5}), 344},
      {"own LONG, origin unknown", kIfdLong, 1, U32({5}), 0},
      {"own SHORT, origin known", kIfdShort, 1, U16({9}), 344},
      {"own UNDEFINED out of line, origin known", kIfdUndefined, 6, "abcdef", 344},
      {"own entry of an unkept type, origin known", 0xFFFF, 0xFFFFFFFF, "", 344},
      {"no own entry, origin known", 0, 0, "", 344},
  };
  for (const Case& c : cases) {
    c_Exif exif;
    PutEntry(&exif.makerNote, 0x0100, kIfdUndefined, 6, "thumbs");
    if (c.type != 0) {
      ASSERT_NE(PutEntry(&exif.makerNote, 0xFFFF, c.type, c.count, c.bytes), nullptr) << c.what;
    }
    exif.makerNoteOrigin = c.origin;
    const std::vector<uint8_t> first = BlobOf(exif);

    c_Exif back;
    ASSERT_EQ(back.FromBlob(first.data(), first.size()), 0) << c.what;
    EXPECT_EQ(BlobOf(back), first) << c.what;
    EXPECT_EQ(back.makerNoteOrigin, c.origin) << c.what;
    // The origin record must not come back as an entry: the note that holds nothing but tag 0x0100
    // has to return with a count of 1.
    EXPECT_EQ(back.makerNote.Count(), exif.makerNote.Count()) << c.what;
    if (c.type == 0) continue;
    const c_IfdEntry* own = back.makerNote.FindTag(0xFFFF);
    ASSERT_NE(own, nullptr) << c.what;
    EXPECT_EQ(own->type, c.type) << c.what;
    EXPECT_EQ(own->count, c.count) << c.what;
    EXPECT_EQ(own->values, exif.makerNote.FindTag(0xFFFF)->values) << c.what;
  }
}

// A file whose maker-note IFD has an entry of tag 0xFFFF gives a block that
// reads back into the same block, the entry and the note's origin kept.
TEST_F(ExifBlob, FileWithMakerNoteEntryOfTheOriginTagGivesAFixedBlock) {
  // The note is an 8-byte signature, the entry count 2, a SHORT of value 7, the 0xFFFF entry and a
  // zero next-IFD offset: 8 + 2 + 12 + 12 + 4 = 38 bytes.
  const std::string note = std::string("OLYMP\0\1\0", 8) + U16({2}) + U16({0x0200, 3}) + U32({1, 7}) +
                           U16({0xFFFF, 0xFFFF}) + U32({0xFFFFFFFF, 0}) + U32({0});
  TiffIfd ifd0{{Text(0x010F, "OLYMPUS"), Pointer(0x8769, 1)}};
  TiffIfd exif{{Raw(0x927C, 7, note)}};
  // With a stated offset BuildTiff writes only the number 100 and does not place the bytes, so the
  // test has to copy the note there itself.
  exif.fields[0].valueOffset = 100;
  exif.fields[0].count = static_cast<int64_t>(note.size());
  std::vector<uint8_t> tiff = BuildTiff(true, {ifd0, exif});
  // The two IFDs and their values end at byte 64, so the note at 100 to 137 overwrites nothing.
  tiff.resize(200, 0);
  std::copy(note.begin(), note.end(), tiff.begin() + 100);
  c_Exif e;
  ASSERT_EQ(OpenBytes(&e, BuildJpeg(tiff)), 0);
  ASSERT_NE(e.makerNote.FindTag(0xFFFF), nullptr);
  // The origin counts from the start of the TIFF data; in the JPEG file the note lies 12 bytes
  // further on.
  EXPECT_EQ(e.makerNoteOrigin, 100);
  const std::vector<uint8_t> block = BlobOf(e);

  c_Exif back;
  ASSERT_EQ(back.FromBlob(block.data(), block.size()), 0);
  EXPECT_EQ(BlobOf(back), block);
  EXPECT_EQ(back.makerNoteOrigin, 100);
  EXPECT_EQ(back.makerNote.Count(), 2);
  ASSERT_NE(back.makerNote.FindTag(0xFFFF), nullptr);
  EXPECT_EQ(back.makerNote.FindTag(0xFFFF)->type, 0xFFFFu);
}

TEST_F(ExifBlob, BlocksThatLieAreReadOnlyAsFarAsTheyHold) {
  c_Exif exif;
  PutEntry(&exif.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  PutEntry(&exif.ifd0, 0x0110, kIfdAscii, 8, std::string("Model 1\0", 8));
  const std::vector<uint8_t> good = BlobOf(exif);
  // Returns a copy of the good block with one 32-bit little-endian word replaced, so the cases
  // don't affect each other.
  auto patched = [&good](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(value >> (8 * k));
    return b;
  };
  // The good block is 328 + 24 + 8 = 360 bytes. Cutting 3 bytes damages Model's value, and Make
  // alone remains; cutting at 340 leaves one of the two records, and neither is taken. Some
  // patched numbers would wrap in 32 bits (0x40000000 x 12 and 0xFFFFFFF8 + 8 both give 0), so a
  // bounds check done in 32 bits would let them through.
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    int result;
    int entries;  // of IFD0 afterwards
  } cases[] = {
      {"whole", good, 0, 2},
      {"cut inside the values", std::vector<uint8_t>(good.begin(), good.end() - 3), 0, 1},
      {"cut inside the entries", std::vector<uint8_t>(good.begin(), good.begin() + 340), 0, 0},
      {"shorter than the head", std::vector<uint8_t>(good.begin(), good.begin() + 100), -1, 0},
      {"count beyond the block", patched(8, 0x40000000), 0, 0},
      {"entries beyond the block", patched(0, 0xFFFFFFF0), 0, 0},
      {"entries inside the head", patched(0, 4), 0, 0},
      {"value offset beyond the block", patched(328 + 12 + 8, 0xFFFFFFF8), 0, 1},
      {"huge value count", patched(328 + 12 + 4, 0xFFFFFFFF), 0, 1},
  };
  // Among these cases only the block shorter than the head makes FromBlob fail; the other damage
  // costs the IFD or the entry concerned and still returns 0.
  for (const Case& c : cases) {
    c_Exif back;
    EXPECT_EQ(back.FromBlob(c.block.data(), c.block.size()), c.result) << c.what;
    EXPECT_EQ(back.ifd0.Count(), c.entries) << c.what;
  }
  c_Exif none;
  // 500 bytes would be enough for the head, so it is the null pointer that must be refused here.
  EXPECT_EQ(none.FromBlob(nullptr, 500), -1);
}
}  // namespace
