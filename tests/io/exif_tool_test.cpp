// exiftool, an outside reader, compares the Exif data of a camera-like
// photo with what a rewrite gives a saved JPEG and a saved TIFF file: every
// entry of IFD0, the Exif, GPS and Interoperability IFDs and of the maker
// note comes back unchanged (whatever its tag and type), and exiftool's
// validation of the saved JPEG finds nothing to warn about.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "io/exif/exif.h"
#include "tests/io/exif_fixture.h"
#include "tests/io/outside_tools.h"

namespace {
// exiftool's lines ("[group] Name : value") of the metadata groups that a
// rewrite carries, less the tags of the given names.
std::set<std::string> Entries(const std::string& path, const std::set<std::string>& leaveOut) {
  std::set<std::string> lines;
  std::istringstream in(Output("exiftool -a -u -G1 -s -e '" + path + "' 2>&1"));
  std::string line;
  while (std::getline(in, line)) {
    const size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
    const std::string group = line.substr(1, close - 1);
    if (group != "IFD0" && group != "ExifIFD" && group != "GPS" && group != "InteropIFD" && group != "Canon") continue;
    std::istringstream words(line.substr(close + 1));
    std::string name;
    words >> name;
    if (!leaveOut.count(name)) lines.insert(line);
  }
  return lines;
}

std::string UnifiedMissing(const std::set<std::string>& want, const std::set<std::string>& got) {
  std::string missing;
  for (const std::string& line : want)
    if (!got.count(line)) missing += "  " + line + "\n";
  return missing;
}

// A camera's TIFF structure: IFD0 with text, rating and a Windows title,
// the Exif IFD with exposure, lens, time offsets, ambient data and a maker
// note whose entries point at their values by offsets from the TIFF header,
// a GPS IFD with its date and processing method, and an Interoperability
// IFD.
// With farAt, the Exif data lie as a TIFF writer leaves them, behind the
// pixels: the note's values at farAt.
std::vector<uint8_t> CameraTiff(uint32_t farAt = 0) {
  auto build = [farAt](uint32_t noteAt, std::string* noteBytes) {
    // The note: three entries, a next pointer, then the out-of-line values.
    std::string note;
    auto u16 = [&note](uint32_t v) { note += static_cast<char>(v & 0xFF), note += static_cast<char>(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const uint32_t values = noteAt + 2 + 3 * 12 + 4;
    u16(3);
    u16(0x0001), u16(3), u32(6), u32(values);            // camera settings: six SHORTs
    u16(0x0006), u16(2), u32(13), u32(values + 12);      // image type
    u16(0x0009), u16(2), u32(12), u32(values + 12 + 14);  // owner name
    u32(0);
    for (uint32_t v : {12u, 2u, 0u, 4u, 1u, 3u}) u16(v);
    note += std::string("IMG:EOS JPEG\0\0", 14);
    note += std::string("Lumivo User\0", 12);
    TiffIfd ifd0{{Text(0x010F, "Canon"), Text(0x0110, "Canon EOS 5D"), Num(0x0112, 3, {1}), Num(0x011A, 5, {72, 1}),
                  Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}), Text(0x0131, "Firmware 1.0"),
                  Text(0x0132, "2024:05:06 07:08:09"), Num(0x0213, 3, {2}), Pointer(0x8769, 1), Pointer(0x8825, 2)}};
    if (noteBytes) *noteBytes = note;
    TiffField noteField = Raw(0x927C, 7, note);
    if (farAt) noteField.valueOffset = farAt;
    TiffIfd exif{{Num(0x829A, 5, {1, 125}), Num(0x829D, 5, {28, 10}), Num(0x8827, 3, {400}),
                  Raw(0x9000, 7, "0231"), Text(0x9003, "2024:05:06 07:08:09"), Text(0x9004, "2024:05:06 07:08:09"),
                  Text(0x9010, "+09:00"), Text(0x9011, "+09:00"), Text(0x9012, "+09:00"),
                  Raw(0x9101, 7, std::string("\x01\x02\x03\x00", 4)),
                  Num(0x9204, 10, {0, 1}), Num(0x920A, 5, {50, 1}), noteField,
                  Num(0x9400, 10, {static_cast<uint32_t>(-55), 10}), Num(0x9401, 5, {40, 1}),
                  Raw(0xA000, 7, "0100"), Num(0xA001, 3, {1}), Num(0xA002, 3, {64}), Num(0xA003, 3, {48}),
                  Pointer(0xA005, 3), Text(0xA431, "0123456789"), Text(0xA433, "Canon"),
                  Num(0xA432, 5, {50, 1, 50, 1, 18, 10, 18, 10}), Text(0xA434, "EF50mm f/1.8 STM"),
                  Text(0xA435, "0000c1234")}};
    TiffIfd gps{{Raw(0x0000, 1, std::string("\x02\x03\x00\x00", 4)), Text(0x0001, "N"),
                 Num(0x0002, 5, {35, 1, 40, 1, 1234, 100}), Text(0x0003, "E"),
                 Num(0x0004, 5, {139, 1, 45, 1, 5678, 100}), Num(0x0007, 5, {7, 1, 8, 1, 9, 1}),
                 Raw(0x001B, 7, std::string("ASCII\0\0\0GPS", 11)), Text(0x001D, "2024:05:06")}};
    TiffIfd interop{{Text(0x0001, "R98"), Raw(0x0002, 7, "0100")}};
    if (!farAt) return BuildTiff(true, {ifd0, exif, gps, interop});
    uint32_t end = 0;
    BuildTiff(true, {ifd0, exif, gps, interop}, 42, "", &end);
    return BuildTiff(true, {ifd0, exif, gps, interop}, 42, std::string(farAt - end, 'x') + note);
  };
  if (farAt) return build(farAt, nullptr);
  // The note's place: built once to find it, then with offsets that point
  // into it.
  std::vector<uint8_t> first = build(0, nullptr);
  const std::string bytes(first.begin(), first.end());
  const size_t at = bytes.find("IMG:EOS JPEG");
  return build(static_cast<uint32_t>(at - (2 + 3 * 12 + 4 + 12)), nullptr);
}

// Entries of every type and tags no dictionary knows.
std::vector<uint8_t> OddTiff() {
  TiffField sbyte = Raw(0xC000, 6, std::string("\xFE\x05", 2));
  TiffField sshort = Raw(0xC001, 8, std::string("\xFE\xFF\x05\x00", 4));
  TiffField fl = Raw(0xC002, 11, std::string("\x00\x00\xC0\x3F\x00\x00\x20\xC1", 8));
  TiffField db = Raw(0xC003, 12, std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8));
  TiffIfd ifd0{{Text(0x010F, "Odd"), Num(0x4746, 3, {4}), Raw(0x9C9B, 1, std::string("T\0i\0\0\0", 6)), sbyte, sshort,
                fl, db, Pointer(0x8769, 1)}};
  TiffIfd exif{{Num(0xA002, 4, {64}), Num(0xA003, 4, {48}), Raw(0xC100, 11, std::string("\x00\x00\x80\x3F", 4))}};
  return BuildTiff(true, {ifd0, exif});
}

// A Canon camera's file: IFD0 (pointing at IFD1 with a JPEG thumbnail),
// the Exif IFD with a maker note built as Canon's are (BuildCanonNote) and
// the Interoperability IFD; behind them the note with what follows it (the
// values past its stated end, the preview), then the thumbnail. With farAt
// the note lies that far in, as behind a TIFF file's pixels. The preview
// lies right behind the note's values, apart from the note behind the
// thumbnail, or nowhere: its start then lies past the end of the file.
enum class PreviewAt { kBehindValues, kApart, kPastTheEnd };
struct CanonSource {
  std::vector<uint8_t> tiff;
  CanonNote note;
};
CanonSource CanonFile(uint32_t farAt, PreviewAt previewPlace) {
  const bool previewElsewhere = previewPlace != PreviewAt::kBehindValues;
  const std::string thumb = std::string("\xFF\xD8\xFF\xDB\x00\x43", 6) + std::string(65, '\x09') + "\xFF\xD9";
  auto build = [&](uint32_t noteAt, uint32_t previewAt, uint32_t thumbAt, CanonNote* note, uint32_t* end) {
    *note = BuildCanonNote(noteAt, previewAt);
    TiffField noteField = Raw(0x927C, 7, note->note);
    noteField.valueOffset = noteAt;
    TiffIfd ifd0{{Text(0x010F, "Canon"), Text(0x0110, "Canon EOS 40D"), Num(0x0112, 3, {1}), Num(0x011A, 5, {72, 1}),
                  Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}), Text(0x0132, "2024:05:06 07:08:09"),
                  Num(0x0213, 3, {2}), Pointer(0x8769, 1)},
                 3};
    TiffIfd exif{{Num(0x829A, 5, {1, 125}), Num(0x829D, 5, {28, 10}), Num(0x8827, 3, {400}), Raw(0x9000, 7, "0221"),
                  Text(0x9003, "2024:05:06 07:08:09"), Num(0x920A, 5, {50, 1}), noteField, Raw(0xA000, 7, "0100"),
                  Num(0xA001, 3, {1}), Num(0xA002, 3, {64}), Num(0xA003, 3, {48}), Pointer(0xA005, 2)}};
    TiffIfd interop{{Text(0x0001, "R98"), Raw(0x0002, 7, "0100")}};
    TiffIfd ifd1{{Num(0x0103, 3, {6}), Num(0x011A, 5, {72, 1}), Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}),
                  Num(0x0201, 4, {thumbAt}), Num(0x0202, 4, {static_cast<uint32_t>(thumb.size())})}};
    BuildTiff(true, {ifd0, exif, interop, ifd1}, 42, "", end);
    std::string extra(noteAt > *end ? noteAt - *end : 0, '\0');
    extra += note->note + note->after;
    if (previewPlace == PreviewAt::kApart) extra += std::string(16, '\0') + note->preview;
    extra += thumb;
    return BuildTiff(true, {ifd0, exif, interop, ifd1}, 42, extra);
  };
  CanonSource source;
  uint32_t end = 0;
  build(0, previewElsewhere ? 1 : 0, 0, &source.note, &end);
  const uint32_t noteAt = farAt ? farAt : end + (end & 1);
  const uint32_t noteEnd = noteAt + static_cast<uint32_t>(source.note.note.size() + source.note.after.size());
  const uint32_t previewAt =
      previewPlace == PreviewAt::kApart ? noteEnd + 16 : previewPlace == PreviewAt::kPastTheEnd ? 0x00F00000 : 0;
  const uint32_t thumbAt =
      previewPlace == PreviewAt::kApart ? previewAt + static_cast<uint32_t>(source.note.preview.size()) : noteEnd;
  source.tiff = build(noteAt, previewAt, thumbAt, &source.note, &end);
  return source;
}

class ExifTool : public ExifTest {
 protected:
  void SetUp() override {
    ExifTest::SetUp();
    // The test run that installs the readers expects them.
    if (!HaveExifTool() && OutsideToolsExpected()) GTEST_FAIL() << "exiftool is not installed";
    if (!HaveMagick() && OutsideToolsExpected()) GTEST_FAIL() << "ImageMagick is not installed";
    if (!HaveExifTool()) GTEST_SKIP() << "exiftool is not installed";
    if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  }
  // The block of a camera file written here (a JPEG, or the TIFF file
  // itself for a name ending in .tif).
  std::vector<uint8_t> BlockOf(const std::vector<uint8_t>& tiff, const std::string& name) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(WriteFileBytes(path, name.find(".tif") != std::string::npos ? tiff : BuildJpeg(tiff)));
    int32_t size = 0;
    uint8_t* block = ExifReadFromFile(path.c_str(), &size);
    std::vector<uint8_t> bytes(block, block + size);
    ExifBlobFree(block);
    return bytes;
  }
  // A 64 x 48 picture as a writer saved it, with the block inserted.
  std::string Saved(const std::vector<uint8_t>& block, const std::string& name) {
    const std::string path = folder.File(name), thumb = folder.File("thumb.jpg");
    EXPECT_EQ(std::system(("convert -size 64x48 gradient:red-blue -quality 90 '" + path + "'").c_str()), 0);
    EXPECT_EQ(std::system(("convert -size 160x120 xc:green '" + thumb + "'").c_str()), 0);
    const std::vector<uint8_t> t = ReadFileBytes(thumb);
    const int kind = name.find(".tif") != std::string::npos ? kExifFileTiff : kExifFileJpeg;
    EXPECT_EQ(ExifInsertIntoFile(path.c_str(), t.data(), static_cast<int32_t>(t.size()), 64, 48, block.data(),
                                 static_cast<int32_t>(block.size()), kind),
              1);
    return path;
  }
};

// What the TIFF writer itself sets in its IFD0, the layout tag of YCbCr
// data (the saved pixels are RGB) and the Interoperability IFD, which a
// TIFF file does not get.
const std::set<std::string> kTiffOwn = {"XResolution", "YResolution", "ResolutionUnit", "Orientation",
                                        "YCbCrPositioning", "InteropIndex", "InteropVersion"};

TEST_F(ExifTool, ACameraPhotoKeepsEveryEntryAndItsMakerNote) {
  const std::string source = folder.File("camera.jpg");
  const std::vector<uint8_t> block = BlockOf(CameraTiff(), "camera.jpg");
  ASSERT_FALSE(block.empty());
  const std::set<std::string> want = Entries(source, {});
  ASSERT_GT(want.size(), 40u);
  ASSERT_TRUE(want.count("[Canon]         OwnerName                       : Lumivo User"))
      << UnifiedMissing({"[Canon] OwnerName"}, want) << Output("exiftool -a -G1 -s '" + source + "'");
  for (const char* name : {"saved.jpg", "saved.tif"}) {
    SCOPED_TRACE(name);
    const std::string saved = Saved(block, name);
    const bool tiff = std::string(name).find(".tif") != std::string::npos;
    const std::set<std::string> got = Entries(saved, {});
    const std::set<std::string> wantHere = tiff ? Entries(source, kTiffOwn) : want;
    EXPECT_EQ(UnifiedMissing(wantHere, got), "") << Output("exiftool -a -G1 -s '" + saved + "'");
    if (!tiff) {
      const std::string report = Output("exiftool -validate -warning -a -G1 -s '" + saved + "' 2>&1");
      EXPECT_NE(report.find("Validate                        : OK"), std::string::npos) << report;
      EXPECT_EQ(report.find("Warning"), std::string::npos) << report;
    }
  }
}

// A camera TIFF file that keeps its Exif data behind its pixels, its maker
// note 200 KB or 17 MB in: the saved JPEG and TIFF files have every entry
// of it, the maker note's with them.
TEST_F(ExifTool, AMakerNoteFarIntoItsFileComesBack) {
  for (uint32_t farAt : {200u << 10, 17u << 20}) {
    SCOPED_TRACE(farAt);
    const std::string source = folder.File("far.tif");
    const std::vector<uint8_t> block = BlockOf(CameraTiff(farAt), "far.tif");
    ASSERT_FALSE(block.empty());
    const std::set<std::string> want = Entries(source, {});
    ASSERT_TRUE(want.count("[Canon]         OwnerName                       : Lumivo User"))
        << Output("exiftool -a -G1 -s '" + source + "'");
    for (const char* name : {"far-saved.jpg", "far-saved.tif"}) {
      SCOPED_TRACE(name);
      const std::string saved = Saved(block, name);
      const bool tiff = std::string(name).find(".tif") != std::string::npos;
      const std::set<std::string> got = Entries(saved, {});
      const std::set<std::string> wantHere = tiff ? Entries(source, kTiffOwn) : want;
      size_t kept = 0, notes = 0;
      for (const std::string& line : wantHere) {
        kept += got.count(line);
        notes += line.rfind("[Canon]", 0) == 0 && got.count(line);
      }
      std::printf("exiftool: note %u bytes in, saved as %s (%zu bytes): %zu of %zu entries back, %zu of them the "
                  "note's\n",
                  farAt, tiff ? "TIFF" : "JPEG", ReadFileBytes(saved).size(), kept, wantHere.size(), notes);
      EXPECT_EQ(UnifiedMissing(wantHere, got), "") << Output("exiftool -a -G1 -s '" + saved + "'");
      EXPECT_LE(ReadFileBytes(saved).size(), 64u << 10) << "no gap before the note";
    }
  }
}

TEST_F(ExifTool, EntriesOfEveryTypeAndUnknownTagsComeBack) {
  const std::string source = folder.File("odd.jpg");
  const std::vector<uint8_t> block = BlockOf(OddTiff(), "odd.jpg");
  ASSERT_FALSE(block.empty());
  const std::set<std::string> want = Entries(source, {});
  ASSERT_GE(want.size(), 9u) << Output("exiftool -a -G1 -s '" + source + "'");
  for (const char* name : {"odd-saved.jpg", "odd-saved.tif"}) {
    SCOPED_TRACE(name);
    const std::string saved = Saved(block, name);
    EXPECT_EQ(UnifiedMissing(want, Entries(saved, {})), "") << Output("exiftool -a -G1 -s '" + saved + "'");
  }
}

// A Canon note with values past its stated end, a sub-IFD and a preview
// named by an offset and a length, from a JPEG (the note keeps its place)
// and from a TIFF file that holds it 200 KB in (the note moves, every
// offset it holds with it), saved as JPEG and as TIFF: exiftool reads every
// tag of the note back with its value, finds the preview, and does not
// doubt the note's offsets.
TEST_F(ExifTool, ACanonNoteKeepsEveryTagAndItsPreview) {
  const struct {
    const char* name;
    uint32_t farAt;
  } sources[] = {{"a JPEG", 0}, {"a TIFF file, the note 200 KB in", 200 << 10}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.name);
    const CanonSource canon = CanonFile(source.farAt, PreviewAt::kBehindValues);
    const std::string name = source.farAt ? "canon.tif" : "canon.jpg";
    const std::vector<uint8_t> block = BlockOf(canon.tiff, name);
    ASSERT_FALSE(block.empty());
    const std::string from = folder.File(name);
    // A moved note's pointers hold other numbers, and exiftool shows the
    // preview's start from the start of the file: they are checked by what
    // they find.
    const std::set<std::string> moved = source.farAt ? std::set<std::string>{"PreviewImageStart", "Canon_0x4100"}
                                                     : std::set<std::string>{"PreviewImageStart"};
    const std::set<std::string> want = Entries(from, moved);
    for (const char* line : {"[Canon]         OwnerName                       : Lumivo User",
                             "[Canon]         PreviewImageLength              : 73",
                             "[Canon]         CanonFirmwareVersion            : Firmware Version 1.0.2"})
      ASSERT_TRUE(want.count(line)) << line << "\n" << Output("exiftool -a -u -G1 -s '" + from + "' 2>&1");
    for (const char* savedName : {"canon-saved.jpg", "canon-saved.tif"}) {
      SCOPED_TRACE(savedName);
      const std::string saved = Saved(block, savedName);
      const bool tiff = std::string(savedName).find(".tif") != std::string::npos;
      const std::set<std::string> wantHere = tiff ? Entries(from, [&] {
        std::set<std::string> out = kTiffOwn;
        out.insert(moved.begin(), moved.end());
        return out;
      }()) : want;
      const std::set<std::string> got = Entries(saved, moved);
      size_t notes = 0, notesBack = 0;
      for (const std::string& line : wantHere)
        if (line.rfind("[Canon]", 0) == 0) ++notes, notesBack += got.count(line);
      std::printf("exiftool: %s saved as %s: %zu of %zu note tags back\n", source.name, tiff ? "TIFF" : "JPEG",
                  notesBack, notes);
      EXPECT_EQ(UnifiedMissing(wantHere, got), "") << Output("exiftool -a -u -G1 -s '" + saved + "' 2>&1");
      const std::string warnings = Output("exiftool -a -warning -validate '" + saved + "' 2>&1");
      EXPECT_EQ(warnings.find("maker notes offsets"), std::string::npos) << warnings;
      EXPECT_EQ(warnings.find("PreviewImage"), std::string::npos) << warnings;
      EXPECT_EQ(Output("exiftool -b -PreviewImage '" + saved + "'"), canon.note.preview);
      // The sub-IFD's value, found through its pointer wherever the note went.
      c_Exif back;
      ASSERT_EQ(back.Open(saved.c_str()), 0);
      const c_IfdEntry* note = back.exif.Find("MakerNote");
      ASSERT_NE(note, nullptr);
      ASSERT_GE(note->values.size(), 2u + 12 * 9);
      uint32_t subAt = 0;
      for (int k = 0; k < 4; ++k) subAt |= static_cast<uint32_t>(note->values[2 + 12 * 8 + 8 + k] & 0xFF) << (8 * k);
      c_IfdFile file;
      ASSERT_TRUE(file.OpenRead(saved.c_str()));
      c_MakerNoteIfd sub;
      sub.SetFile(&file);
      sub.SetBase(tiff ? 0 : 12);
      sub.ReadIfd(subAt);
      const c_IfdEntry* value = sub.FindTag(0x0001);
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->valueText, "sub value");
    }
  }
}

// A preview that lies apart from the note, behind the thumbnail, is
// carried with it and its start moved; one that lies past the end of its
// file cannot be: the saved file's note names no preview, rather than bytes
// of the saved file that are something else.
TEST_F(ExifTool, APreviewApartFromItsNoteIsCarriedOrNotNamed) {
  for (PreviewAt place : {PreviewAt::kApart, PreviewAt::kPastTheEnd}) {
    const bool carried = place == PreviewAt::kApart;
    SCOPED_TRACE(carried ? "apart" : "past the end");
    const CanonSource canon = CanonFile(0, place);
    const std::vector<uint8_t> block = BlockOf(canon.tiff, "apart.jpg");
    ASSERT_FALSE(block.empty());
    const std::string sourcePreview = Output("exiftool -b -PreviewImage '" + folder.File("apart.jpg") + "'");
    ASSERT_EQ(sourcePreview, carried ? canon.note.preview : "");
    for (const char* savedName : {"apart-saved.jpg", "apart-saved.tif"}) {
      SCOPED_TRACE(savedName);
      const std::string saved = Saved(block, savedName);
      const std::string report = Output("exiftool -a -G1 -s -PreviewImageLength -OwnerName '" + saved + "' 2>&1");
      EXPECT_NE(report.find("OwnerName                       : Lumivo User"), std::string::npos) << report;
      const char* length = carried ? "PreviewImageLength              : 73\n" : "PreviewImageLength              : 0\n";
      EXPECT_NE(report.find(length), std::string::npos) << report;
      EXPECT_EQ(Output("exiftool -b -PreviewImage '" + saved + "' 2>&1"), carried ? canon.note.preview : "");
      const std::string warnings = Output("exiftool -a -warning -validate '" + saved + "' 2>&1");
      EXPECT_EQ(warnings.find("PreviewImage"), std::string::npos) << warnings;
      EXPECT_EQ(warnings.find("maker notes"), std::string::npos) << warnings;
    }
  }
}

// A JPEG whose thumbnail directory is damaged, its IFD0 and Exif IFD whole
// (exiftool reads them): the saved JPEG has every tag of them, and a new
// thumbnail.
TEST_F(ExifTool, ADamagedThumbnailDirectoryLeavesTheRestWhole) {
  const struct {
    const char* what;
    int64_t next;  // -1: a count of 0xFFFF entries at the end of the structure
  } cases[] = {{"next IFD before the file", 0xFFFFFF00}, {"next IFD past its end", 0x7FFFFF00},
               {"entries past its end", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto build = [](int64_t next, uint32_t* end) {
      TiffIfd ifd0{{Text(0x010F, "Canon"), Text(0x0110, "Canon EOS 40D"), Num(0x0112, 3, {1}),
                    Num(0x011A, 5, {72, 1}), Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}),
                    Text(0x0132, "2024:05:06 07:08:09"), Num(0x0213, 3, {2}), Pointer(0x8769, 1)},
                   -1,
                   next};
      TiffIfd exif{{Num(0x829A, 5, {1, 125}), Num(0x829D, 5, {28, 10}), Num(0x8827, 3, {400}), Raw(0x9000, 7, "0221"),
                    Text(0x9003, "2024:05:06 07:08:09"), Text(0x9004, "2024:05:06 07:08:09"),
                    Raw(0x9101, 7, std::string("\x01\x02\x03\x00", 4)), Num(0x920A, 5, {50, 1}),
                    Raw(0xA000, 7, "0100"), Num(0xA001, 3, {1}), Num(0xA002, 3, {64}), Num(0xA003, 3, {48}),
                    Text(0xA434, "EF50mm f/1.8 STM")}};
      return BuildTiff(true, {ifd0, exif}, 42, "\xFF\xFF\x01\x00", end);
    };
    uint32_t end = 0;
    build(0, &end);
    const std::vector<uint8_t> tiff = build(c.next == -1 ? end : c.next, &end);
    const std::vector<uint8_t> block = BlockOf(tiff, "damaged.jpg");
    const std::set<std::string> want = Entries(folder.File("damaged.jpg"), {});
    ASSERT_EQ(want.size(), 21u) << Output("exiftool -a -G1 -s '" + folder.File("damaged.jpg") + "' 2>&1");
    ASSERT_FALSE(block.empty()) << "the photo's Exif data are read";
    const std::string saved = Saved(block, "damaged-saved.jpg");
    EXPECT_EQ(UnifiedMissing(want, Entries(saved, {})), "") << Output("exiftool -a -G1 -s '" + saved + "' 2>&1");
    EXPECT_NE(Output("exiftool -s -ThumbnailLength '" + saved + "'").find("ThumbnailLength"), std::string::npos);
  }
}
// IPTC data that a TIFF file keeps as LONGs (as Photoshop writes them), in
// either byte order, come back into a saved TIFF file as the bytes they
// are: exiftool reads the keywords and the caption, and finds nothing
// byte-swapped.
TEST_F(ExifTool, IptcOfATiffFileComesBackAsItsBytes) {
  std::string iptc = std::string("\x1C\x02\x00\x00\x02\x00\x04", 7) + std::string("\x1C\x02\x19\x00\x05", 5) +
                     "Tokyo" + std::string("\x1C\x02\x78\x00\x0B", 5) + "Night train";
  iptc.resize((iptc.size() + 3) / 4 * 4, '\0');
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    // The LONGs of the bytes in the file's byte order.
    std::vector<uint32_t> longs;
    for (size_t i = 0; i < iptc.size(); i += 4) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(iptc.data()) + i;
      longs.push_back(little ? Le32(b) : (uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3]));
    }
    TiffIfd ifd0{{Text(0x010F, "Scanner"), Num(0x83BB, 4, longs), Pointer(0x8769, 1)}};
    TiffIfd exif{{Num(0xA002, 4, {64}), Num(0xA003, 4, {48})}};
    const std::vector<uint8_t> block = BlockOf(BuildTiff(little, {ifd0, exif}), "iptc.tif");
    ASSERT_FALSE(block.empty());
    const std::string saved = Saved(block, "iptc-saved.tif");
    const std::string report = Output("exiftool -a -G1 -s -warning -Keywords -Caption-Abstract '" + saved + "' 2>&1");
    EXPECT_NE(report.find("Keywords                        : Tokyo"), std::string::npos) << report;
    EXPECT_NE(report.find("Caption-Abstract                : Night train"), std::string::npos) << report;
    EXPECT_EQ(report.find("byte-swapped"), std::string::npos) << report;
  }
}
}  // namespace
