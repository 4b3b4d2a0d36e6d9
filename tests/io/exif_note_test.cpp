// A maker note carried from a photo into a saved JPEG and a saved TIFF
// file, wherever it lay in its source file: near its Exif IFD, or far past
// the pixels of a TIFF file that keeps its Exif IFD behind them. The note
// comes back whole with every other entry, its offsets moved with it where
// its kind says how, and the file grows by little more than the note.
#include <cstring>
#include <map>

#include "io/exif/exif.h"
#include "tests/io/exif_fixture.h"

namespace {

// A saved JPEG as a writer leaves it: SOI, a table, EOI.
std::vector<uint8_t> SavedJpeg() {
  std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43};
  b.resize(b.size() + 65, 7);
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

// A saved TIFF as a writer leaves it: its IFD first, the strip at the end.
std::vector<uint8_t> SavedTiff() {
  const std::string pixels(4 * 2 * 3, 'p');
  auto build = [&](uint32_t stripAt, uint32_t* extraAt) {
    TiffIfd ifd0{{Num(0x0100, 3, {4}), Num(0x0101, 3, {2}), Num(0x0102, 3, {8, 8, 8}), Num(0x0103, 3, {1}),
                  Num(0x0106, 3, {2}), Num(0x0111, 4, {stripAt}), Num(0x0115, 3, {3}), Num(0x0116, 3, {2}),
                  Num(0x0117, 4, {static_cast<uint32_t>(pixels.size())})}};
    return BuildTiff(true, {ifd0}, 42, pixels, extraAt);
  };
  uint32_t at = 0;
  build(0, &at);
  return build(at, nullptr);
}

// The kinds of maker note: where its IFD starts, in which byte order, and
// what its value offsets count from.
enum class Offsets { kFromHeader, kFromNote, kNone };
struct NoteKind {
  const char* name;
  const char* make;
  std::string head;  // the bytes before the IFD
  bool little;
  Offsets offsets;
};

// The note's bytes for a note placed at `at` from the TIFF header: an IFD
// of three entries with values behind it (camera settings, an image type, an
// owner name), or for kNone bytes without any structure.
std::string NoteBytes(const NoteKind& kind, uint32_t at) {
  if (kind.offsets == Offsets::kNone) {
    std::string bytes(600, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
  }
  std::string note = kind.head;
  auto u16 = [&](uint32_t v) {
    const char b[2] = {static_cast<char>(kind.little ? v : v >> 8), static_cast<char>(kind.little ? v >> 8 : v)};
    note.append(b, 2);
  };
  auto u32 = [&](uint32_t v) { kind.little ? (u16(v & 0xFFFF), u16(v >> 16)) : (u16(v >> 16), u16(v & 0xFFFF)); };
  const uint32_t base = kind.offsets == Offsets::kFromHeader ? at : 0;
  const uint32_t values = base + static_cast<uint32_t>(kind.head.size()) + 2 + 3 * 12 + 4;
  u16(3);
  u16(0x0001), u16(3), u32(6), u32(values);
  u16(0x0006), u16(2), u32(13), u32(values + 12);
  u16(0x0009), u16(2), u32(12), u32(values + 12 + 14);
  u32(0);
  for (uint32_t v : {12u, 2u, 0u, 4u, 1u, 3u}) u16(v);
  note += std::string("IMG:EOS JPEG\0\0", 14);
  note += std::string("Lumivo User\0", 12);
  // A maker's note is often larger than its entries: a block of data no
  // entry describes.
  note += std::string(400, 'z');
  return note;
}

// A camera TIFF with the note at noteAt (0: right behind the IFDs; no note
// at all when withNote is false), in the note's byte order.
std::vector<uint8_t> SourceTiff(const NoteKind& kind, uint32_t noteAt, bool withNote, uint32_t* placedAt) {
  auto build = [&](uint32_t at, const std::string& extra, uint32_t* extraAt) {
    TiffIfd ifd0{{Text(0x010F, kind.make), Text(0x0110, "Model 7"), Num(0x011A, 5, {300, 1}),
                  Num(0x011B, 5, {300, 1}), Num(0x0128, 3, {2}), Text(0x0131, "Firmware 1.0"),
                  Text(0x0132, "2024:05:06 07:08:09"), Text(0x013B, "Lumivo User"), Pointer(0x8769, 1),
                  Pointer(0x8825, 2)}};
    TiffIfd exif{{Num(0x829A, 5, {1, 125}), Num(0x829D, 5, {28, 10}), Num(0x8827, 3, {400}), Raw(0x9000, 7, "0231"),
                  Text(0x9003, "2024:05:06 07:08:09"), Num(0x920A, 5, {50, 1}), Raw(0xA000, 7, "0100"),
                  Num(0xA001, 3, {1}), Num(0xA002, 4, {3000}), Num(0xA003, 4, {2000}),
                  Text(0xA434, "EF50mm f/1.8 STM")}};
    if (withNote) {
      TiffField note = Raw(0x927C, 7, NoteBytes(kind, at));
      note.valueOffset = at;  // placed in `extra`
      exif.fields.push_back(note);
    }
    TiffIfd gps{{Raw(0x0000, 1, std::string("\x02\x03\x00\x00", 4)), Text(0x0001, "N"),
                 Num(0x0002, 5, {35, 1, 40, 1, 1234, 100})}};
    return BuildTiff(kind.little, {ifd0, exif, gps}, 42, extra, extraAt);
  };
  uint32_t end = 0;
  build(0, "", &end);
  const uint32_t at = noteAt ? noteAt : end + (end & 1);
  *placedAt = at;
  if (!withNote) return build(0, "", nullptr);
  return build(at, std::string(at - end, '\0') + NoteBytes(kind, at), nullptr);
}

// The note's IFD read from a file, its entries' values by tag.
std::map<uint32_t, std::vector<int32_t>> NoteEntries(const std::string& path, int64_t base, int64_t noteAt,
                                                     const NoteKind& kind) {
  c_IfdFile file;
  std::map<uint32_t, std::vector<int32_t>> entries;
  if (!file.OpenRead(path.c_str())) return entries;
  c_MakerNoteIfd ifd;
  ifd.SetFile(&file);
  ifd.SetByteOrder(kind.little);
  // Offsets from the note: the note's start is the stream's base.
  const bool fromNote = kind.offsets == Offsets::kFromNote;
  ifd.SetBase(static_cast<int32_t>(fromNote ? base + noteAt : base));
  ifd.ReadIfd((fromNote ? 0 : noteAt) + static_cast<int64_t>(kind.head.size()));
  for (const auto& item : ifd.Entries()) entries[item.second->tag] = item.second->values;
  return entries;
}

// Every entry of IFD0, the Exif and the GPS IFD, by IFD and tag.
std::map<std::pair<int, uint32_t>, std::vector<int32_t>> AllEntries(const c_Exif& exif) {
  std::map<std::pair<int, uint32_t>, std::vector<int32_t>> all;
  const c_Ifd* ifds[3] = {&exif.ifd0, &exif.exif, &exif.gps};
  for (int i = 0; i < 3; ++i)
    for (const auto& item : ifds[i]->Entries()) all[{i, item.second->tag}] = item.second->values;
  return all;
}

class ExifNote : public ExifTest {
 protected:
  // The source's block inserted into a saved file of the kind; the saved
  // file's path.
  std::string Insert(const std::vector<uint8_t>& source, int kind, const std::string& name) {
    const std::string from = folder.File("source.tif"), path = folder.File(name);
    EXPECT_TRUE(WriteFileBytes(from, source));
    EXPECT_TRUE(WriteFileBytes(path, kind == kExifFileJpeg ? SavedJpeg() : SavedTiff()));
    int32_t size = 0;
    uint8_t* block = ExifReadFromFile(from.c_str(), &size);
    EXPECT_NE(block, nullptr);
    const std::string thumb(3000, 't');
    EXPECT_EQ(ExifInsertIntoFile(path.c_str(), reinterpret_cast<const uint8_t*>(thumb.data()),
                                 static_cast<int32_t>(thumb.size()), 4, 2, block, size, kind),
              1);
    ExifBlobFree(block);
    return path;
  }
};

TEST_F(ExifNote, ANoteNearOrFarComesBackWithEveryEntry) {
  const NoteKind kinds[] = {
      {"Canon: an IFD at its start, offsets from the TIFF header", "Canon", "", true, Offsets::kFromHeader},
      {"Panasonic: an IFD behind a head, offsets from the TIFF header", "Panasonic",
       std::string("Panasonic\0\0\0", 12), true, Offsets::kFromHeader},
      {"a big-endian note behind a head, offsets from the TIFF header", "OLYMPUS OPTICAL",
       std::string("OLYMP\0\x01\0", 8), false, Offsets::kFromHeader},
      {"Fujifilm: offsets from the note", "FUJIFILM", std::string("FUJIFILM\x0C\0\0\0", 12), true,
       Offsets::kFromNote},
      {"a note without a structure the rewrite knows", "Maker", "", true, Offsets::kNone},
  };
  const struct {
    const char* name;
    uint32_t at;
  } places[] = {{"behind the Exif IFD", 0}, {"200 KB in", 200 << 10}, {"17 MB in", 17 << 20}};
  for (const NoteKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int target : {kExifFileJpeg, kExifFileTiff}) {
      SCOPED_TRACE(target == kExifFileJpeg ? "saved as JPEG" : "saved as TIFF");
      const std::string ext = target == kExifFileJpeg ? ".jpg" : ".tif";
      uint32_t unused = 0;
      const int64_t without =
          static_cast<int64_t>(ReadFileBytes(Insert(SourceTiff(kind, 0, false, &unused), target, "bare" + ext)).size());
      for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        uint32_t at = 0;
        const std::vector<uint8_t> source = SourceTiff(kind, place.at, true, &at);
        c_Exif original;
        ASSERT_EQ(OpenBytes(&original, source, "original.tif"), 0);
        const c_IfdEntry* sourceNote = original.exif.Find("MakerNote");
        ASSERT_NE(sourceNote, nullptr);
        const std::string saved = Insert(source, target, "saved" + ext);

        c_Exif back;
        ASSERT_EQ(back.Open(saved.c_str()), 0);
        // Every entry of the photo, less what the writer sets itself.
        auto want = AllEntries(original), got = AllEntries(back);
        for (auto* all : {&want, &got})
          for (const std::pair<int, uint32_t>& own :
               {std::make_pair(0, 0x8769u), std::make_pair(0, 0x8825u), std::make_pair(0, 0x0100u),
                std::make_pair(0, 0x0101u), std::make_pair(0, 0x0102u), std::make_pair(0, 0x0103u),
                std::make_pair(0, 0x0106u), std::make_pair(0, 0x0111u), std::make_pair(0, 0x0115u),
                std::make_pair(0, 0x0116u), std::make_pair(0, 0x0117u), std::make_pair(1, 0xA002u),
                std::make_pair(1, 0xA003u), std::make_pair(1, 0x927Cu)})
            all->erase(own);
        EXPECT_EQ(got, want);
        const c_IfdEntry* note = back.exif.Find("MakerNote");
        ASSERT_NE(note, nullptr) << "the note is kept";
        ASSERT_EQ(note->count, sourceNote->count);
        const int64_t base = target == kExifFileJpeg ? 12 : 0;
        if (kind.offsets == Offsets::kNone) {
          EXPECT_EQ(note->values, sourceNote->values) << "its bytes as they were";
        } else {
          const auto entries = NoteEntries(saved, base, static_cast<uint32_t>(note->valueOffset), kind);
          EXPECT_EQ(entries, NoteEntries(folder.File("original.tif"), 0, at, kind)) << "its entries find their values";
          ASSERT_EQ(entries.count(0x0009), 1u);
          EXPECT_EQ(entries.at(0x0009).size(), 13u);
        }
        // The note and its entry, a few bytes to keep it at an even
        // offset, and nothing more; a note near the start of its source
        // goes back to its old place, whatever its kind, so every offset
        // it holds holds as it did: the gap the other data leave before it
        // is never larger than that place.
        const int64_t grown = static_cast<int64_t>(ReadFileBytes(saved).size()) - without;
        const bool keepsPlace = place.at == 0;
        EXPECT_GE(grown, static_cast<int64_t>(note->count) + 12);
        EXPECT_LE(grown, static_cast<int64_t>(note->count) + 12 + 8 + (keepsPlace ? at : 0));
        if (keepsPlace) {
          EXPECT_EQ(note->valueOffset, static_cast<int32_t>(at));
        }
      }
    }
  }
}

// Data that no JPEG segment can hold are a failed rewrite that leaves the
// saved file as the writer left it; nothing is dropped to make them fit.
TEST_F(ExifNote, DataTooLargeForTheSegmentFailTheRewrite) {
  const NoteKind canon = {"Canon", "Canon", "", true, Offsets::kFromHeader};
  uint32_t at = 0;
  std::vector<uint8_t> source = SourceTiff(canon, 0, true, &at);
  const std::string from = folder.File("large.tif"), path = folder.File("large.jpg");
  c_Exif exif;
  ASSERT_EQ(OpenBytes(&exif, source, "large.tif"), 0);
  PutEntry(&exif.ifd0, 0x010E, kIfdAscii, 70000, std::string(69999, 'd'));
  const std::vector<uint8_t> block = BlobOf(exif);
  ASSERT_TRUE(WriteFileBytes(path, SavedJpeg()));
  EXPECT_EQ(ExifInsertIntoFile(path.c_str(), nullptr, 0, 4, 2, block.data(), static_cast<int32_t>(block.size()),
                               kExifFileJpeg),
            0);
  EXPECT_EQ(ReadFileBytes(path), SavedJpeg());
}
// A note of offsets from the TIFF header whose IFD points at a next IFD
// (with a value of its own), its last value ending past its stated length,
// 200 KB into a TIFF file: saved as JPEG and as TIFF it moves, and both IFDs
// find their values through the moved pointers.
TEST_F(ExifNote, AMovedNoteMovesItsNextIfdPointerAndValuesPastItsEnd) {
  auto note = [](uint32_t at, size_t* stated) {
    std::string n;
    auto u16 = [&n](uint32_t v) { n += static_cast<char>(v & 0xFF), n += static_cast<char>(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const uint32_t second = at + 2 + 2 * 12 + 4, values = second + 2 + 12 + 4;
    u16(2);
    u16(0x0001), u16(2), u32(12), u32(values);       // "first value"
    u16(0x0002), u16(2), u32(28), u32(values + 12);  // the last value, past the end
    u32(second);
    u16(1);
    u16(0x0001), u16(2), u32(11), u32(values + 40);  // the next IFD's value
    u32(0);
    n += std::string("first value\0", 12) + std::string("last value, past the end....\0", 28) +
         std::string("second ifd\0", 11);
    *stated = n.size() - 11 - 24;
    return n;
  };
  const uint32_t at = 200 << 10;
  size_t stated = 0;
  const std::string bytes = note(at, &stated);
  TiffField field = Raw(0x927C, 7, bytes.substr(0, stated));
  field.valueOffset = at;
  TiffIfd ifd0{{Text(0x010F, "Canon"), Pointer(0x8769, 1)}};
  TiffIfd exif{{Num(0x829A, 5, {1, 125}), field}};
  uint32_t end = 0;
  BuildTiff(true, {ifd0, exif}, 42, "", &end);
  const std::vector<uint8_t> source = BuildTiff(true, {ifd0, exif}, 42, std::string(at - end, '\0') + bytes);
  for (int target : {kExifFileJpeg, kExifFileTiff}) {
    SCOPED_TRACE(target == kExifFileJpeg ? "saved as JPEG" : "saved as TIFF");
    const std::string saved = Insert(source, target, target == kExifFileJpeg ? "next.jpg" : "next.tif");
    c_Exif back;
    ASSERT_EQ(back.Open(saved.c_str()), 0);
    const c_IfdEntry* moved = back.exif.Find("MakerNote");
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->valueOffset, static_cast<int32_t>(at));
    c_IfdFile file;
    ASSERT_TRUE(file.OpenRead(saved.c_str()));
    c_MakerNoteIfd first, second;
    for (c_MakerNoteIfd* ifd : {&first, &second}) {
      ifd->SetFile(&file);
      ifd->SetBase(target == kExifFileJpeg ? 12 : 0);
    }
    first.ReadIfd(static_cast<uint32_t>(moved->valueOffset));
    ASSERT_NE(first.FindTag(0x0001), nullptr);
    ASSERT_NE(first.FindTag(0x0002), nullptr);
    EXPECT_EQ(first.FindTag(0x0001)->valueText, "first value");
    EXPECT_EQ(first.FindTag(0x0002)->valueText, "last value, past the end....");
    uint32_t next = 0;
    for (int k = 0; k < 4; ++k) next |= static_cast<uint32_t>(moved->values[2 + 24 + k] & 0xFF) << (8 * k);
    second.ReadIfd(next);
    ASSERT_NE(second.FindTag(0x0001), nullptr);
    EXPECT_EQ(second.FindTag(0x0001)->valueText, "second ifd");
  }
}
}  // namespace
