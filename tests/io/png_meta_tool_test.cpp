// exiftool, an outside reader, checks what a PNG file's texts, colour-space
// chunks and Exif data become in the program. The photo is made as real
// files are: a camera-like JPEG given Exif data by exiftool and converted
// by ImageMagick, which writes its eXIf chunk after the image data with its
// own texts, gAMA, cHRM and pHYs; tEXt, zTXt and iTXt chunks (one with a
// language tag), an sRGB chunk and the raw profile text of an IPTC record
// are added as other programs write them. Opened and saved as PNG, the file
// keeps every entry a person or program wrote; saved as JPEG or TIFF, it
// keeps the Exif entries. The same holds when its Exif data come as a raw profile
// text instead of an eXIf chunk: they are then written as an eXIf chunk,
// and the raw profile text is not written again.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "io/plugin/plugin.h"
#include "tests/io/exif_builder.h"
#include "tests/io/host_fixture.h"
#include "tests/io/outside_tools.h"
#include "tests/io/photo_meta_builder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// exiftool's lines ("[group] Name : value") of a file.
std::set<std::string> Lines(const std::string& path) {
  std::set<std::string> lines;
  std::istringstream in(Output("exiftool -a -G1 -s " + Quoted(path) + " 2>&1"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '[') lines.insert(line);
  return lines;
}

std::string Group(const std::string& line) { return line.substr(0, line.find(']') + 1); }
std::string Name(const std::string& line) {
  const size_t from = line.find_first_not_of(' ', line.find(']') + 1);
  return line.substr(from, line.find(' ', from) - from);
}

// The lines of the groups that hold what a person or program wrote into
// the file, without those that describe the file's own coding of the
// pixels (its header, palette and background colour) or the time of its
// last change.
std::set<std::string> Written(const std::set<std::string>& lines, const std::set<std::string>& groups) {
  static const std::set<std::string> kCoding = {"ImageWidth", "ImageHeight", "BitDepth",        "ColorType",
                                                "Compression", "Filter",     "Interlace",       "Palette",
                                                "BackgroundColor", "ModifyDate"};
  std::set<std::string> out;
  for (const std::string& line : lines)
    if (groups.count(Group(line)) && !(Group(line) == "[PNG]" && kCoding.count(Name(line)))) out.insert(line);
  return out;
}

std::string Missing(const std::set<std::string>& want, const std::set<std::string>& got) {
  std::string missing;
  for (const std::string& line : want)
    if (!got.count(line)) missing += "  " + line + "\n";
  return missing;
}

// A PNG file's chunks, each whole (length, type, data, CRC).
std::vector<Bytes8> ChunksOf(const Bytes8& png) {
  std::vector<Bytes8> chunks;
  for (size_t p = 8; p + 12 <= png.size();) {
    const size_t length = static_cast<size_t>(png[p]) << 24 | png[p + 1] << 16 | png[p + 2] << 8 | png[p + 3];
    if (p + 12 + length > png.size()) break;
    chunks.emplace_back(png.begin() + p, png.begin() + p + 12 + length);
    p += 12 + length;
  }
  return chunks;
}
std::string TypeOf(const Bytes8& chunk) { return std::string(chunk.begin() + 4, chunk.begin() + 8); }
Bytes8 DataOf(const Bytes8& chunk) { return Bytes8(chunk.begin() + 8, chunk.end() - 4); }
Bytes8 Joined(const std::vector<Bytes8>& chunks) {
  Bytes8 png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const Bytes8& chunk : chunks) png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}

Bytes8 Of(const std::string& text) { return Bytes8(text.begin(), text.end()); }
Bytes8 Deflated(const Bytes8& bytes) {
  uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
  Bytes8 out(bound);
  compress2(out.data(), &bound, bytes.data(), static_cast<uLong>(bytes.size()), 9);
  out.resize(bound);
  return out;
}
// A text chunk: tEXt as it is, zTXt deflated, iTXt with a language tag and
// a translated keyword.
Bytes8 TextChunk(const std::string& type, const std::string& keyword, const std::string& text,
                 const std::string& language = "", const std::string& translated = "") {
  Bytes8 data = Of(keyword);
  data.push_back(0);
  if (type == "zTXt") {
    data.push_back(0);
    const Bytes8 stream = Deflated(Of(text));
    data.insert(data.end(), stream.begin(), stream.end());
  } else if (type == "iTXt") {
    data.push_back(0);
    data.push_back(0);
    const Bytes8 rest = Of(language + std::string(1, '\0') + translated + std::string(1, '\0') + text);
    data.insert(data.end(), rest.begin(), rest.end());
  } else {
    const Bytes8 rest = Of(text);
    data.insert(data.end(), rest.begin(), rest.end());
  }
  return PngChunkOf(type, data);
}
// A raw profile text as ImageMagick writes one: the profile's name, its
// length and its bytes in hexadecimal, 72 digits a line.
std::string RawProfile(const std::string& name, const Bytes8& bytes) {
  char head[64];
  std::snprintf(head, sizeof(head), "\n%s\n%8zu", name.c_str(), bytes.size());
  std::string text = head;
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 36 == 0) text += '\n';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text + "\n";
}
// IPTC datasets of the application record.
Bytes8 Iptc() {
  Bytes8 out;
  auto put = [&out](uint8_t tag, const std::string& value) {
    out.insert(out.end(), {0x1C, 2, tag, static_cast<uint8_t>(value.size() >> 8), static_cast<uint8_t>(value.size())});
    out.insert(out.end(), value.begin(), value.end());
  };
  put(0, std::string("\0\x04", 2));
  put(25, "harbour");
  put(25, "dusk");
  put(80, "Aiko Tanaka");
  put(120, "Fishing boats at rest");
  return out;
}

class PngMetaTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveExifTool() && OutsideToolsExpected()) GTEST_FAIL() << "exiftool is not installed";
    if (!HaveMagick() && OutsideToolsExpected()) GTEST_FAIL() << "ImageMagick is not installed";
    if (!HaveExifTool()) GTEST_SKIP() << "exiftool is not installed";
    if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
  }
  // ImageMagick's PNG file of a camera's JPEG, with the added chunks, its
  // eXIf chunk right after the image data or (rawExif) made into a raw
  // profile text "Raw profile type exif" as older programs write it.
  std::string Photo(bool rawExif) {
    const std::string jpeg = host.File("camera.jpg"), made = host.File("made.png");
    const std::string commands =
        "convert -size 64x48 gradient:orange-navy -depth 8 " + Quoted(jpeg) +
        " && exiftool -q -q -overwrite_original -Make=Canon '-Model=Canon EOS R5' '-Artist=Aiko Tanaka' "
        "'-Copyright=(c) 2024 Aiko Tanaka' -ExposureTime=1/125 -FNumber=5.6 -ISO=200 "
        "'-DateTimeOriginal=2024:05:06 07:08:09' '-LensModel=RF24-105mm F4 L IS USM' " +
        Quoted(jpeg) + " && convert " + Quoted(jpeg) + " -density 300 -units PixelsPerInch " + Quoted(made);
    EXPECT_EQ(std::system(commands.c_str()), 0) << commands;
    std::vector<Bytes8> chunks = ChunksOf(ReadFileBytes(made));
    std::vector<Bytes8> out;
    Bytes8 exif;
    for (const Bytes8& chunk : chunks)
      if (TypeOf(chunk) == "eXIf")
        exif = chunk;
      else
        out.push_back(chunk);
    EXPECT_FALSE(exif.empty()) << "ImageMagick wrote no eXIf chunk";
    EXPECT_FALSE(out.empty());
    const std::vector<Bytes8> added = {
        PngChunkOf("sRGB", {0}),
        TextChunk("tEXt", "Title", "Harbour at dusk"),
        TextChunk("tEXt", "Author", "Aiko Tanaka"),
        TextChunk("tEXt", "Comment", "Shot from the pier"),
        TextChunk("zTXt", "Description", "Fishing boats at rest in the evening"),
        TextChunk("iTXt", "Title", "\xE5\xA4\x95\xE6\x9A\xAE\xE3\x82\x8C\xE3\x81\xAE\xE6\xB8\xAF", "ja",
                  "\xE9\xA1\x8C\xE5\x90\x8D"),
        TextChunk("zTXt", "Raw profile type iptc", RawProfile("iptc", Iptc()))};
    out.insert(out.begin() + 1, added.begin(), added.end());
    // The Exif data right after the last IDAT, as ImageMagick puts them.
    size_t last = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (TypeOf(out[i]) == "IDAT") last = i;
    Bytes8 tiff = DataOf(exif);
    Bytes8 withHead = Of(std::string("Exif\0\0", 6));
    withHead.insert(withHead.end(), tiff.begin(), tiff.end());
    out.insert(out.begin() + last + 1,
               rawExif ? TextChunk("zTXt", "Raw profile type exif", RawProfile("exif", withHead)) : exif);
    const std::string path = host.File(rawExif ? "raw-exif.png" : "photo.png");
    EXPECT_TRUE(WriteFileBytes(path, Joined(out)));
    return path;
  }
  std::string SavedAs(const std::string& source, const std::string& name) {
    const std::string path = host.File(name);
    const int result = SaveOpenedAs(source, path);
    EXPECT_NE(result, -1) << source << " does not open";
    EXPECT_EQ(result, 1) << name;
    return result == -1 ? "" : path;
  }

  HostFolder host;
};

TEST_F(PngMetaTool, APngSavedAgainKeepsItsTextsColourChunksAndExifAndAJpegOrTiffItsExif) {
  const std::set<std::string> kGroups = {"[PNG]", "[PNG-pHYs]", "[IPTC]", "[IFD0]", "[ExifIFD]"};
  const std::set<std::string> kExif = {"[IFD0]", "[ExifIFD]"};
  for (bool rawExif : {false, true}) {
    SCOPED_TRACE(rawExif ? "Exif data in a raw profile text" : "an eXIf chunk after the image data");
    const std::string source = Photo(rawExif);
    const std::set<std::string> before = Lines(source);
    const std::set<std::string> wanted = Written(before, kGroups);
    // The photo holds what it should, as exiftool reads it.
    for (const char* line :
         {"[PNG]           Title-ja                        : \xE5\xA4\x95\xE6\x9A\xAE\xE3\x82\x8C\xE3\x81\xAE\xE6\xB8\xAF",
          "[PNG]           Description                     : Fishing boats at rest in the evening",
          "[PNG]           SRGBRendering                   : Perceptual", "[PNG]           Gamma                           : 2.2",
          "[IPTC]          Keywords                        : harbour, dusk",
          "[IFD0]          Model                           : Canon EOS R5",
          "[ExifIFD]       LensModel                       : RF24-105mm F4 L IS USM"})
      ASSERT_TRUE(before.count(line)) << line << "\n" << Output("exiftool -a -G1 -s " + Quoted(source));

    const std::string png = SavedAs(source, rawExif ? "raw-again.png" : "again.png");
    ASSERT_FALSE(png.empty());
    const std::set<std::string> after = Lines(png);
    EXPECT_EQ(Missing(wanted, after), "") << Output("exiftool -a -G1 -s " + Quoted(png));
    std::printf("png_meta_entries_before=%zu\npng_meta_entries_after=%zu\n", wanted.size(),
                Written(after, kGroups).size());
    // One Exif structure: the eXIf chunk, no raw profile text beside it.
    int exifChunks = 0, rawTexts = 0;
    for (const Bytes8& chunk : ChunksOf(ReadFileBytes(png))) {
      exifChunks += TypeOf(chunk) == "eXIf";
      const Bytes8 data = DataOf(chunk);
      rawTexts += std::string(data.begin(), data.end()).rfind("Raw profile type exif", 0) == 0;
    }
    // exiftool's validation finds nothing wrong: every chunk in its place.
    const std::string report = Output("exiftool -validate -warning -a " + Quoted(png) + " 2>&1");
    EXPECT_NE(report.find(": OK"), std::string::npos) << report;
    EXPECT_EQ(exifChunks, 1);
    EXPECT_EQ(rawTexts, 0);

    const std::set<std::string> exifWanted = Written(before, kExif);
    EXPECT_GT(exifWanted.size(), 8u);
    for (const char* ext : {".jpg", ".tif"}) {
      const std::string saved = SavedAs(source, std::string(rawExif ? "raw-again" : "again") + ext);
      ASSERT_FALSE(saved.empty());
      // A TIFF file's IFD0 describes its own RGB strips, to which the JPEG
      // coding's YCbCrPositioning does not apply.
      std::set<std::string> want = exifWanted;
      for (auto it = want.begin(); it != want.end();)
        it = std::string(ext) == ".tif" && Name(*it) == "YCbCrPositioning" ? want.erase(it) : std::next(it);
      EXPECT_EQ(Missing(want, Lines(saved)), "") << ext << "\n" << Output("exiftool -a -G1 -s " + Quoted(saved));
    }
  }
}

}  // namespace
