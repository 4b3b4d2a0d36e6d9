// Writing a block's Exif data back into saved JPEG and TIFF files: the
// layout of the APP1 segment and of the new thumbnail's IFD, the pointers to
// the sub-IFDs, the size tags, the TIFF merge with the saved file's own tags
// and strips, and saved files that cannot take the data.
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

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

std::string ThumbOf(size_t length) {
  std::string t(length, '\0');
  for (size_t i = 0; i < length; ++i) t[i] = static_cast<char>(i * 7 + 1);
  return t;
}

class ExifWrite : public ExifTest {
 protected:
  // Writes the saved file, rebuilds a container from the block of source
  // and rewrites the file; the result of the rewrite.
  int WriteInto(const std::string& name, const std::vector<uint8_t>& saved, const c_Exif& source, int width,
                int height, const std::string& thumb) {
    path = folder.File(name);
    EXPECT_TRUE(WriteFileBytes(path, saved));
    const std::vector<uint8_t> block = BlobOf(source);
    c_Exif exif;
    EXPECT_EQ(exif.FromBlob(block.data(), block.size()), 0);
    if (name.find(".tif") != std::string::npos) return exif.WriteTiff(path.c_str(), width, height);
    return exif.WriteJpeg(path.c_str(), width, height, reinterpret_cast<const uint8_t*>(thumb.data()),
                          static_cast<int32_t>(thumb.size()));
  }
  std::string path;
};

TEST_F(ExifWrite, JpegGetsTheExifSegmentAndANewThumbnail) {
  c_Exif source;
  PutEntry(&source.ifd0, 0x0100, kIfdShort, 1, U16({3000}));
  PutEntry(&source.ifd0, 0x0101, kIfdShort, 1, U16({2000}));
  PutEntry(&source.ifd0, 0x011A, kIfdRational, 1, U32({300, 1}));
  PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1234}));
  PutEntry(&source.exif, 0xA002, kIfdLong, 1, U32({3000}));
  PutEntry(&source.exif, 0xA003, kIfdLong, 1, U32({2000}));
  const std::string thumb = ThumbOf(5001);
  ASSERT_EQ(WriteInto("a.jpg", SavedJpeg(), source, 640, 480, thumb), 0);
  const std::vector<uint8_t> f = ReadFileBytes(path);
  ASSERT_GT(f.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 4), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE1}));
  EXPECT_EQ(std::string(f.begin() + 6, f.begin() + 16), std::string("Exif\0\0II*\0", 10));
  const uint8_t* t = &f[12];
  EXPECT_EQ(Le32(t + 4), 8u);
  // IFD0: ImageWidth, ImageLength, XResolution, ExifIFDPointer.
  ASSERT_EQ(Le16(t + 8), 4);
  EXPECT_EQ(Le16(t + 10), 0x0100);
  EXPECT_EQ(Le16(t + 10 + 8), 640);
  EXPECT_EQ(Le16(t + 22 + 8), 480);
  EXPECT_EQ(Le32(Le32(t + 34 + 8) + t), 300u);
  // The Exif IFD follows IFD0's values: 8 + 2 + 48 + 4 + 8.
  const uint32_t exifAt = 70;
  EXPECT_EQ(Le16(t + 46), 0x8769);
  EXPECT_EQ(Le32(t + 46 + 8), exifAt);
  ASSERT_EQ(Le16(t + exifAt), 2);
  EXPECT_EQ(Le32(t + exifAt + 2 + 8), 640u);
  EXPECT_EQ(Le32(t + exifAt + 14 + 8), 480u);
  // IFD1 right behind, pointed to by IFD0.
  const uint32_t e = exifAt + 2 + 24 + 4;
  EXPECT_EQ(Le32(t + 8 + 2 + 48), e);
  ASSERT_EQ(Le16(t + e), 6);
  EXPECT_EQ(Le32(t + e + 78), 300u);
  EXPECT_EQ(Le32(t + e + 82), 1u);
  EXPECT_EQ(Le32(t + e + 86), 96u);
  EXPECT_EQ(Le32(t + e + 50 + 8), e + 94);
  EXPECT_EQ(Le32(t + e + 62 + 8), 5001u);
  EXPECT_EQ(Le32(t + e + 74), 0u);
  EXPECT_EQ(std::string(f.begin() + 12 + e + 94, f.begin() + 12 + e + 94 + 5001), thumb);
  const size_t q = 12 + e + 94 + 5001 + 3;
  EXPECT_EQ(std::string(f.begin() + 12 + e + 94 + 5001, f.begin() + q), std::string(3, '\0'));
  // The declared length reaches over the saved file's SOI; the saved file
  // follows whole.
  EXPECT_EQ(static_cast<size_t>(f[4] << 8 | f[5]), q - 2);
  const std::vector<uint8_t> saved = SavedJpeg();
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + static_cast<long>(q), f.end()), saved);

  c_Exif back;
  ASSERT_EQ(back.Open(path.c_str()), 0);
  EXPECT_EQ(back.ifd0.FirstValue("ImageWidth"), 640);
  EXPECT_EQ(back.exif.FirstValue("PixelYDimension"), 480);
  std::vector<uint8_t> again(5001);
  ASSERT_EQ(back.GetThumbnail(again.data(), 5001, nullptr), 5001);
  EXPECT_EQ(Bytes(again), thumb);
}

TEST_F(ExifWrite, PointersGoOnlyWithTheIfdsTheyPointTo) {
  struct Case {
    const char* what;
    bool exifHasFNumber, gpsHasEntry, ifd0HasGpsPointer, interopHasEntry;
  } cases[] = {
      {"Exif IFD with only a maker note", false, false, true, false},
      {"GPS IFD without a pointer", true, true, false, false},
      {"all of them", true, true, true, true},
      {"Interoperability IFD empty", true, false, true, false},
  };
  for (const Case& c : cases) {
    c_Exif source;
    PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
    PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1}));
    if (c.ifd0HasGpsPointer) PutEntry(&source.ifd0, 0x8825, kIfdShort, 1, U16({1}));
    PutEntry(&source.exif, 0x927C, kIfdUndefined, 4, "note");
    PutEntry(&source.exif, 0xA005, kIfdLong, 1, U32({1}));
    if (c.exifHasFNumber) PutEntry(&source.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
    if (c.gpsHasEntry) PutEntry(&source.gps, 0x0001, kIfdAscii, 2, std::string("N\0", 2));
    if (c.interopHasEntry) PutEntry(&source.interop, 0x0001, kIfdAscii, 4, std::string("R98\0", 4));
    ASSERT_EQ(WriteInto("p.jpg", SavedJpeg(), source, 0, 0, ThumbOf(10)), 0) << c.what;
    c_Exif back;
    ASSERT_EQ(back.Open(path.c_str()), 0) << c.what;
    // The maker note alone keeps the Exif IFD.
    EXPECT_TRUE(back.ifd0.HasTag("ExifIFDPointer")) << c.what;
    EXPECT_TRUE(back.exif.HasTag("MakerNote")) << c.what;
    EXPECT_EQ(back.exif.HasTag("FNumber"), c.exifHasFNumber) << c.what;
    EXPECT_EQ(back.ifd0.HasTag("GPSInfoIFDPointer"), c.ifd0HasGpsPointer && c.gpsHasEntry) << c.what;
    EXPECT_EQ(back.gps.HasTag("GPSLatitudeRef"), c.ifd0HasGpsPointer && c.gpsHasEntry) << c.what;
    EXPECT_EQ(back.exif.HasTag("InteroperabilityIFDPointer"), c.interopHasEntry) << c.what;
    EXPECT_EQ(back.interop.HasTag("InteroperabilityIndex"), c.interopHasEntry) << c.what;
    if (c.ifd0HasGpsPointer && c.gpsHasEntry) {
      EXPECT_EQ(back.ifd0.Find("GPSInfoIFDPointer")->type, kIfdLong);
    }
    EXPECT_EQ(back.thumbLength, 10) << c.what;
  }
}

TEST_F(ExifWrite, SizeZeroKeepsTheSizeTags) {
  c_Exif source;
  PutEntry(&source.ifd0, 0x0100, kIfdLong, 1, U32({3000}));
  PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1}));
  PutEntry(&source.exif, 0xA002, kIfdLong, 1, U32({3000}));
  ASSERT_EQ(WriteInto("z.jpg", SavedJpeg(), source, 0, 0, ThumbOf(4)), 0);
  c_Exif back;
  ASSERT_EQ(back.Open(path.c_str()), 0);
  EXPECT_EQ(back.ifd0.FirstValue("ImageWidth"), 3000);
  EXPECT_EQ(back.exif.FirstValue("PixelXDimension"), 3000);
}

TEST_F(ExifWrite, EmptyIfd0StillMakesAValidFile) {
  c_Exif source;
  PutEntry(&source.gps, 0x0001, kIfdAscii, 2, std::string("S\0", 2));
  ASSERT_EQ(WriteInto("e.jpg", SavedJpeg(), source, 10, 10, ThumbOf(8)), 0);
  const std::vector<uint8_t> f = ReadFileBytes(path);
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), std::string("II*\0", 4));
  c_Exif back;
  ASSERT_EQ(back.Open(path.c_str()), 0);
  EXPECT_EQ(back.thumbLength, 8);
}

TEST_F(ExifWrite, DataBeyondOneSegmentDropTheThumbnailOrFailTheRewrite) {
  c_Exif source;
  PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  // A thumbnail that does not fit beside the data: written without it.
  ASSERT_EQ(WriteInto("t.jpg", SavedJpeg(), source, 0, 0, ThumbOf(65500)), 0);
  c_Exif back;
  ASSERT_EQ(back.Open(path.c_str()), 0);
  EXPECT_EQ(back.ifd0.Find("Make")->valueText, "Cam");
  EXPECT_EQ(back.thumbPos, 0);
  // Without the thumbnail, with the pointers patched last.
  PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1}));
  PutEntry(&source.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
  ASSERT_EQ(WriteInto("t2.jpg", SavedJpeg(), source, 0, 0, ThumbOf(65500)), 0);
  const std::vector<uint8_t> f = ReadFileBytes(path);
  const size_t declared = static_cast<size_t>(f[4] << 8 | f[5]);
  ASSERT_LT(declared + 5, f.size());
  EXPECT_EQ(f[4 + declared], 0xFF);  // the saved file's second marker
  EXPECT_EQ(f[5 + declared], 0xDB);
  c_Exif again;
  ASSERT_EQ(again.Open(path.c_str()), 0);
  EXPECT_EQ(again.exif.Find("FNumber")->valueText, " 28/10");
  // A maker note that no segment can hold, or an entry that no dictionary
  // knows and no segment can hold (a colour profile read from a file): the
  // rewrite fails and the file stays as the writer left it, since leaving
  // them out would lose them.
  {
    c_Exif large;
    PutEntry(&large.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
    PutEntry(&large.ifd0, 0x8769, kIfdLong, 1, U32({1}));
    PutEntry(&large.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
    PutEntry(&large.exif, 0x927C, kIfdUndefined, 66000, std::string(66000, 'm'));
    EXPECT_EQ(WriteInto("l.jpg", SavedJpeg(), large, 0, 0, ThumbOf(100)), kExifTooLarge);
    EXPECT_EQ(ReadFileBytes(path), SavedJpeg());
  }
  // A colour profile that a TIFF file's IFD0 held never goes into a JPEG's
  // Exif data (the JPEG holds it in segments of its own); an entry that no
  // dictionary knows and no segment can hold still fails the rewrite.
  {
    c_Exif profiled;
    TiffIfd ifd0{{Text(0x010F, "Cam"), Raw(0x8773, 7, std::string(66000, 'p')), Raw(0xC001, 7, std::string(66000, 'u')),
                  Raw(0xC000, 7, "keep")}};
    ASSERT_EQ(OpenBytes(&profiled, BuildTiff(true, {ifd0}), "profiled.tif"), 0);
    ASSERT_TRUE(profiled.ifd0.HasTag("8773"));
    EXPECT_EQ(WriteInto("p.jpg", SavedJpeg(), profiled, 0, 0, ThumbOf(10000)), kExifTooLarge);
    EXPECT_EQ(ReadFileBytes(path), SavedJpeg());
    // Small enough for the segment, a profile and an XMP packet stay out too.
    c_Exif small;
    TiffIfd smallIfd0{{Text(0x010F, "Cam"), Raw(0x02BC, 1, "<x:xmpmeta/>"), Raw(0x8773, 7, std::string(500, 'p'))}};
    ASSERT_EQ(OpenBytes(&small, BuildTiff(true, {smallIfd0}), "small.tif"), 0);
    ASSERT_NE(small.ifd0.FindTag(0x8773), nullptr);
    ASSERT_NE(small.ifd0.FindTag(0x02BC), nullptr);
    ASSERT_EQ(WriteInto("s.jpg", SavedJpeg(), small, 0, 0, ThumbOf(100)), 0);
    c_Exif back4;
    ASSERT_EQ(back4.Open(path.c_str()), 0);
    EXPECT_EQ(back4.ifd0.Find("Make")->valueText, "Cam");
    EXPECT_EQ(back4.ifd0.FindTag(0x8773), nullptr);
    EXPECT_EQ(back4.ifd0.FindTag(0x02BC), nullptr);
  }
  // Data that do not fit even alone: the file stays as the writer left it.
  PutEntry(&source.ifd0, 0x010E, kIfdAscii, 70000, std::string(69999, 'd'));
  EXPECT_EQ(WriteInto("big.jpg", SavedJpeg(), source, 0, 0, ThumbOf(10)), kExifTooLarge);
  EXPECT_EQ(ReadFileBytes(path), SavedJpeg());
}

TEST_F(ExifWrite, FilesThatCannotTakeTheDataStayAsTheyWere) {
  c_Exif source;
  PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  const std::vector<uint8_t> notJpeg = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_EQ(WriteInto("n.jpg", notJpeg, source, 0, 0, ThumbOf(10)), kExifBadNextIfd);
  EXPECT_EQ(ReadFileBytes(path), notJpeg);
  const std::vector<uint8_t> im = {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(WriteInto("im.tif", im, source, 0, 0, ""), kExifBadNextIfd);
  EXPECT_EQ(ReadFileBytes(path), im);
  const std::vector<uint8_t> noStrips = BuildTiff(true, {{{Num(0x0100, 3, {4})}}});
  EXPECT_EQ(WriteInto("ns.tif", noStrips, source, 0, 0, ""), kExifBadGpsIfd);
  EXPECT_EQ(ReadFileBytes(path), noStrips);
  // A strip before the first one: the run from the first strip on would
  // leave it behind.
  const std::vector<uint8_t> scattered =
      BuildTiff(true, {{{Num(0x0111, 4, {200, 100}), Num(0x0117, 4, {10, 10})}}}, 42, std::string(300, 'x'));
  EXPECT_EQ(WriteInto("sc.tif", scattered, source, 0, 0, ""), kExifBadGpsIfd);
  EXPECT_EQ(ReadFileBytes(path), scattered);
  c_Exif exif;
  EXPECT_EQ(exif.WriteJpeg(folder.File("missing.jpg").c_str(), 0, 0, nullptr, 0), kExifCannotOpen);
  EXPECT_EQ(exif.WriteTiff(folder.File("missing.tif").c_str(), 0, 0), kExifCannotOpen);
}

// A saved TIFF as a writer leaves it: its IFD and values first, the strips
// at the end, and tags the IFD0 dictionary does not know (a predictor).
std::vector<uint8_t> SavedTiff(bool little, const std::string& pixels) {
  auto build = [&](uint32_t stripAt, uint32_t* extraAt) {
    TiffIfd ifd0{{Num(0x0100, 3, {4}), Num(0x0101, 3, {2}), Num(0x0102, 3, {8, 8, 8}), Num(0x0103, 3, {1}),
                  Num(0x0106, 3, {2}), Num(0x0111, 3, {stripAt}), Num(0x0115, 3, {3}), Num(0x0116, 3, {2}),
                  Num(0x0117, 4, {static_cast<uint32_t>(pixels.size())}), Num(0x011A, 5, {72, 1}),
                  Num(0x013D, 3, {1})}};
    return BuildTiff(little, {ifd0}, 42, pixels, extraAt);
  };
  uint32_t at = 0;
  build(0, &at);
  return build(at, nullptr);
}

#ifndef _WIN32
// Writes fail beyond a file size while the object lives (the process's
// file-size limit; the signal that would end the process is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }

 private:
  rlimit m_saved;
  void (*m_handler)(int);
};

// A rewrite whose writing fails leaves the saved file whole, no file
// beside it, and says so.
TEST_F(ExifWrite, AFailingWriteKeepsTheSavedFileAndIsReported) {
  c_Exif source;
  PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
  PutEntry(&source.exif, 0x9003, kIfdAscii, 20, std::string("2020:01:02 03:04:05\0", 20));
  const std::vector<uint8_t> block = BlobOf(source);
  const std::string thumb = ThumbOf(3000);
  struct Case {
    const char* name;
    std::vector<uint8_t> saved;
    int kind;
  } cases[] = {{"w.jpg", SavedJpeg(), kExifFileJpeg}, {"w.tif", SavedTiff(true, std::string(600, 'p')), kExifFileTiff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File(c.name);
    ASSERT_TRUE(WriteFileBytes(file, c.saved));
    int result = 1;
    {
      FileSizeLimit limit(c.saved.size() + 40);
      result = ExifInsertIntoFile(file.c_str(), reinterpret_cast<const uint8_t*>(thumb.data()),
                                  static_cast<int32_t>(thumb.size()), 4, 2, block.data(),
                                  static_cast<int32_t>(block.size()), c.kind);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFileBytes(file), c.saved);
    EXPECT_TRUE(ReadFileBytes(file + ".exf0").empty());
  }
}
#endif

TEST_F(ExifWrite, TiffKeepsItsOwnTagsAndStripsAndGainsTheExifData) {
  std::string pixels(24, '\0');
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(10 * i);
  for (bool little : {true, false}) {
    c_Exif source;
    PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
    PutEntry(&source.ifd0, 0x0103, kIfdShort, 1, U16({6}));  // from the source file: not these pixels
    PutEntry(&source.ifd0, 0x010A, kIfdShort, 1, U16({2}));
    PutEntry(&source.ifd0, 0x0111, kIfdShort, 1, U16({9}));
    PutEntry(&source.ifd0, 0x8769, kIfdLong, 1, U32({1}));
    PutEntry(&source.ifd0, 0x8825, kIfdLong, 1, U32({1}));
    PutEntry(&source.exif, 0x829D, kIfdRational, 1, U32({28, 10}));
    PutEntry(&source.exif, 0xA002, kIfdLong, 1, U32({3000}));
    PutEntry(&source.exif, 0xA005, kIfdLong, 1, U32({1}));
    PutEntry(&source.exif, 0x927C, kIfdUndefined, 4, "note");
    PutEntry(&source.interop, 0x0001, kIfdAscii, 4, std::string("R98\0", 4));
    PutEntry(&source.gps, 0x0001, kIfdAscii, 2, std::string("N\0", 2));
    ASSERT_EQ(WriteInto("s.tif", SavedTiff(little, pixels), source, 4, 2, ""), 0);

    c_Exif back;
    ASSERT_EQ(back.Open(path.c_str()), 0);
    EXPECT_EQ(back.ifd0.Find("Make")->valueText, "Cam");
    EXPECT_EQ(back.ifd0.FirstValue("Compression"), 1);
    EXPECT_FALSE(back.ifd0.HasTag("FillOrder"));
    EXPECT_EQ(back.ifd0.Find("BitsPerSample")->valueText, " 8 8 8");
    EXPECT_EQ(back.exif.FirstValue("PixelXDimension"), 4);
    EXPECT_EQ(back.exif.Find("FNumber")->valueText, " 28/10");
    EXPECT_EQ(back.exif.Find("MakerNote")->count, 4u);
    EXPECT_FALSE(back.exif.HasTag("InteroperabilityIFDPointer"));
    EXPECT_EQ(back.gps.Find("GPSLatitudeRef")->valueText, "北緯");
    EXPECT_EQ(back.ifd1.Count(), 0);
    const std::vector<uint8_t> f = ReadFileBytes(path);
    const uint32_t strip = static_cast<uint32_t>(back.ifd0.FirstValue("StripOffsets"));
    ASSERT_EQ(strip + pixels.size(), f.size());
    EXPECT_EQ(std::string(f.begin() + strip, f.end()), pixels);
    // The predictor, unknown to the dictionary, is carried over.
    c_IfdFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    c_MakerNoteIfd all;
    all.SetFile(&file);
    all.ReadIfd(8);
    ASSERT_NE(all.FindTag(0x013D), nullptr);
    EXPECT_EQ(all.FindTag(0x013D)->values[0], 1);
  }
}

// The reader turned the pixels upright: a saved file says so whatever the
// block recorded for the file it came from.
TEST_F(ExifWrite, SavedFilesSayTheirPixelsAreUpright) {
  for (const char* name : {"o.jpg", "o.tif"}) {
    SCOPED_TRACE(name);
    for (uint32_t orientation : {1u, 3u, 6u, 8u}) {
      c_Exif source;
      PutEntry(&source.ifd0, 0x010F, kIfdAscii, 4, std::string("Cam\0", 4));
      PutEntry(&source.ifd0, 0x0112, kIfdShort, 1, U16({orientation}));
      const bool tiff = std::string(name).find(".tif") != std::string::npos;
      ASSERT_EQ(WriteInto(name, tiff ? SavedTiff(true, std::string(24, 'p')) : SavedJpeg(), source, 4, 2, ""), 0);
      c_Exif back;
      ASSERT_EQ(back.Open(path.c_str()), 0);
      EXPECT_EQ(back.ifd0.FirstValue("Orientation"), 1);
      EXPECT_NE(back.ifd0.Find("Make"), nullptr);
    }
  }
}

TEST_F(ExifWrite, HostEntryPointsCarryABlockFromFileToFile) {
  // A camera JPEG read into a block, the block inserted into a saved JPEG
  // and a saved TIFF.
  TiffIfd ifd0{{Text(0x010F, "Cam"), Num(0x0100, 4, {3000}), Pointer(0x8769, 1)}, 2};
  TiffIfd exif{{Num(0x829D, 5, {28, 10}), Num(0xA002, 4, {3000})}};
  TiffIfd ifd1{{Num(0x0201, 4, {8}), Num(0x0202, 4, {4})}};
  const std::string camera = folder.File("camera.jpg");
  ASSERT_TRUE(WriteFileBytes(camera, BuildJpeg(BuildTiff(true, {ifd0, exif, ifd1}))));
  int32_t size = -1;
  uint8_t* block = ExifReadFromFile(camera.c_str(), &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Le32(block + 8), 3u);

  const std::string saved = folder.File("saved.jpg");
  ASSERT_TRUE(WriteFileBytes(saved, SavedJpeg()));
  const std::string thumb = ThumbOf(100);
  EXPECT_EQ(ExifInsertIntoFile(saved.c_str(), reinterpret_cast<const uint8_t*>(thumb.data()), 100, 64, 48, block,
                               size, kExifFileJpeg),
            1);
  c_Exif back;
  ASSERT_EQ(back.Open(saved.c_str()), 0);
  EXPECT_EQ(back.ifd0.FirstValue("ImageWidth"), 64);
  EXPECT_EQ(back.exif.Find("FNumber")->valueText, " 28/10");
  EXPECT_EQ(back.thumbLength, 100);

  const std::string tiff = folder.File("saved.tif");
  ASSERT_TRUE(WriteFileBytes(tiff, SavedTiff(true, std::string(24, 'p'))));
  EXPECT_EQ(ExifInsertIntoFile(tiff.c_str(), nullptr, 0, 4, 2, block, size, kExifFileTiff), 1);
  c_Exif backTiff;
  ASSERT_EQ(backTiff.Open(tiff.c_str()), 0);
  EXPECT_EQ(backTiff.ifd0.FirstValue("ImageWidth"), 4);
  EXPECT_EQ(backTiff.exif.FirstValue("PixelXDimension"), 4);

  // A rewrite that cannot be done fails the save; a block too short to
  // hold any data leaves nothing to write.
  EXPECT_EQ(ExifInsertIntoFile(folder.File("gone.jpg").c_str(), nullptr, 0, 1, 1, block, size, kExifFileJpeg), 0);
  EXPECT_EQ(ExifInsertIntoFile(saved.c_str(), nullptr, 0, 1, 1, block, 100, kExifFileJpeg), 1);
  ExifBlobFree(block);

  // A JPEG without Exif data and a missing file give no block.
  const std::string plain = folder.File("plain.jpg");
  ASSERT_TRUE(WriteFileBytes(plain, SavedJpeg()));
  EXPECT_EQ(ExifReadFromFile(plain.c_str(), &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(ExifReadFromFile(folder.File("none.jpg").c_str(), &size), nullptr);
}
}  // namespace
