// A PNG file's texts, colour-space chunks and Exif data: which chunks the
// reader keeps (and which damaged or misplaced ones it leaves out), where
// it finds the Exif structure (an eXIf chunk before or after the image
// data, or a raw profile text), and what a saved file gets back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "io/exif/photo_meta_png.h"
#include "tests/io/exif_builder.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/rig/test_folder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

Bytes8 Of(const std::string& text) { return Bytes8(text.begin(), text.end()); }
Bytes8 Deflated(const std::string& text) {
  uLongf bound = compressBound(static_cast<uLong>(text.size()));
  Bytes8 out(bound);
  compress2(out.data(), &bound, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
  out.resize(bound);
  return out;
}
Bytes8 Cat(std::initializer_list<Bytes8> parts) {
  Bytes8 out;
  for (const Bytes8& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
Bytes8 PngText(const std::string& keyword, const std::string& text) { return PngChunkOf("tEXt", Of(keyword + '\0' + text)); }
Bytes8 Compressed(const std::string& keyword, const std::string& text) {
  return PngChunkOf("zTXt", Cat({Of(keyword + '\0' + '\0'), Deflated(text)}));
}
Bytes8 International(const std::string& keyword, const std::string& language, const std::string& text) {
  return PngChunkOf("iTXt", Of(keyword + '\0' + '\0' + '\0' + language + '\0' + '\0' + text));
}
// The characters of an ASCII entry ("" for none).
std::string Ascii(const c_IfdEntry* entry) {
  std::string text;
  if (entry)
    for (int32_t v : entry->values) {
      if (v == 0) break;
      text += static_cast<char>(v);
    }
  return text;
}
Bytes8 BadCrc(Bytes8 chunk) {
  chunk.back() ^= 0x5A;
  return chunk;
}

const Bytes8 kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const Bytes8 kIhdr = PngChunkOf("IHDR", {0, 0, 0, 4, 0, 0, 0, 3, 8, 2, 0, 0, 0});
const Bytes8 kIdat = PngChunkOf("IDAT", {1, 2, 3});
const Bytes8 kIend = PngChunkOf("IEND", {});

// A small Exif structure of the byte order with a camera make, the time
// taken and the picture's size.
Bytes8 Tiff(bool little, const std::string& make) {
  return BuildTiff(little, {TiffIfd{{Text(0x010F, make), Pointer(0x8769, 1)}, -1},
                            TiffIfd{{Text(0x9003, "2024:05:06 07:08:09"), Num(0xA002, 3, {64}), Num(0xA003, 3, {48})}, -1}});
}
std::string HexProfile(const std::string& name, const Bytes8& bytes, size_t declared) {
  char head[64];
  std::snprintf(head, sizeof(head), "\n%s\n%8zu", name.c_str(), declared);
  std::string text = head;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 36 == 0) text += '\n';
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
    text += digits;
  }
  return text + "\n";
}

// Every chunk in turn, and whether the reader keeps it: the file is all of
// them in this order, and what is kept comes out in the same order.
TEST(PhotoPngChunks, TextsAndColourChunksAreKeptAndTheRestLeftOut) {
  const Bytes8 tiff = Tiff(true, "Canon");
  struct Case {
    const char* what;
    Bytes8 chunk;
    bool kept;
  } cases[] = {
      {"the gamma", PngChunkOf("gAMA", {0, 0, 0xB1, 0x8F}), true},
      {"the chromaticities", PngChunkOf("cHRM", Bytes8(32, 1)), true},
      {"sRGB", PngChunkOf("sRGB", {1}), true},
      {"a second sRGB", PngChunkOf("sRGB", {0}), false},
      {"a second gamma", PngChunkOf("gAMA", {0, 0, 0, 1}), false},
      {"the resolution, which the writer makes", PngChunkOf("pHYs", Bytes8(9, 0)), false},
      {"the background, in the pixels' coding", PngChunkOf("bKGD", {0, 1}), false},
      {"the time of the last change", PngChunkOf("tIME", Bytes8(7, 1)), false},
      {"a title", PngText("Title", "Harbour at dusk"), true},
      {"a compressed description", Compressed("Description", "Boats at rest"), true},
      {"a title with a language tag", International("Title", "ja", "\xE6\xB8\xAF"), true},
      {"the XMP packet, kept apart", International("XML:com.adobe.xmp", "", "<x:xmpmeta></x:xmpmeta>"), false},
      {"a raw IPTC profile", Compressed("Raw profile type iptc", HexProfile("iptc", {0x1C, 2, 0, 0, 2, 0, 4}, 7)), true},
      {"a raw Exif profile, which the Exif block carries", Compressed("Raw profile type exif", HexProfile("exif", tiff, tiff.size())),
       false},
      {"a raw APP1 profile in capitals", PngText("Raw Profile Type APP1", HexProfile("APP1", tiff, tiff.size())), false},
      {"a text whose CRC is wrong", BadCrc(PngText("Author", "Aiko")), false},
      {"a text without a keyword", PngText("", "nameless"), false},
      {"a keyword longer than 79 bytes", PngText(std::string(80, 'k'), "long"), false},
      {"a compressed text of another method", PngChunkOf("zTXt", Cat({Of(std::string("Note\0\1", 6)), Deflated("x")})), false},
      {"a compressed text whose stream is cut", [] {
         Bytes8 data = Cat({Of(std::string("Note\0\0", 6)), Deflated("a text long enough to be cut short")});
         data.resize(data.size() - 6);
         return PngChunkOf("zTXt", data);
       }(), false},
      {"an international text without its fields", PngChunkOf("iTXt", Of(std::string("Note\0\0\0ja", 10))), false},
      {"an international text of a bad flag", PngChunkOf("iTXt", Of(std::string("Note\0\2\0\0\0x", 11))), false},
      {"the Exif chunk, which the Exif block carries", PngChunkOf("eXIf", tiff), false},
      {"the image data", kIdat, false},
      {"a text after the image data", PngText("Disclaimer", "Free to use"), true},
  };
  Bytes8 file = Cat({kSignature, kIhdr});
  Bytes8 want;
  for (const Case& c : cases) {
    file.insert(file.end(), c.chunk.begin(), c.chunk.end());
    if (c.kept) want.insert(want.end(), c.chunk.begin(), c.chunk.end());
  }
  // A chunk that claims more bytes than the file has ends the walk: what
  // it and the chunks after it hold is not taken.
  Bytes8 cut = PngText("Software", "cut short");
  cut[3] += 40;
  const Bytes8 whole = Cat({file, kIend});
  const Bytes8 damaged = Cat({file, cut, PngText("Source", "after the cut"), kIend});
  const Bytes8 got = PhotoPngChunksFromBytes(whole.data(), whole.size());
  EXPECT_TRUE(got == want) << got.size() << " bytes kept, " << want.size() << " wanted";
  EXPECT_TRUE(PhotoPngChunksFromBytes(damaged.data(), damaged.size()) == want);
  // Only a PNG file has chunks.
  const Bytes8 notPng = Cat({Of("GIF89a.."), kIhdr, PngText("Title", "x"), kIend});
  EXPECT_TRUE(PhotoPngChunksFromBytes(notPng.data(), notPng.size()).empty());
  EXPECT_TRUE(PhotoPngChunksFromBytes(nullptr, 0).empty());
}

// The Exif structure: the first usable eXIf chunk wherever it lies, else a
// raw profile text; a leading "Exif\0\0" is passed over.
TEST(PhotoPngChunks, TheExifStructureComesFromAnExifChunkOrARawProfileText) {
  const Bytes8 little = Tiff(true, "Canon"), big = Tiff(false, "Nikon");
  const Bytes8 withHead = Cat({Of(std::string("Exif\0\0", 6)), big});
  const Bytes8 rawText = Compressed("Raw profile type exif", HexProfile("exif", withHead, withHead.size()));
  struct Case {
    const char* what;
    std::vector<Bytes8> before, after;  // the chunks before and after IDAT
    Bytes8 want;
  } cases[] = {
      {"an eXIf chunk before the image data", {PngChunkOf("eXIf", little)}, {}, little},
      {"an eXIf chunk after the image data", {}, {PngChunkOf("eXIf", little)}, little},
      {"an eXIf chunk with the JPEG segment's head", {PngChunkOf("eXIf", withHead)}, {}, big},
      {"a raw profile text in capitals of a tEXt chunk",
       {PngText("Raw profile type APP1", HexProfile("APP1", withHead, withHead.size()))}, {}, big},
      {"a raw profile text in a zTXt chunk", {rawText}, {}, big},
      {"the eXIf chunk first, whatever text there is", {rawText}, {PngChunkOf("eXIf", little)}, little},
      {"a damaged eXIf chunk and the raw profile text", {BadCrc(PngChunkOf("eXIf", little))}, {rawText}, big},
      {"an eXIf chunk that is no TIFF structure, and the text", {PngChunkOf("eXIf", Of("XXXXXXXXXX"))}, {rawText}, big},
      {"a raw profile text with fewer digits than its length",
       {PngText("Raw profile type exif", HexProfile("exif", little, little.size() + 1))}, {}, {}},
      {"a raw profile text with other characters among its digits",
       {PngText("Raw profile type exif", HexProfile("exif", little, little.size()) + "zz")}, {}, little},
      {"a raw profile text whose digits are broken",
       {PngText("Raw profile type exif", "\nexif\n      12\n49492a00zz00000000000000\n")}, {}, {}},
      {"a raw profile text of a huge length", {PngText("Raw profile type exif", "\nexif\n 99999999999999\n4949")}, {}, {}},
      {"a raw profile text without a length", {PngText("Raw profile type exif", "\nexif\n")}, {}, {}},
      {"no Exif data at all", {PngText("Title", "x")}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes8 file = Cat({kSignature, kIhdr});
    for (const Bytes8& chunk : c.before) file.insert(file.end(), chunk.begin(), chunk.end());
    file.insert(file.end(), kIdat.begin(), kIdat.end());
    for (const Bytes8& chunk : c.after) file.insert(file.end(), chunk.begin(), chunk.end());
    file.insert(file.end(), kIend.begin(), kIend.end());
    const Bytes8 got = PhotoPngExifFromBytes(file.data(), file.size());
    EXPECT_EQ(Bytes(got), Bytes(c.want));
  }
}

// Opened as any Exif data are: the block of a PNG file gives the entries of
// its eXIf chunk, and the chunk's structure made from the block again
// reads back into the same entries.
TEST(PhotoPngChunks, APngFilesExifDataBecomeABlockAndAnExifChunkAgain) {
  TestFolder folder;
  const std::string path = folder.File("photo.png");
  const Bytes8 tiff = Tiff(false, "Nikon");
  ASSERT_TRUE(WriteFileBytes(path, Cat({kSignature, kIhdr, kIdat, PngChunkOf("eXIf", tiff), kIend})));
  int32_t size = 0;
  uint8_t* block = ExifReadFromFile(path.c_str(), &size);
  ASSERT_NE(block, nullptr);
  c_Exif exif;
  ASSERT_EQ(exif.FromBlob(block, static_cast<size_t>(size)), 0);
  EXPECT_EQ(Ascii(exif.ifd0.Find("Make")), "Nikon");
  Bytes8 data;
  ASSERT_EQ(ExifPngData(block, size, nullptr, 0, 4, 3, &data), 1);
  ExifBlobFree(block);
  c_Exif back;
  ASSERT_EQ(back.OpenBytes(data.data(), data.size()), kExifOk);
  EXPECT_EQ(Ascii(back.ifd0.Find("Make")), "Nikon");
  EXPECT_EQ(back.exif.FirstValue("PixelXDimension"), 4);
  EXPECT_EQ(back.exif.FirstValue("PixelYDimension"), 3);
  EXPECT_TRUE(back.exif.Find("DateTimeOriginal"));
  // A file without Exif data gives no block.
  ASSERT_TRUE(WriteFileBytes(path, Cat({kSignature, kIhdr, kIdat, kIend})));
  EXPECT_EQ(ExifReadFromFile(path.c_str(), &size), nullptr);
  EXPECT_EQ(size, 0);
}

// The kept chunks and the eXIf chunk go in right after IHDR, the rest of
// the saved file as the writer left it; a block whose chunks do not fit
// together is not written, and a file that is no PNG is not rewritten.
TEST(PhotoPngChunks, ASavedFileGetsTheChunksAfterItsHeader) {
  TestFolder folder;
  const std::string path = folder.File("saved.png");
  const Bytes8 saved = Cat({kSignature, kIhdr, kIdat, kIend});
  const Bytes8 chunks = Cat({PngChunkOf("gAMA", {0, 0, 0xB1, 0x8F}), PngText("Title", "Harbour")});
  const Bytes8 tiff = Tiff(true, "Canon");
  ASSERT_TRUE(WriteFileBytes(path, saved));
  ASSERT_EQ(PhotoPngInsertIntoFile(path.c_str(), chunks.data(), static_cast<int32_t>(chunks.size()), tiff.data(),
                                   static_cast<int32_t>(tiff.size())),
            1);
  EXPECT_EQ(Bytes(ReadFileBytes(path)), Bytes(Cat({kSignature, kIhdr, chunks, PngChunkOf("eXIf", tiff), kIdat, kIend})));

  ASSERT_TRUE(WriteFileBytes(path, saved));
  Bytes8 broken = chunks;
  broken[3] += 1;  // the gamma's length runs into the title
  ASSERT_EQ(PhotoPngInsertIntoFile(path.c_str(), broken.data(), static_cast<int32_t>(broken.size()), nullptr, 0), 1);
  EXPECT_EQ(Bytes(ReadFileBytes(path)), Bytes(saved));
  ASSERT_EQ(PhotoPngInsertIntoFile(path.c_str(), broken.data(), static_cast<int32_t>(broken.size()), tiff.data(),
                                   static_cast<int32_t>(tiff.size())),
            1);
  EXPECT_EQ(Bytes(ReadFileBytes(path)), Bytes(Cat({kSignature, kIhdr, PngChunkOf("eXIf", tiff), kIdat, kIend})));

  const std::string other = folder.File("saved.bmp");
  ASSERT_TRUE(WriteFileBytes(other, Of("BM not a PNG file")));
  EXPECT_EQ(PhotoPngInsertIntoFile(other.c_str(), chunks.data(), static_cast<int32_t>(chunks.size()), nullptr, 0), 0);
  EXPECT_EQ(Bytes(ReadFileBytes(other)), "BM not a PNG file");
  EXPECT_EQ(PhotoPngInsertIntoFile(folder.File("gone.png").c_str(), chunks.data(),
                                   static_cast<int32_t>(chunks.size()), nullptr, 0),
            0);
}

}  // namespace
