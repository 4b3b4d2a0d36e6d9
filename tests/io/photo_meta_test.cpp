// The colour profile and the XMP packet of a photo: what the reader takes
// from JPEG, TIFF and PNG bytes (and what it leaves out of hostile ones),
// and what the rewrites add to saved files, read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/exif/exif.h"
#include "io/exif/photo_meta.h"
#include "tests/io/exif_builder.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/rig/test_folder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

// Just enough of a JPEG for a walk over its segments: SOI, a DQT segment whose length of 4 counts
// itself and two bytes, an SOS of length 2, two bytes of scan data and EOI. It holds no decodable
// picture, and the length arithmetic of a test below depends on its 16 bytes.
const Bytes8 kJpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xDA, 0x00, 0x02, 9, 9, 0xFF, 0xD9};

// The signature, a header for 4 x 3 pixels of 8-bit RGB, an IDAT and an IEND. The three IDAT bytes
// are no zlib stream, so the tests hold only while the code under test passes over the pixel data
// without inflating it.
Bytes8 Png() {
  Bytes8 out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const Bytes8 ihdr = PngChunkOf("IHDR", {0, 0, 0, 4, 0, 0, 0, 3, 8, 2, 0, 0, 0});
  const Bytes8 idat = PngChunkOf("IDAT", {1, 2, 3});
  const Bytes8 iend = PngChunkOf("IEND", {});
  for (const Bytes8* chunk : {&ihdr, &idat, &iend}) out.insert(out.end(), chunk->begin(), chunk->end());
  return out;
}

// The last argument is a length, not an end, and is clipped to what is there: of 400 bytes, from
// 300 with a length of 400 gives the last 100. Callers pass the full size to mean the rest. The
// start is not clipped and must not exceed the size.
Bytes8 Part(const Bytes8& bytes, size_t from, size_t n) {
  return Bytes8(bytes.begin() + from, bytes.begin() + std::min(bytes.size(), from + n));
}
// Both conversions copy by range and not up to a terminator, so NUL bytes inside chunks and
// packets survive.
Bytes8 Of(const std::string& text) { return Bytes8(text.begin(), text.end()); }
std::string Str(const Bytes8& bytes) { return std::string(bytes.begin(), bytes.end()); }

class PhotoMetaRead : public ::testing::Test {
 protected:
  // Too long for two JPEG segments, while the small profile below fits in one. Both are const, so
  // a test that damages a profile works on a copy.
  const Bytes8 profile = BuildIccProfile("Wide Gamut Display", 150000);
  const Bytes8 small = BuildIccProfile("Small RGB");
  const std::string xmp = BuildXmpPacket(4, "Harbour at dusk");
};

TEST_F(PhotoMetaRead, AProfileSplitOverThreeSegmentsIsJoinedByItsSequenceNumbers) {
  // With a profile that fitted in two full segments, the three-way split below would no longer
  // stand for a case that a real writer has to produce.
  ASSERT_GT(profile.size(), 2u * kJpegProfileChunk);
  // Chunks of other sizes than a writer of full segments makes, in the file
  // out of their order, with the XMP segment between them.
  const Bytes8 a = Part(profile, 0, 50000), b = Part(profile, 50000, 60000), c = Part(profile, 110000, profile.size());
  // The file order is 2, 3, 1. Joining in file order would put byte 50,000 first, so only sorting
  // by sequence number gives the profile back.
  const Bytes8 jpeg = JpegWith(kJpeg, {IccSegment(2, 3, b), XmpSegment(xmp), IccSegment(3, 3, c), IccSegment(1, 3, a)});
  const PhotoMeta meta = PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg);
  EXPECT_TRUE(meta.profile == profile);
  EXPECT_EQ(Str(meta.xmp), xmp);
}

TEST_F(PhotoMetaRead, HostileSegmentSetsGiveNoProfileAndKeepThePacket) {
  // The pieces are bytes 0 to 99, 100 to 299 and the rest. The first ends inside the 128-byte ICC
  // header, so no piece alone is a usable profile.
  const Bytes8 a = Part(small, 0, 100), b = Part(small, 100, 200), c = Part(small, 300, small.size());
  Bytes8 cut = JpegWith(kJpeg, {XmpSegment(xmp), IccSegment(1, 3, a), IccSegment(2, 3, b), IccSegment(3, 3, c)});
  // Of the 16 bytes of kJpeg, 14 follow the inserted segments. Those go, and 5 more from the end
  // of chunk 3, whose length field then reaches past the end of the file. The packet was put first
  // so that it lies before the cut.
  cut.resize(cut.size() - kJpeg.size() + 2 - 5);  // the last chunk's end and the rest of the file are gone
  Bytes8 wrongSignature = small;
  // Bytes 36 to 39 of an ICC header hold the signature "acsp"; this spoils its second letter.
  wrongSignature[37] = 'X';
  Bytes8 claimsMore = small;
  // The first four header bytes are the profile's size, big-endian, so byte 3 is the lowest one
  // and the claim grows by 8 as long as that byte does not wrap.
  claimsMore[3] += 8;  // the header's size is larger than the bytes
  Bytes8 tagOutside = small;
  // The tag table starts at 132, after the 128-byte header and a 4-byte tag count. An entry is
  // signature, offset and size of 4 bytes each, so 132 + 8 is the top byte of the first size,
  // which becomes at least 0x7F000000.
  tagOutside[132 + 8] = 0x7F;  // the first tag's size reaches past the end
  // The cases break one thing each: the numbering, the segment's own length, or the joined bytes.
  // In "a profile cut short" the numbering 1 of 2 and 2 of 2 is valid, and only the header's size
  // shows that 300 bytes are not the whole profile.
  struct Case {
    const char* what;
    Bytes8 jpeg;
  } cases[] = {
      {"a sequence number twice", JpegWith(kJpeg, {IccSegment(1, 3, a), IccSegment(3, 3, b), IccSegment(3, 3, c)})},
      {"sequence number 0", JpegWith(kJpeg, {IccSegment(0, 3, a), IccSegment(1, 3, b), IccSegment(2, 3, c)})},
      {"a sequence number above the count", JpegWith(kJpeg, {IccSegment(1, 2, a), IccSegment(3, 2, Part(small, 100, small.size()))})},
      {"counts that differ", JpegWith(kJpeg, {IccSegment(1, 3, a), IccSegment(2, 2, b), IccSegment(3, 3, c)})},
      {"a count larger than the chunks", JpegWith(kJpeg, {IccSegment(1, 4, a), IccSegment(2, 4, b), IccSegment(3, 4, c)})},
      {"a count smaller than the chunks", JpegWith(kJpeg, {IccSegment(1, 2, a), IccSegment(2, 2, b), IccSegment(3, 2, c)})},
      {"count 0", JpegWith(kJpeg, {IccSegment(0, 0, small)})},
      {"a missing chunk", JpegWith(kJpeg, {IccSegment(1, 3, a), IccSegment(3, 3, c)})},
      {"a truncated last chunk", cut},
      {"a chunk whose length claims more than the file", JpegWith(kJpeg, {IccSegment(1, 1, small, 40000)})},
      {"a profile cut short", JpegWith(kJpeg, {IccSegment(1, 2, a), IccSegment(2, 2, b)})},
      {"no profile signature", JpegWith(kJpeg, {IccSegment(1, 1, wrongSignature)})},
      {"a header size beyond the bytes", JpegWith(kJpeg, {IccSegment(1, 1, claimsMore)})},
      {"a tag outside the profile", JpegWith(kJpeg, {IccSegment(1, 1, tagOutside)})},
      {"a segment too short for its name", JpegWith(kJpeg, {{0xFF, 0xE2, 0x00, 0x06, 'I', 'C', 'C', '_'}})},
  };
  for (const Case& c : cases) {
    Bytes8 jpeg = c.jpeg;
    // The truncated file already has its packet; the other cases get theirs here, so each one can
    // check that refusing the profile does not lose the packet.
    if (std::string(c.what) != "a truncated last chunk") jpeg = JpegWith(jpeg, {XmpSegment(xmp)});
    const PhotoMeta meta = PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg);
    EXPECT_TRUE(meta.profile.empty()) << c.what;
    EXPECT_EQ(Str(meta.xmp), xmp) << c.what;
  }
  // The unbroken set reads.
  const Bytes8 whole = JpegWith(kJpeg, {IccSegment(1, 3, a), IccSegment(2, 3, b), IccSegment(3, 3, c)});
  // The same three pieces with correct numbers join to the profile, so the refusals above come
  // from the damage and not from the unusual piece sizes.
  EXPECT_TRUE(PhotoMetaFromBytes(whole.data(), whole.size(), kPhotoMetaJpeg).profile == small);
}

TEST_F(PhotoMetaRead, AProfileAboveFourMebibytesIsRefusedAndThePacketStays) {
  const size_t fourMiB = 4u << 20;
  const Bytes8 big = BuildIccProfile("Printer", fourMiB + 1000);
  std::vector<Bytes8> segments;
  // Rounds up, so a partly filled last segment counts too. About 4,195,300 bytes in chunks of
  // 65,519 make 65 segments, well within the one-byte sequence number, which leaves the size as
  // the reason for the refusal.
  const int count = static_cast<int>((big.size() + kJpegProfileChunk - 1) / kJpegProfileChunk);
  for (int i = 0; i < count; ++i)
    segments.push_back(IccSegment(i + 1, count, Part(big, i * size_t{kJpegProfileChunk}, kJpegProfileChunk)));
  segments.push_back(XmpSegment(xmp));
  const Bytes8 jpeg = JpegWith(kJpeg, segments);
  const PhotoMeta meta = PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg);
  EXPECT_TRUE(meta.profile.empty());
  EXPECT_EQ(Str(meta.xmp), xmp);
  // Just below the bound it is kept.
  const Bytes8 largest = BuildIccProfile("Printer", fourMiB - 100);
  ASSERT_LE(largest.size(), fourMiB);
  // This returns the segments as one run of bytes, already numbered and with their headers, so it
  // goes into the file as a single piece.
  const Bytes8 segmentsAll = PhotoJpegProfileSegments(largest.data(), largest.size());
  const Bytes8 kept = JpegWith(kJpeg, {segmentsAll});
  EXPECT_TRUE(PhotoMetaFromBytes(kept.data(), kept.size(), kPhotoMetaJpeg).profile == largest);
}

TEST_F(PhotoMetaRead, MalformedPacketsAreLeftOutAndTheProfileStays) {
  const std::string cut = xmp.substr(0, xmp.size() / 2);
  // Half a packet, an element that is never closed, text without markup, and nothing at all. The
  // packet segment comes first, so the reader has to carry on past it to reach the profile.
  for (const std::string& packet : {cut, std::string("<x:xmpmeta>"), std::string("plain text"), std::string()}) {
    const Bytes8 jpeg = JpegWith(kJpeg, {XmpSegment(packet), IccSegment(1, 1, small)});
    const PhotoMeta meta = PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg);
    EXPECT_TRUE(meta.xmp.empty()) << packet;
    EXPECT_TRUE(meta.profile == small) << packet;
  }
}

// A packet in UTF-16 or UTF-32 (as XMP allows, and as some writers store it
// in JPEG, the byte-order mark inside the xpacket head or ahead of the
// packet) is kept in UTF-8 with its text whole: a character past the BMP
// included, and a broken surrogate turned into U+FFFD.
TEST_F(PhotoMetaRead, WidePacketsAreKeptInUtf8) {
  // The title mixes ASCII with a three-byte and a four-byte UTF-8 sequence. The four-byte one
  // takes a surrogate pair in UTF-16, so the width 2 cases also test the joining of pairs.
  const std::string utf8 = BuildXmpPacket(2, "\xE6\xB8\xAF at dusk \xF0\x9F\x8C\x85");
  struct Case {
    const char* name;
    int width;
    bool big, mark;
  };
  const Case cases[] = {{"UTF-16BE", 2, true, false},
                        {"UTF-16LE marked", 2, false, true},
                        {"UTF-32BE", 4, true, false},
                        {"UTF-32LE marked", 4, false, true}};
  for (const Case& c : cases) {
    const Bytes8 jpeg = JpegWith(kJpeg, {XmpSegment(Str(WideText(utf8, c.width, c.big, c.mark)))});
    EXPECT_EQ(Str(PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg).xmp), utf8) << c.name;
  }
  Bytes8 broken = WideText(utf8, 2, true, false);
  const Bytes8 lone = {0xD8, 0x3C, 0x00, '!'};  // a high surrogate before '!', ten characters from the end
  // Ten characters are 20 bytes in UTF-16 but 10 bytes in UTF-8, so this place and the one in the
  // expected text agree only while the packet's last ten characters are ASCII. The '!' must
  // survive: the reader may not swallow the unit after the lone surrogate.
  broken.insert(broken.end() - 2 * 10, lone.begin(), lone.end());
  std::string want = utf8;
  want.insert(want.size() - 10, "\xEF\xBF\xBD!");
  const Bytes8 jpeg = JpegWith(kJpeg, {XmpSegment(Str(broken))});
  EXPECT_EQ(Str(PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg).xmp), want);
}

TEST_F(PhotoMetaRead, TiffTagsOfEitherByteOrder) {
  for (bool little : {true, false}) {
    // Tag 700 is the XMP packet, stored as BYTE, and tag 34675 the ICC profile, stored as
    // UNDEFINED.
    const Bytes8 tiff = BuildTiff(little, {TiffIfd{{Text(0x010F, "Cam"), Raw(700, 1, xmp), Raw(34675, 7, Str(profile))}}});
    const PhotoMeta meta = PhotoMetaFromBytes(tiff.data(), tiff.size(), kPhotoMetaTiff);
    EXPECT_TRUE(meta.profile == profile) << little;
    EXPECT_EQ(Str(meta.xmp), xmp) << little;
    // Cut inside the profile's bytes: the profile goes, the packet stays
    // when it lies before the cut.
    const std::string bytes = Str(tiff);
    // The description stands inside the profile's data, so a cut there keeps the directory entry
    // and the profile's first bytes, while the entry's count now reaches past the end of the file.
    const size_t at = bytes.find("Wide Gamut Display");
    ASSERT_NE(at, std::string::npos);
    const Bytes8 cut(tiff.begin(), tiff.begin() + at);
    const PhotoMeta part = PhotoMetaFromBytes(cut.data(), cut.size(), kPhotoMetaTiff);
    EXPECT_TRUE(part.profile.empty()) << little;
  }
  // A count that claims more than the bound is not even read.
  Bytes8 tiff = BuildTiff(true, {TiffIfd{{Raw(34675, 7, Str(small))}}});
  // The directory starts at 8 with a 2-byte entry count; the entry's tag and type take 4 bytes
  // more, so its count starts at byte 14. Setting the three low bytes of this little-endian count
  // claims at least 16,777,215 bytes, above the 4 MiB bound.
  tiff[8 + 2 + 4] = 0xFF, tiff[8 + 2 + 5] = 0xFF, tiff[8 + 2 + 6] = 0xFF;
  EXPECT_TRUE(PhotoMetaFromBytes(tiff.data(), tiff.size(), kPhotoMetaTiff).profile.empty());
}

TEST_F(PhotoMetaRead, PngChunksCompressedOrNotAndDamagedOnes) {
  // An iTXt body: the 17-character keyword and its NUL, compression flag 1, method 0, then an
  // empty language and an empty translated keyword, each ended by a NUL. The length of 22 is given
  // because the literal contains NULs.
  Bytes8 compressedText = Of(std::string("XML:com.adobe.xmp\0\1\0\0\0", 22));
  {
    const Bytes8 iccp = IccpData(Of(xmp));  // the same zlib stream, after a 10-byte name
    compressedText.insert(compressedText.end(), iccp.begin() + 10, iccp.end());
  }
  const Bytes8 plainText = Of(std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp);
  for (const Bytes8& text : {plainText, compressedText}) {
    const Bytes8 png = PngWith(Png(), {PngChunkOf("iCCP", IccpData(profile)), PngChunkOf("iTXt", text)});
    const PhotoMeta meta = PhotoMetaFromBytes(png.data(), png.size(), kPhotoMetaPng);
    EXPECT_TRUE(meta.profile == profile);
    EXPECT_EQ(Str(meta.xmp), xmp);
  }
  Bytes8 badCrc = PngChunkOf("iCCP", IccpData(small));
  // A chunk ends with its CRC, so this flips one bit of the checksum and leaves the data intact.
  badCrc.back() ^= 1;
  Bytes8 cutStream = IccpData(small);
  // The last 4 bytes of a zlib stream are its Adler-32 checksum, so 6 bytes take some of the
  // compressed data as well. The chunk is built afterwards, which keeps its length and CRC right.
  cutStream.resize(cutStream.size() - 6);
  Bytes8 bomb = Of(std::string("Wide RGB\0\0", 10));
  {
    // Zeros compress to a small chunk, yet inflate to one byte more than the bound. The bound must
    // therefore be applied to the output, not to the chunk's length.
    const Bytes8 zeros(kPhotoProfileMax + 1, 0);
    const Bytes8 stream = IccpData(zeros);
    bomb.insert(bomb.end(), stream.begin() + 10, stream.end());
  }
  Bytes8 method1 = IccpData(small);
  // Byte 9 follows the 8-character name and its NUL: the compression method, for which PNG defines
  // only 0.
  method1[9] = 1;
  struct Case {
    const char* what;
    Bytes8 chunk;
  } cases[] = {
      {"a wrong CRC", badCrc},
      {"a cut zlib stream", PngChunkOf("iCCP", cutStream)},
      {"a stream that inflates past the bound", PngChunkOf("iCCP", bomb)},
      {"an unknown compression method", PngChunkOf("iCCP", method1)},
      {"no name end", PngChunkOf("iCCP", Of("Wide RGB"))},
  };
  for (const Case& c : cases) {
    // The packet follows the damaged chunk, so the reader must step over that chunk instead of
    // giving up on the file.
    const Bytes8 png = PngWith(Png(), {c.chunk, PngChunkOf("iTXt", plainText)});
    const PhotoMeta meta = PhotoMetaFromBytes(png.data(), png.size(), kPhotoMetaPng);
    EXPECT_TRUE(meta.profile.empty()) << c.what;
    EXPECT_EQ(Str(meta.xmp), xmp) << c.what;
  }
}

// A saved file of each kind gets the two where the writer put none, and
// reads them back exactly; a second rewrite adds nothing.
TEST(PhotoMetaWrite, EachKindGetsBothBackExactly) {
  TestFolder folder;
  const Bytes8 profile = BuildIccProfile("Wide Gamut Display", 150000);
  const std::string xmp = BuildXmpPacket(4, "Harbour at dusk");
  struct Case {
    const char* name;
    PhotoMetaKind kind;
    Bytes8 bytes;
  } cases[] = {
      {"a.jpg", kPhotoMetaJpeg, BuildJpeg(BuildTiff(true, {TiffIfd{{Text(0x010F, "Cam")}}}), {Jfif()})},
      {"b.tif", kPhotoMetaTiff, BuildTiff(true, {TiffIfd{{Text(0x010F, "Cam"), Num(0x0100, 3, {4})}}})},
      {"c.tif", kPhotoMetaTiff, BuildTiff(false, {TiffIfd{{Text(0x010F, "Cam"), Num(0x0100, 3, {4})}}})},
      {"d.png", kPhotoMetaPng, Png()},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File(c.name);
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    ASSERT_EQ(PhotoMetaInsertIntoFile(path.c_str(), c.kind, profile.data(), static_cast<int32_t>(profile.size()),
                                      reinterpret_cast<const uint8_t*>(xmp.data()), static_cast<int32_t>(xmp.size())),
              1)
        << c.name;
    // These bytes are the reference for the second insert, which must report success again and
    // leave the file identical rather than add a second copy.
    const Bytes8 once = ReadFileBytes(path);
    const PhotoMeta meta = PhotoMetaFromFile(path.c_str(), c.kind);
    EXPECT_TRUE(meta.profile == profile) << c.name;
    EXPECT_EQ(Str(meta.xmp), xmp) << c.name;
    ASSERT_EQ(PhotoMetaInsertIntoFile(path.c_str(), c.kind, profile.data(), static_cast<int32_t>(profile.size()),
                                      reinterpret_cast<const uint8_t*>(xmp.data()), static_cast<int32_t>(xmp.size())),
              1);
    EXPECT_TRUE(ReadFileBytes(path) == once) << c.name;
  }
  // The JPEG's segments: three of at most 65,519 bytes, numbered 1..3 of 3,
  // after the Exif and JFIF segments.
  const Bytes8 jpeg = ReadFileBytes(folder.File("a.jpg"));
  const std::vector<IccSegmentInfo> segments = IccSegmentsOf(jpeg);
  // 150,000 bytes split as 65,519 + 65,519 + 18,962.
  ASSERT_EQ(segments.size(), 3u);
  size_t total = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].sequence, static_cast<int>(i + 1));
    EXPECT_EQ(segments[i].count, 3);
    EXPECT_LE(segments[i].bytes, kJpegProfileChunk);
    total += segments[i].bytes;
  }
  EXPECT_EQ(total, profile.size());
  EXPECT_EQ(segments[0].bytes, kJpegProfileChunk);
  // find gives npos, the largest value, for a missing name, so a lost Exif or JFIF segment fails
  // here too. The segment count above already proves that ICC_PROFILE is present.
  EXPECT_LT(Str(jpeg).find("Exif"), Str(jpeg).find("ICC_PROFILE"));
  EXPECT_LT(Str(jpeg).find("JFIF"), Str(jpeg).find("ICC_PROFILE"));
}

TEST(PhotoMetaWrite, NothingToAddLeavesTheFileAndAnUnreadableOneFails) {
  TestFolder folder;
  const std::string path = folder.File("a.png");
  ASSERT_TRUE(WriteFileBytes(path, Png()));
  // With neither a profile nor a packet there is nothing to do, which counts as success: 1. The
  // cases below return 0, for bytes without a PNG signature and for a file that does not exist.
  EXPECT_EQ(PhotoMetaInsertIntoFile(path.c_str(), kPhotoMetaPng, nullptr, 0, nullptr, 0), 1);
  EXPECT_TRUE(ReadFileBytes(path) == Png());
  const Bytes8 small = BuildIccProfile("Small RGB");
  const std::string broken = folder.File("b.png");
  ASSERT_TRUE(WriteFileBytes(broken, {1, 2, 3}));
  EXPECT_EQ(PhotoMetaInsertIntoFile(broken.c_str(), kPhotoMetaPng, small.data(), static_cast<int32_t>(small.size()),
                                    nullptr, 0),
            0);
  // A failed insert must leave the file as it was, not truncated or half written.
  EXPECT_TRUE(ReadFileBytes(broken) == Bytes8({1, 2, 3}));
  EXPECT_EQ(PhotoMetaInsertIntoFile(folder.File("none.jpg").c_str(), kPhotoMetaJpeg, small.data(),
                                    static_cast<int32_t>(small.size()), nullptr, 0),
            0);
}

TEST(PhotoMetaWrite, KindsByExtension) {
  struct Case {
    const char* path;
    PhotoMetaKind kind;
  } cases[] = {{"a.jpg", kPhotoMetaJpeg}, {"b.JPEG", kPhotoMetaJpeg}, {"c.tif", kPhotoMetaTiff},
               {"d.TIFF", kPhotoMetaTiff}, {"e.png", kPhotoMetaPng},  {"f.bmp", kPhotoMetaNone},
               {"g.zka", kPhotoMetaNone},  {"h.orf", kPhotoMetaNone}, {nullptr, kPhotoMetaNone}};
  // Extensions match in either case, and a null path gives kPhotoMetaNone. The message needs its
  // own null check, because streaming a null char pointer is undefined.
  for (const Case& c : cases) EXPECT_EQ(PhotoMetaKindOfPath(c.path), c.kind) << (c.path ? c.path : "null");
}

}  // namespace
