// Photoshop's image resources and the IPTC record: what the reader takes
// from a JPEG's APP13 segments (wherever a writer split them) and a TIFF's
// tags (the record as LONGs, turned or not), what it leaves out of damaged
// blocks, and what the rewrites add to saved JPEG and TIFF files, read back.
#include "io/exif/photo_res.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/io/exif_builder.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/io/photo_res_builder.h"
#include "tests/rig/test_folder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

const Bytes8 kJpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xDA, 0x00, 0x02, 9, 9, 0xFF, 0xD9};

Bytes8 Of(const std::string& text) { return Bytes8(text.begin(), text.end()); }
std::string Str(const Bytes8& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes8 JpegOf(const std::vector<Bytes8>& segments) { return JpegWith(kJpeg, segments); }
Bytes8 FromJpeg(const Bytes8& jpeg) { return PhotoResFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg); }
Bytes8 FromTiff(const Bytes8& tiff) { return PhotoResFromBytes(tiff.data(), tiff.size(), kPhotoMetaTiff); }

// The record padded with zeros to whole LONGs, as a TIFF tag holds it.
std::string Padded(std::string iptc) {
  while (iptc.size() % 4) iptc += '\0';
  return iptc;
}

TEST(PhotoResRead, AJpegsApp13SegmentsAreJoinedWhereverTheyWereSplit) {
  const std::string block = PhotoshopBlock(RealisticIptc(), 70000);
  const std::vector<std::vector<size_t>> splits = {{40000}, {1, 65519}, {13, 30000, 60000}};
  for (const auto& split : splits) {
    std::vector<Bytes8> segments = App13Segments(block, split);
    // Other APP13 segments and other segments between them do not count.
    Bytes8 other = {0xFF, 0xED, 0x00, 0x0A, 'A', 'd', 'o', 'b', 'e', '_', 'C', 'M'};
    segments.insert(segments.begin() + 1, other);
    EXPECT_EQ(Str(FromJpeg(JpegOf(segments))), block) << split.size() << " splits";
  }
  EXPECT_EQ(Str(PhotoResData(Of(block), kResIptcId)), IptcRecord(RealisticIptc()));
}

TEST(PhotoResRead, DamagedBlocksKeepTheirWholeResources) {
  const std::string first = ResolutionInfo(300), second = PhotoshopResource(0x0404, "", IptcRecord(RealisticIptc()));
  std::string runsOver = PhotoshopResource(0x0408, "grid", std::string(40, 'g'));
  runsOver[4 + 2 + 6 + 3] += 8;  // its size claims 8 bytes more than there are
  struct Case {
    const char* what;
    std::string block, kept;
  } cases[] = {
      {"a resource whose size runs past the end", first + second + runsOver, first + second},
      {"an unknown signature", first + "XXXX" + second.substr(4), first},
      {"a name that runs past the end", first + "8BIM\x04\x04\x7F" + std::string(20, 'n'), first},
      {"a first resource that is damaged", "8BIM\x03", ""},
      {"trailing junk", first + second + "junk", first + second},
      {"the last resource's padding left out",
       first + PhotoshopResource(0x0404, "", "\x1C\x02\x19\x00\x01z").substr(0, 19),
       first + PhotoshopResource(0x0404, "", "\x1C\x02\x19\x00\x01z").substr(0, 19)},
  };
  for (const Case& c : cases) {
    const Bytes8 got = FromJpeg(JpegOf(App13Segments(c.block, {})));
    EXPECT_EQ(Str(got), c.kept) << c.what;
  }
  // A segment cut off by the end of the file is not taken.
  Bytes8 cut = JpegOf(App13Segments(first + second, {}));
  cut.resize(cut.size() - kJpeg.size() - 10 + 2);
  EXPECT_TRUE(FromJpeg(cut).empty());

  // IPTC records: whole data sets and the zeros after them.
  const std::string record = IptcRecord(RealisticIptc());
  struct Record {
    const char* what;
    std::string bytes;
    size_t kept;
  } records[] = {
      {"a whole record", record, record.size()},
      {"padded with zeros", record + std::string(3, '\0'), record.size() + 3},
      {"junk after it", record + "\x1C\x02", record.size()},
      {"a data set that runs past the end", record + "\x1C\x02\x78\x10\x00short", record.size()},
      {"an extended size that runs past the end", record + "\x1C\x02\x78\x80\x04\x7F\x00\x00\x00", record.size()},
      {"no record", "text", 0},
  };
  for (const Record& r : records)
    EXPECT_EQ(PhotoIptcCheckedSize(reinterpret_cast<const uint8_t*>(r.bytes.data()), r.bytes.size()), r.kept) << r.what;
}

TEST(PhotoResRead, ATiffsRecordBecomesItsResourceOnce) {
  const std::string iptc = IptcRecord(RealisticIptc());
  const std::string resources = ResolutionInfo(300) + ThumbnailResource(std::string(5000, 'T'));
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    const Bytes8 block = FromTiff(TiffWithResources(little, iptc, resources, 0));
    EXPECT_EQ(Str(PhotoResData(block, 0x03ED)), Str(PhotoResData(Of(resources), 0x03ED)));
    EXPECT_EQ(Str(PhotoResData(block, 0x040C)).size(), 5028u);
    EXPECT_EQ(Str(PhotoResData(block, kResIptcId)), Padded(iptc));
    // Resources that hold a record of their own keep theirs.
    const std::string own = PhotoshopResource(0x0404, "", IptcRecord({{"own"}, "", "", ""}));
    const Bytes8 withOwn = FromTiff(TiffWithResources(little, iptc, resources + own, 0));
    EXPECT_EQ(Str(withOwn), resources + own);
    // The record alone.
    EXPECT_EQ(Str(PhotoResData(FromTiff(TiffWithResources(little, iptc, "", 0)), kResIptcId)), Padded(iptc));
  }
  // A JPEG whose Exif segment holds the record in IFD0, as a TIFF file
  // would: taken from there when no APP13 segment holds resources.
  const Bytes8 inExif = BuildJpeg(TiffWithResources(false, iptc, "", 0), {Jfif()});
  EXPECT_EQ(Str(PhotoResData(FromJpeg(inExif), kResIptcId)), Padded(iptc));
  const std::string app13 = PhotoshopResource(0x0404, "", IptcRecord({{"app13"}, "", "", ""}));
  EXPECT_EQ(Str(FromJpeg(JpegWith(inExif, App13Segments(app13, {})))), app13);
  // A record that a writer turned as LONGs into a little-endian file.
  std::string turned = Padded(iptc);
  for (size_t k = 0; k < turned.size(); k += 4)
    std::swap(turned[k], turned[k + 3]), std::swap(turned[k + 1], turned[k + 2]);
  EXPECT_EQ(Str(PhotoResData(FromTiff(TiffWithResources(true, turned, "", 0)), kResIptcId)), Padded(iptc));
}

TEST(PhotoResWrite, SavedJpegAndTiffFilesHoldTheBlockOnce) {
  TestFolder folder;
  const std::string block = PhotoshopBlock(RealisticIptc(), 70000);
  const std::string iptc = IptcRecord(RealisticIptc());
  struct Case {
    const char* name;
    PhotoMetaKind kind;
    Bytes8 bytes;
  } cases[] = {
      {"a.jpg", kPhotoMetaJpeg, BuildJpeg(BuildTiff(true, {TiffIfd{{Text(0x010F, "Cam")}}}), {Jfif()})},
      {"b.tif", kPhotoMetaTiff, TiffWithResources(true, "", "", 0)},
      {"c.tif", kPhotoMetaTiff, TiffWithResources(false, "", "", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    int leftOut = 1;
    ASSERT_EQ(PhotoResInsertIntoFile(path.c_str(), c.kind, reinterpret_cast<const uint8_t*>(block.data()),
                                     static_cast<int32_t>(block.size()), &leftOut),
              1);
    EXPECT_EQ(leftOut, 0);
    const Bytes8 once = ReadFileBytes(path);
    const Bytes8 back = PhotoResFromFile(path.c_str(), c.kind);
    for (uint32_t id : {0x03EDu, 0x040Cu})
      EXPECT_EQ(Str(PhotoResData(back, id)), Str(PhotoResData(Of(block), id))) << id;
    EXPECT_EQ(Str(PhotoResData(back, kResIptcId)), c.kind == kPhotoMetaJpeg ? iptc : Padded(iptc));
    // Written again, the file stays as it is: nothing is doubled.
    ASSERT_EQ(PhotoResInsertIntoFile(path.c_str(), c.kind, reinterpret_cast<const uint8_t*>(block.data()),
                                     static_cast<int32_t>(block.size()), &leftOut),
              1);
    EXPECT_TRUE(ReadFileBytes(path) == once);
  }
  // The JPEG's APP13 segments: two, the first full, after Exif and JFIF.
  const Bytes8 jpeg = ReadFileBytes(folder.File("a.jpg"));
  const std::string text = Str(jpeg);
  EXPECT_LT(text.find("JFIF"), text.find("Photoshop 3.0"));
  EXPECT_LT(text.find("Exif"), text.find("Photoshop 3.0"));
  const size_t second = text.find("Photoshop 3.0", text.find("Photoshop 3.0") + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("Photoshop 3.0", second + 1), std::string::npos);
  EXPECT_EQ(second - text.find("Photoshop 3.0"), 14 + kJpegResChunk + 4);
  // A TIFF file whose own tag holds a record keeps it, and the resources
  // written beside it do not hold the block's record.
  const std::string own = IptcRecord({{"own"}, "kept", "", ""});
  const std::string tiff = folder.File("e.tif");
  ASSERT_TRUE(WriteFileBytes(tiff, TiffWithResources(true, own, "", 0)));
  int kept = 0;
  ASSERT_EQ(PhotoResInsertIntoFile(tiff.c_str(), kPhotoMetaTiff, reinterpret_cast<const uint8_t*>(block.data()),
                                   static_cast<int32_t>(block.size()), &kept),
            1);
  const Bytes8 both = PhotoResFromFile(tiff.c_str(), kPhotoMetaTiff);
  EXPECT_EQ(Str(PhotoResData(both, kResIptcId)), Padded(own));
  EXPECT_EQ(Str(PhotoResData(both, 0x03ED)), Str(PhotoResData(Of(block), 0x03ED)));
  EXPECT_EQ(Str(both).find(iptc), std::string::npos);
  // A PNG cannot hold the block: nothing is written and the caller is told.
  const std::string png = folder.File("d.png");
  ASSERT_TRUE(WriteFileBytes(png, {1, 2, 3}));
  int leftOut = 0;
  EXPECT_EQ(PhotoResInsertIntoFile(png.c_str(), kPhotoMetaPng, reinterpret_cast<const uint8_t*>(block.data()),
                                   static_cast<int32_t>(block.size()), &leftOut),
            1);
  EXPECT_EQ(leftOut, 1);
  EXPECT_TRUE(ReadFileBytes(png) == Bytes8({1, 2, 3}));
}

}  // namespace
