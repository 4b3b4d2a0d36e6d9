// A photo's colour profile and XMP packet through the plug-in host: kept by
// the canvas when the photo is opened (and left out, with the picture read
// whole, when they are damaged), written back by a JPEG, TIFF or PNG save
// of the whole canvas, a rectangle or a layered picture's composite, and
// dropped by the other formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/canv_data.h"
#include "io/exif/exif.h"
#include "io/exif/photo_meta.h"
#include "io/plugin/plugin.h"
#include "tests/core/doc_fixture.h"
#include "tests/io/exif_builder.h"
#include "tests/io/host_fixture.h"
#include "tests/io/photo_meta_builder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

// The end is clamped to the vector, so a caller can pass a large n to mean "the rest"; from itself
// must lie within the bytes.
Bytes8 Part(const Bytes8& bytes, size_t from, size_t n) {
  return Bytes8(bytes.begin() + from, bytes.begin() + std::min(bytes.size(), from + n));
}
Bytes8 Of(const std::string& text) { return Bytes8(text.begin(), text.end()); }
// A missing block and an empty one both become an empty vector, so a comparison with the expected
// bytes fails instead of reading through null.
Bytes8 BlockOf(const uint8_t* block, int32_t size) { return block && size > 0 ? Bytes8(block, block + size) : Bytes8(); }

class PhotoMetaHost : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
    fixture = ReadFileBytes(PluginFixture("photo.jpg"));
    // JpegWith copies the first two bytes without a check, so a missing or empty fixture has to
    // stop the test here.
    ASSERT_GT(fixture.size(), 100u);
  }
  // Gives the canvas its own copies of a profile and a packet.
  static void Give(CanvData* canvas, const Bytes8& profile, const std::string& xmp) {
    canvas->profileBlock = ExifBlobCopy(profile.data(), static_cast<int32_t>(profile.size()));
    // The size stays 0 when the copy gives no block, so pointer and size agree. Blocks the canvas
    // already had are not released here, and Free is the counterpart for these.
    canvas->profileSize = canvas->profileBlock ? static_cast<int32_t>(profile.size()) : 0;
    canvas->xmpBlock = ExifBlobCopy(reinterpret_cast<const uint8_t*>(xmp.data()), static_cast<int32_t>(xmp.size()));
    canvas->xmpSize = canvas->xmpBlock ? static_cast<int32_t>(xmp.size()) : 0;
  }
  static void Free(CanvData* canvas) {
    ExifBlobFree(canvas->profileBlock);
    ExifBlobFree(canvas->xmpBlock);
    canvas->profileBlock = canvas->xmpBlock = nullptr;
    canvas->profileSize = canvas->xmpSize = 0;
  }
  HostFolder host;
  Bytes8 fixture;
  // The red curve brings this to 150004 bytes, more than two JPEG segments can hold at 65519 bytes
  // each, so a save has to split it in three. The description is also the text that a later test
  // searches for in saved files.
  const Bytes8 profile = BuildIccProfile("Wide Gamut Display", 150000);
  const std::string xmp = BuildXmpPacket(5, "Harbour at dusk");
};

TEST_F(PhotoMetaHost, AProfileInThreeSegmentsOpensAndSavesAsThreeSegments) {
  // The parts have 40000, 60000 and 50004 bytes; the last length is clamped by Part.
  const Bytes8 a = Part(profile, 0, 40000), b = Part(profile, 40000, 60000), c = Part(profile, 100000, profile.size());
  const std::string source = host.File("wide.jpg"), copy = host.File("copy.jpg");
  // The segments lie in the order 3, 1, 2 with the XMP packet between them, so the profile comes
  // out right only if it is joined by sequence number and not by place in the file.
  ASSERT_TRUE(WriteFileBytes(source, JpegWith(fixture, {IccSegment(3, 3, c), IccSegment(1, 3, a), XmpSegment(xmp),
                                                        IccSegment(2, 3, b)})));
  auto doc = OpenDocument(source);
  ASSERT_TRUE(doc && doc->ok());
  EXPECT_TRUE(BlockOf((*doc)->profileBlock, (*doc)->profileSize) == profile);
  EXPECT_TRUE(BlockOf((*doc)->xmpBlock, (*doc)->xmpSize) == Of(xmp));
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(doc->get(), -1, -1, -1, -1, copy.c_str(), 0, &saved), 1);
  const Bytes8 written = ReadFileBytes(copy);
  const std::vector<IccSegmentInfo> segments = IccSegmentsOf(written);
  ASSERT_EQ(segments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The saved segments must be numbered from 1 in file order, whatever order the source had.
    EXPECT_EQ(segments[i].sequence, static_cast<int>(i + 1));
    EXPECT_EQ(segments[i].count, 3);
    EXPECT_LE(segments[i].bytes, kJpegProfileChunk);
  }
  const PhotoMeta back = PhotoMetaFromFile(copy.c_str(), kPhotoMetaJpeg);
  EXPECT_TRUE(back.profile == profile);
  EXPECT_TRUE(back.xmp == Of(xmp));
}

TEST_F(PhotoMetaHost, DamagedSegmentsAreLeftOutAndThePictureOpensWhole) {
  auto plain = OpenDocument(PluginFixture("photo.jpg"));
  ASSERT_TRUE(plain && plain->ok());
  // The untouched fixture's pixels are the reference: the cases below add segments but leave the
  // image data alone, so the decoded pixels must match exactly.
  const LayerPixels want = PixelsOf(plain->get(), 0);
  // 60000, 60000 and 30004 bytes. In the truncated case the second segment's own length is still
  // right for its 1000 bytes; only the joined 91004 bytes fall short of the 150004 that the
  // profile states in its first four bytes.
  const Bytes8 a = Part(profile, 0, 60000), b = Part(profile, 60000, 60000), c = Part(profile, 120000, profile.size());
  // Ten bytes over 4 MiB is the least asked for; the segments made from it are meant to be refused
  // for size alone, not for their numbering.
  const Bytes8 big = BuildIccProfile("Printer", (4u << 20) + 10);
  struct Case {
    const char* what;
    std::vector<Bytes8> segments;
  } cases[] = {
      {"wrong sequence numbers", {IccSegment(1, 3, a), IccSegment(1, 3, b), IccSegment(4, 3, c)}},
      {"a count that does not match", {IccSegment(1, 3, a), IccSegment(2, 3, b), IccSegment(3, 4, c)}},
      {"a truncated chunk", {IccSegment(1, 3, a), IccSegment(2, 3, Part(b, 0, 1000)), IccSegment(3, 3, c)}},
      {"a profile larger than 4 MiB", {PhotoJpegProfileSegments(big.data(), big.size())}},
  };
  for (const Case& k : cases) {
    std::vector<Bytes8> segments = k.segments;
    // A good packet goes with each bad profile, to show that leaving out the one does not lose the
    // other.
    segments.push_back(XmpSegment(xmp));
    const std::string path = host.File("hostile.jpg");
    ASSERT_TRUE(WriteFileBytes(path, JpegWith(fixture, segments)));
    auto doc = OpenDocument(path);
    ASSERT_TRUE(doc && doc->ok()) << k.what;
    EXPECT_EQ((*doc)->profileSize, 0) << k.what;
    EXPECT_EQ((*doc)->profileBlock, nullptr) << k.what;
    EXPECT_TRUE(BlockOf((*doc)->xmpBlock, (*doc)->xmpSize) == Of(xmp)) << k.what;
    const LayerPixels got = PixelsOf(doc->get(), 0);
    EXPECT_EQ(got.width, want.width) << k.what;
    EXPECT_EQ(MaxDiff(got.rgb, want.rgb), 0) << k.what;
  }
}

TEST_F(PhotoMetaHost, RectanglesAndCompositesKeepTheProfileOtherFormatsDropIt) {
  DocCanvas doc(64, 48, {40, 80, 160});
  // A second layer makes the saves work from a composite instead of a single layer's pixels.
  doc.AddLayer(8, 8, 20, 20, {200, 100, 50}, 255);
  Give(doc.get(), profile, xmp);
  struct Case {
    const char* name;
    // Four times -1 with mode 0 stands for the whole canvas; the rectangle cases give corners and
    // mode 1.
    int x0, y0, x1, y1, mode;
    bool keeps;
  } cases[] = {
      {"flat.jpg", -1, -1, -1, -1, 0, true},  {"flat.tif", -1, -1, -1, -1, 0, true},
      {"flat.png", -1, -1, -1, -1, 0, true},  {"part.jpg", 4, 4, 43, 23, 1, true},
      {"part.png", 4, 4, 43, 23, 1, true},    {"part.tif", 4, 4, 43, 23, 1, true},
      {"flat.bmp", -1, -1, -1, -1, 0, false}, {"layers.zka", -1, -1, -1, -1, 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = host.File(c.name);
    int saved = 0;
    ASSERT_EQ(PlugSaveFile(doc.get(), c.x0, c.y0, c.x1, c.y1, path.c_str(), c.mode, &saved), 1) << c.name;
    const std::string bytes = ReadAll(path);
    // Two ways to find the profile are needed. A PNG holds it as a zlib stream, where a search for
    // the description can miss it, while the plain search also notices a profile left in a format
    // that should have dropped it.
    const bool hasProfile = bytes.find("Wide Gamut Display") != std::string::npos ||
                            !PhotoMetaFromFile(path.c_str(), PhotoMetaKindOfPath(path.c_str())).profile.empty();
    EXPECT_EQ(hasProfile, c.keeps) << c.name;
    // The packet's title is looked for as plain text, so a PNG has to hold the packet uncompressed
    // to pass.
    EXPECT_EQ(bytes.find("Harbour at dusk") != std::string::npos, c.keeps) << c.name;
    if (!c.keeps) continue;
    const PhotoMeta back = PhotoMetaFromFile(path.c_str(), PhotoMetaKindOfPath(path.c_str()));
    EXPECT_TRUE(back.profile == profile) << c.name;
    EXPECT_TRUE(back.xmp == Of(xmp)) << c.name;
    // Opening the file again checks the way back into a canvas through the host, beyond the direct
    // read of the file above.
    auto reopened = OpenDocument(path);
    ASSERT_TRUE(reopened && reopened->ok()) << c.name;
    EXPECT_TRUE(BlockOf((*reopened)->profileBlock, (*reopened)->profileSize) == profile) << c.name;
  }
  // The blocks came from Give, so they are released here, and the cleared fields leave the canvas
  // no pointer to freed memory.
  Free(doc.get());
  // A canvas made in the program has neither, and its saves get none.
  DocCanvas made(16, 16);
  const std::string path = host.File("made.jpg");
  int saved = 0;
  ASSERT_EQ(PlugSaveFile(made.get(), -1, -1, -1, -1, path.c_str(), 0, &saved), 1);
  const PhotoMeta none = PhotoMetaFromFile(path.c_str(), kPhotoMetaJpeg);
  // Empty results here show that a save adds no default profile or packet of its own.
  EXPECT_TRUE(none.profile.empty());
  EXPECT_TRUE(none.xmp.empty());
}

}  // namespace
