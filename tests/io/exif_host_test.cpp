// What the plug-in host calls: the blocks themselves, the kinds of paths,
// the exif.buf side files and the preview's embedded thumbnail.
#include <cstring>

#include "io/exif/exif.h"
#include "tests/io/exif_fixture.h"

namespace {
using ExifHost = ExifTest;

TEST_F(ExifHost, BlocksAreCopiedAndFreed) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  uint8_t* copy = ExifBlobCopy(bytes, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, bytes, 5), 0);
  ExifBlobFree(copy);
  uint8_t* zeros = ExifBlobAlloc(3);
  ASSERT_NE(zeros, nullptr);
  // The OR is 0 only when all three bytes are.
  EXPECT_EQ(zeros[0] | zeros[1] | zeros[2], 0);
  ExifBlobFree(zeros);
  // An empty length, a null source and a negative size all give null, and freeing null is allowed,
  // so a caller can free whatever it was given.
  EXPECT_EQ(ExifBlobCopy(bytes, 0), nullptr);
  EXPECT_EQ(ExifBlobCopy(nullptr, 5), nullptr);
  EXPECT_EQ(ExifBlobAlloc(-1), nullptr);
  ExifBlobFree(nullptr);
}

// The last extension decides, in upper or lower case: "g.jpg.bmp" counts as a .bmp, and "jpg"
// without a dot has no extension at all.
TEST_F(ExifHost, KindOfPathByExtension) {
  struct Case {
    const char* path;
    ExifFileKind kind;
  } cases[] = {{"a.jpg", kExifFileJpeg},  {"B.JPEG", kExifFileJpeg}, {"c.tif", kExifFileTiff},
               {"d.Tiff", kExifFileTiff}, {"e.orf", kExifFileRaw},   {"f.zka", kExifFileNone},
               {"jpg", kExifFileNone},    {"g.jpg.bmp", kExifFileNone}, {"h.PNG", kExifFilePng},
               {nullptr, kExifFileNone}};
  // A null path is replaced in the message, since streaming a null char pointer is undefined.
  for (const Case& c : cases) EXPECT_EQ(ExifKindOfPath(c.path), c.kind) << (c.path ? c.path : "null");
}

TEST_F(ExifHost, SideFilesHoldExactlyTheBlock) {
  const std::string path = folder.File("exif.buf");
  std::vector<uint8_t> block(400);
  // 400 bytes run through all 256 values, so a NUL or a line end changed on the way to disk would
  // show.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(ExifWriteSideFile(path.c_str(), block.data(), 400), 1);
  EXPECT_EQ(ReadFileBytes(path), block);
  int32_t size = 0;
  // Taking reads the file and removes it, which is why the same call further down finds nothing.
  uint8_t* taken = ExifTakeSideFile(path.c_str(), &size);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(size, 400);
  EXPECT_EQ(std::memcmp(taken, block.data(), 400), 0);
  ExifBlobFree(taken);
  // The side file is gone; an empty one gives nothing and goes too.
  EXPECT_EQ(ExifTakeSideFile(path.c_str(), &size), nullptr);
  EXPECT_EQ(size, 0);
  ASSERT_TRUE(WriteFileBytes(path, {}));
  EXPECT_EQ(ExifTakeSideFile(path.c_str(), &size), nullptr);
  EXPECT_TRUE(ReadFileBytes(path).empty());
  EXPECT_EQ(ExifWriteSideFile(path.c_str(), block.data(), 0), 0);
  EXPECT_EQ(ExifWriteSideFile(folder.File("no/such/exif.buf").c_str(), block.data(), 4), 0);
}

TEST_F(ExifHost, EmbeddedThumbnailForThePreview) {
  const std::string thumb = std::string("\xFF\xD8", 2) + std::string(30, 't') + std::string("\xFF\xD9", 2);
  // Builds the photo for a given thumbnail offset and length, so that the failing cases can state
  // a false length over the same bytes.
  auto camera = [&thumb](uint32_t at, uint32_t length) {
    TiffIfd ifd0{{Text(0x010F, "Cam")}, 1};
    TiffIfd ifd1{{Num(0x0201, 4, {at}), Num(0x0202, 4, {length})}};
    return BuildJpeg(BuildTiff(true, {ifd0, ifd1}, 42, thumb));
  };
  uint32_t at = 0;
  {
    TiffIfd ifd0{{Text(0x010F, "Cam")}, 1};
    TiffIfd ifd1{{Num(0x0201, 4, {0}), Num(0x0202, 4, {0})}};
    // A first pass with zeros finds where the thumbnail will lie. Both numbers are single LONGs
    // held inside their entries, so the real values do not change the layout.
    BuildTiff(true, {ifd0, ifd1}, 42, thumb, &at);
  }
  const std::string path = folder.File("p.jpg");
  ASSERT_TRUE(WriteFileBytes(path, camera(at, static_cast<uint32_t>(thumb.size()))));
  int32_t size = 0;
  uint8_t* block = ExifLoadThumbnail(path.c_str(), &size);
  ASSERT_NE(block, nullptr);
  // Ends the test on a wrong size before that many bytes are read from the block.
  ASSERT_EQ(size, static_cast<int32_t>(thumb.size()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), thumb.size()), thumb);
  // The block must have at least ten zero bytes behind the stated size.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(block[size + i], 0);
  ExifBlobFree(block);

  // The first case has the very bytes that succeeded above and fails by its name alone. The second
  // states a length so near the signed 32-bit limit that adding the offset passes it.
  struct Case {
    const char* what;
    const char* name;
    std::vector<uint8_t> bytes;
  } none[] = {
      {"not a picture kind with Exif", "p.bmp", camera(at, static_cast<uint32_t>(thumb.size()))},
      {"length beyond the file", "q.jpg", camera(at, 0x7FFFFFF0)},
      {"no thumbnail", "r.jpg", BuildJpeg(BuildTiff(true, {{{Text(0x010F, "Cam")}}}))},
      {"no Exif", "s.jpg", {0xFF, 0xD8, 0xFF, 0xD9}},
  };
  for (const Case& c : none) {
    const std::string p = folder.File(c.name);
    ASSERT_TRUE(WriteFileBytes(p, c.bytes));
    // Any value but 0 would do; it shows that a failure resets the size.
    size = 5;
    EXPECT_EQ(ExifLoadThumbnail(p.c_str(), &size), nullptr) << c.what;
    EXPECT_EQ(size, 0) << c.what;
  }
}
}  // namespace
