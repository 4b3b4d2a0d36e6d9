// Reading Exif data from JPEG, TIFF and camera raw files: finding the TIFF
// structure, the IFD chain and the sub-IFDs, the thumbnails, and files that
// are damaged or hostile.
#include "tests/io/exif_fixture.h"

namespace {
// A stand-alone thumbnail of 46 bytes (4 + 40 + 2): it opens with the JPEG start marker and ends
// with the end marker, and the 40 bytes between are filler. The tests compare its length and its
// bytes, so nothing here has to decode as a picture.
const std::string kThumb = std::string("\xFF\xD8\xFF\xDB", 4) + std::string(40, 'q') + std::string("\xFF\xD9", 2);

// IFD0 with Make and an Exif pointer, the Exif IFD with FNumber, IFD1 with
// a JPEG thumbnail at the end of the structure.
std::vector<uint8_t> CameraTiff(bool little) {
  // The numbers 1 and 2 are indexes into the list given to BuildTiff: the Exif pointer names entry
  // 1, and IFD0's next link names entry 2, the thumbnail directory. Reordering the list means
  // changing both.
  auto build = [little](uint32_t thumbAt, uint32_t* extraAt) {
    TiffIfd ifd0{{Text(0x010F, "Cam"), Num(0x0112, 3, {6}), Num(0x011A, 5, {72, 1}), Pointer(0x8769, 1)}, 2};
    TiffIfd exif{{Num(0x829D, 5, {28, 10}), Raw(0x9000, 7, "0220"), Num(0xA002, 4, {640})}};
    TiffIfd ifd1{{Num(0x0201, 4, {thumbAt}), Num(0x0202, 4, {static_cast<uint32_t>(kThumb.size())})}};
    return BuildTiff(little, {ifd0, exif, ifd1}, 42, kThumb, extraAt);
  };
  // The thumbnail's offset is known only once the structure is laid out, so it is built twice:
  // first with 0 to learn where the extra bytes land, then with that offset. The offset is a
  // single four-byte value in either pass, so the layout doesn't move between them.
  uint32_t at = 0;
  build(0, &at);
  return build(at, nullptr);
}

using ExifRead = ExifTest;

TEST_F(ExifRead, FindsTheTiffStructureOrSaysWhyNot) {
  const std::vector<uint8_t> tiff = CameraTiff(true);
  // The size of one 8-bit quantization table: an identifier byte and 64 entries.
  const std::string dqt = std::string(65, '\1');
  // The table fixes which segments may precede Exif. JFIF, 0xE2 and 0xEE segments are stepped
  // over, while a quantization table, an APP0 that is not JFIF or an APP1 with other content ends
  // the search with kExifNoApp1. An empty file counts as a bad header, not as one that can't be
  // opened.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  } cases[] = {
      {"JPEG with the Exif segment first", BuildJpeg(tiff), 0},
      {"JPEG with JFIF first", BuildJpeg(tiff, {Jfif()}), 0},
      {"JPEG with an APP2 segment first", BuildJpeg(tiff, {{0xE2, "ICC_PROFILE"}}), 0},
      {"JPEG with a short APP2 segment first", BuildJpeg(tiff, {{0xEE, "Ad"}}), 0},
      {"JPEG with a table first", BuildJpeg(tiff, {{0xDB, dqt}}), kExifNoApp1},
      {"JPEG whose APP0 is not JFIF", BuildJpeg(tiff, {{0xE0, "JFXX\0"}}), kExifNoApp1},
      {"JPEG without Exif", {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 1, 0xFF, 0xD9}, kExifNoApp1},
      {"JPEG whose first APP1 is XMP", BuildJpeg(tiff, {{0xE1, "http://ns.adobe.com/xap/1.0/"}}), kExifNoApp1},
      {"second byte not D8", {0xFF, 0xD9, 0, 0}, kExifBadHeader},
      {"little-endian TIFF", tiff, 0},
      {"big-endian TIFF", CameraTiff(false), 0},
      {"camera raw magic", BuildTiff(true, {{{Text(0x010F, "Cam")}}}, 0x4F52), 0},
      {"mixed byte order", {'I', 'M', 42, 0, 8, 0, 0, 0}, kExifBadHeader},
      {"unknown magic", BuildTiff(true, {{{Text(0x010F, "Cam")}}}, 43), kExifBadMagic},
      {"empty file", {}, kExifBadHeader},
  };
  for (const Case& c : cases) {
    c_Exif exif;
    EXPECT_EQ(OpenBytes(&exif, c.bytes), c.result) << c.what;
    if (c.result == 0) {
      ASSERT_NE(exif.ifd0.Find("Make"), nullptr) << c.what;
      EXPECT_EQ(exif.ifd0.Find("Make")->valueText, "Cam") << c.what;
    }
  }
}

TEST_F(ExifRead, ThumbnailPositionCountsFromTheFileStart) {
  const std::vector<uint8_t> tiff = CameraTiff(true);
  uint32_t thumbAt = 0;
  {
    c_Exif exif;
    ASSERT_EQ(OpenBytes(&exif, tiff, "pic.tif"), 0);
    // In a bare TIFF the header is at byte 0, so this position is also the offset within the
    // structure, and the JPEG below must report it shifted by exactly 30.
    thumbAt = static_cast<uint32_t>(exif.thumbPos);
    EXPECT_EQ(exif.thumbLength, static_cast<int32_t>(kThumb.size()));
  }
  // SOI, APP0 (2 + 16), APP1 marker, length, "Exif\0\0": the header at 30.
  c_Exif exif;
  ASSERT_EQ(OpenBytes(&exif, BuildJpeg(tiff, {Jfif()})), 0);
  EXPECT_EQ(exif.thumbPos, static_cast<int32_t>(30 + thumbAt));
  std::vector<uint8_t> buffer(kThumb.size());
  // Starts at a value GetThumbnail doesn't report in these tests, so the 0 expected below proves
  // that the size query writes the flag too.
  int strip = -5;
  EXPECT_EQ(exif.GetThumbnail(nullptr, 0, &strip), static_cast<int>(kThumb.size()));
  EXPECT_EQ(strip, 0);
  ASSERT_EQ(exif.GetThumbnail(buffer.data(), static_cast<int>(buffer.size()), &strip), static_cast<int>(kThumb.size()));
  EXPECT_EQ(Bytes(buffer), kThumb);
  // One byte short of the 46 needed: the call fails instead of handing out a truncated picture. It
  // also shows that the strip flag may be left out.
  EXPECT_EQ(exif.GetThumbnail(buffer.data(), static_cast<int>(buffer.size()) - 1, nullptr), -1);
}

TEST_F(ExifRead, BothByteOrdersGiveTheSameBlock) {
  c_Exif little, big;
  ASSERT_EQ(OpenBytes(&little, CameraTiff(true), "same.tif"), 0);
  std::vector<uint8_t> a = BlobOf(little);
  // The second folder lets both files carry the same name, so the stored paths differ only by
  // folder.
  TestFolder other;
  ASSERT_TRUE(WriteFileBytes(other.File("same.tif"), CameraTiff(false)));
  ASSERT_EQ(big.Open(other.File("same.tif").c_str()), 0);
  std::vector<uint8_t> b = BlobOf(big);
  ASSERT_EQ(a.size(), b.size());
  // Bytes 68 to 327 hold the 260-byte path field. Clearing it in both blocks leaves the rest to be
  // compared byte for byte.
  std::fill(a.begin() + 68, a.begin() + 328, 0);  // the paths differ
  std::fill(b.begin() + 68, b.begin() + 328, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(big.exif.Find("FNumber")->valueText, " 28/10");
  // A two-byte value read in the wrong order would give 0x0600, or 1536, instead of 6.
  EXPECT_EQ(big.ifd0.Find("Orientation")->values[0], 6);
}

TEST_F(ExifRead, BadSubIfdPointersFail) {
  // A pointer that is present but 0 fails the whole open, with a different code for Exif and for
  // GPS, whereas an absent pointer is no error.
  struct Case {
    const char* what;
    TiffIfd ifd0;
    int result;
  } cases[] = {
      {"Exif pointer 0", {{Text(0x010F, "Cam"), Num(0x8769, 4, {0})}}, kExifCannotOpen},
      {"GPS pointer 0", {{Text(0x010F, "Cam"), Num(0x8825, 4, {0})}}, kExifBadGpsIfd},
      {"no pointers at all", {{Text(0x010F, "Cam")}}, 0},
  };
  for (const Case& c : cases) {
    c_Exif exif;
    EXPECT_EQ(OpenBytes(&exif, BuildTiff(true, {c.ifd0}), "p.tif"), c.result) << c.what;
    EXPECT_EQ(exif.exif.Count(), 0) << c.what;
  }
}

// A damaged thumbnail directory is left out, and IFD0 and the Exif IFD
// are read whole: a rewrite makes the thumbnail anew.
TEST_F(ExifRead, ADamagedIfd1IsLeftOutAndTheRestRead) {
  // As a signed 32-bit number 0x80000000 is negative, and 0x7FFFFF00 is positive but far past the
  // end, so both sides of the range check are tried.
  const struct {
    const char* what;
    int64_t next;  // -1: a count of 0xFFFF entries at the end of the file
  } cases[] = {{"next IFD before the file", 0x80000000},
               {"next IFD past its end", 0x7FFFFF00},
               {"entries past its end", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The -1 gives IFD0 no linked directory from the list, and the raw next value is written in
    // its place. The extra bytes begin with FF FF, which a reader sent there takes as a count of
    // 65,535 entries.
    auto build = [&](int64_t next, uint32_t* end) {
      TiffIfd ifd0{{Text(0x010F, "Cam"), Text(0x0110, "Model 7"), Pointer(0x8769, 1)}, -1, next};
      TiffIfd exif{{Num(0x829A, 5, {1, 125}), Text(0x9003, "2024:05:06 07:08:09")}};
      return BuildJpeg(BuildTiff(true, {ifd0, exif}, 42, "\xFF\xFF\x01\x00", end));
    };
    // The first build only finds where the extra bytes land. The -1 case then uses that offset as
    // its next link, and the other cases keep their own number.
    uint32_t end = 0;
    build(0, &end);
    const int64_t next = c.next == -1 ? end : c.next;
    c_Exif exif;
    ASSERT_EQ(OpenBytes(&exif, build(next, &end)), 0);
    // Make, Model and the Exif pointer itself, which is counted as an entry like the others.
    EXPECT_EQ(exif.ifd0.Count(), 3);
    EXPECT_EQ(exif.exif.Count(), 2);
    EXPECT_EQ(exif.ifd1.Count(), 0);
    // Here 0 means that there is no thumbnail, unlike the -1 given for one that exists but can't
    // be handed out.
    EXPECT_EQ(exif.GetThumbnail(nullptr, 0, nullptr), 0);
  }
}

TEST_F(ExifRead, Ifd1IsReadForJpegAlwaysAndForTiffOnlyWithSubIfds) {
  // The GPS directory is in the file either way; only the pointer in IFD0 differs, so that alone
  // decides whether a TIFF's IFD1 is read.
  auto tiff = [](bool withPointer) {
    TiffIfd ifd0{{Text(0x010F, "Cam")}, 1};
    if (withPointer) ifd0.fields.push_back(Pointer(0x8825, 2));
    TiffIfd ifd1{{Num(0x0201, 4, {8}), Num(0x0202, 4, {4})}};
    TiffIfd gps{{Raw(0x0001, 2, std::string("N\0", 2))}};
    return BuildTiff(true, {ifd0, ifd1, gps});
  };
  c_Exif jpeg, plain, withGps;
  ASSERT_EQ(OpenBytes(&jpeg, BuildJpeg(tiff(false))), 0);
  EXPECT_EQ(jpeg.ifd1.Count(), 2);
  // Without a JFIF segment the TIFF header is at 12: start marker 2, APP1 marker 2, length 2 and
  // the six bytes of "Exif\0\0".
  EXPECT_EQ(jpeg.thumbPos, 12 + 8);
  ASSERT_EQ(OpenBytes(&plain, tiff(false), "a.tif"), 0);
  EXPECT_EQ(plain.ifd1.Count(), 0);
  EXPECT_EQ(plain.thumbPos, 0);
  int strip = 0;
  EXPECT_EQ(plain.GetThumbnail(nullptr, 0, &strip), 0);
  // The flag is 1 even though there is no thumbnail, so callers must look at the return value as
  // well.
  EXPECT_EQ(strip, 1);
  ASSERT_EQ(OpenBytes(&withGps, tiff(true), "b.tif"), 0);
  EXPECT_EQ(withGps.ifd1.Count(), 2);
  EXPECT_EQ(withGps.gps.Find("GPSLatitudeRef")->valueText, "北緯");
}

TEST_F(ExifRead, ThumbnailKeptAsStripsIsNotHandedOut) {
  // The Exif pointer is needed here: without a sub-IFD the IFD1 of a TIFF would not be read at
  // all. The 200 extra bytes keep both strip offsets, 200 and 150, inside the file.
  TiffIfd ifd0{{Num(0x0111, 4, {200}), Pointer(0x8769, 2)}, 1};
  TiffIfd ifd1{{Num(0x0100, 3, {16}), Num(0x0111, 4, {150})}};
  TiffIfd exif{{Num(0x829D, 5, {28, 10})}};
  c_Exif e;
  ASSERT_EQ(OpenBytes(&e, BuildTiff(true, {ifd0, ifd1, exif}, 42, std::string(200, 'x')), "s.tif"), 0);
  EXPECT_EQ(e.thumbIsJpeg, 0);
  int strip = 0;
  EXPECT_EQ(e.GetThumbnail(nullptr, 0, &strip), -1);
  EXPECT_EQ(strip, 1);
  uint8_t buffer[64];
  // Cleared again so that the call with a buffer has to set the flag itself.
  strip = 0;
  EXPECT_EQ(e.GetThumbnail(buffer, sizeof(buffer), &strip), -1);
  EXPECT_EQ(strip, 1);
  // The distance from the thumbnail's strip offset in IFD1 to the main image's in IFD0, here 50.
  EXPECT_EQ(e.stripTail, 200 - 150);
}

TEST_F(ExifRead, MakerNoteThumbnailReplacesTheIfd1One) {
  // The maker note at value offset 100: "OLYMP\0", two bytes, then an IFD
  // whose tag 0x0100 holds 5,000 bytes at offset 2,000.
  std::string note = std::string("OLYMP\0\1\0", 8) + U16({2}) + U16({0x0100, 7}) + U32({5000, 2000}) +
                     U16({0x0200, 3}) + U32({1, 7}) + U32({0});
  TiffIfd ifd0{{Text(0x010F, "OLYMPUS"), Pointer(0x8769, 1)}, 2};
  TiffIfd exif{{Raw(0x927C, 7, note)}};
  // Offset and count are set by hand because the note is copied to byte 100 after the structure is
  // built; the two must agree with that copy.
  exif.fields[0].valueOffset = 100;
  exif.fields[0].count = static_cast<int64_t>(note.size());
  TiffIfd ifd1{{Num(0x0201, 4, {3000}), Num(0x0202, 4, {10})}};
  std::vector<uint8_t> tiff = BuildTiff(true, {ifd0, exif, ifd1});
  // Room for the 5,000 bytes at offset 2,000, which end at 7,000.
  tiff.resize(7100, 0);
  std::copy(note.begin(), note.end(), tiff.begin() + 100);
  for (int i = 0; i < 5000; ++i) tiff[2000 + i] = static_cast<uint8_t>(i);
  c_Exif e;
  ASSERT_EQ(OpenBytes(&e, BuildJpeg(tiff)), 0);
  // Offsets inside the note count from the TIFF header, not from the note: 12 + 2,000. The IFD1
  // thumbnail would have given 3,012.
  EXPECT_EQ(e.thumbPos, 2012);
  EXPECT_EQ(e.thumbLength, 5000);
  EXPECT_EQ(e.makerNote.Count(), 2);
  EXPECT_EQ(e.makerNote.Find("0200")->values[0], 7);
  std::vector<uint8_t> thumb(5000);
  ASSERT_EQ(e.GetThumbnail(thumb.data(), 5000, nullptr), 5000);
  // The pattern repeats every 256 bytes, so the last one is 4999 mod 256, or 135; a copy that
  // stopped early would leave 0.
  EXPECT_EQ(thumb[4999], static_cast<uint8_t>(4999));
  // Another maker's note keeps the IFD1 thumbnail.
  note[0] = 'N';
  // Make still says OLYMPUS, so it is the note's own signature that decides whether its directory
  // is read.
  std::copy(note.begin(), note.end(), tiff.begin() + 100);
  c_Exif other;
  ASSERT_EQ(OpenBytes(&other, BuildJpeg(tiff), "other.jpg"), 0);
  EXPECT_EQ(other.thumbPos, 12 + 3000);
  EXPECT_EQ(other.makerNote.Count(), 0);
}

// A tag no dictionary knows is kept under its number, without a
// description; a repeated tag is dropped.
TEST_F(ExifRead, UnknownTagsAreKeptAndRepeatedOnesDropped) {
  TiffIfd ifd0{{Num(0x0100, 4, {640}), Num(0x8773, 7, {}), Text(0x010F, "First"), Text(0x010F, "Second")}};
  // Four bytes fit in the entry itself, and the count of 4 checked below follows from them.
  ifd0.fields[1].bytes = "icc!";
  c_Exif e;
  ASSERT_EQ(OpenBytes(&e, BuildTiff(true, {ifd0}), "u.tif"), 0);
  // Four fields are written and three remain, as the second Make is dropped and the first keeps
  // its value.
  EXPECT_EQ(e.ifd0.Count(), 3);
  EXPECT_EQ(e.ifd0.Find("Make")->valueText, "First");
  EXPECT_EQ(e.ifd0.FirstValue("ImageWidth"), 640);
  const c_IfdEntry* icc = e.ifd0.Find("8773");
  ASSERT_NE(icc, nullptr);
  EXPECT_EQ(icc->count, 4u);
  EXPECT_EQ(icc->description, "");
  EXPECT_EQ(icc->First(), 'i');
}

TEST_F(ExifRead, HostileFilesEndWithoutOverrunsLoopsOrHugeAllocations) {
  // Overrides the count and offset written to the directory without supplying the bytes, so the
  // entry promises data that isn't there.
  auto withCount = [](TiffField f, int64_t count, int64_t offset) {
    f.count = count;
    f.valueOffset = offset;
    return f;
  };
  std::vector<uint8_t> zerosAfterExif = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f'};
  zerosAfterExif.resize(5000, 0);
  // Damaged values cost only their own entry, so those files still open with 0. A one-entry
  // directory ends at byte 26, which puts 20 bytes at offset 30 past the end, and 0xFFFFFFF0 is
  // -16 as a signed offset.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  } cases[] = {
      // A count of four billion values at an offset beyond the file.
      {"huge count", BuildTiff(true, {{{withCount(Raw(0x010F, 2, ""), 0xFFFFFFFF, 0x100)}}}), 0},
      {"values past the end", BuildTiff(true, {{{withCount(Raw(0x0132, 2, ""), 20, 30)}}}), 0},
      {"values before the header", BuildTiff(true, {{{withCount(Raw(0x0132, 2, ""), 20, 0xFFFFFFF0)}}}), 0},
      // IFD1 and the Exif IFD point back at IFD0.
      {"cycles", BuildTiff(true, {{{Text(0x010F, "Cam"), Pointer(0x8769, 0), Pointer(0x8825, 0)}, 0}}), 0},
      {"IFD0 beyond the end", {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}, 0},
      {"NULs to the end after Exif", zerosAfterExif, kExifNoApp1},
      {"segment length below 2", {0xFF, 0xD8, 0xFF, 0xE2, 0x00, 0x01, 'a', 'b', 'c', 'd'}, kExifNoApp1},
  };
  for (const Case& c : cases) {
    c_Exif exif;
    EXPECT_EQ(OpenBytes(&exif, c.bytes, "h.tif"), c.result) << c.what;
    EXPECT_EQ(exif.ifd0.Find("DateTime"), nullptr) << c.what;
    const c_IfdEntry* make = exif.ifd0.Find("Make");
    // Make may be missing or cut short after a bad count; either is accepted, as long as the four
    // billion promised values are not stored.
    if (make) {
      EXPECT_LE(make->values.size(), 16u) << c.what;
    }
    // The result is not compared: the call checks that a block can still be built from what a
    // damaged file left behind.
    BlobOf(exif);
  }
}

TEST_F(ExifRead, ManyEntriesPointingAtOneAreaStayWithinTheBudget) {
  // 4,000 maker-note entries, each pointing at the same 64 KB.
  std::string note = std::string("OLYMP\0\1\0", 8) + U16({4000});
  // The tags run upward from 0x1000 so that none repeats, since repeated ones would be dropped
  // before the budget mattered. Read in full, the entries would take 4,000 × 65,536 bytes, about
  // 262 million.
  for (uint32_t i = 0; i < 4000; ++i) note += U16({0x1000 + i, 7}) + U32({65536, 8});
  TiffIfd ifd0{{Pointer(0x8769, 1)}};
  TiffIfd exif{{Raw(0x927C, 7, note)}};
  std::vector<uint8_t> tiff = BuildTiff(true, {ifd0, exif}, 42, std::string(65536, 'z'));
  c_Exif e;
  ASSERT_EQ(OpenBytes(&e, BuildJpeg(tiff)), 0);
  // Some entries must survive, so reaching the budget stops further values from being kept but
  // doesn't empty the directory.
  EXPECT_GT(e.makerNote.Count(), 0);
  EXPECT_LE(e.makerNote.Count() * 65536.0, static_cast<double>(kIfdValueBudget));
}

TEST_F(ExifRead, MissingFileCannotBeOpened) {
  c_Exif exif;
  // The same code as for an Exif pointer of 0, so it doesn't by itself tell a caller that the file
  // is missing.
  EXPECT_EQ(exif.Open(folder.File("none.jpg").c_str()), kExifCannotOpen);
  EXPECT_EQ(exif.ifd0.Count(), 0);
}
}  // namespace
