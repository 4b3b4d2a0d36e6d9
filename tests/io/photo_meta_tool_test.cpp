// exiftool, an outside reader, checks what the program keeps of a photo's
// colour profile and XMP packet: JPEG, TIFF and PNG sources that exiftool
// gave a profile and a packet are opened through the reader plug-ins and
// saved as each of the three formats, and exiftool reads the same profile
// description, the same XMP entries and the same profile bytes from every
// saved file; a photo with Exif data, a profile and a packet keeps every
// metadata entry through a JPEG save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// exiftool's lines ("[group] Name : value") for the tags asked for.
std::set<std::string> Lines(const std::string& path, const std::string& tags) {
  std::set<std::string> lines;
  std::istringstream in(Output("exiftool -a -G1 -s " + tags + " " + Quoted(path) + " 2>&1"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '[') lines.insert(line);
  return lines;
}

std::string Missing(const std::set<std::string>& want, const std::set<std::string>& got) {
  std::string missing;
  for (const std::string& line : want)
    if (!got.count(line)) missing += "  " + line + "\n";
  return missing;
}

// The group and name of each line, without the value.
std::set<std::string> Names(const std::set<std::string>& lines) {
  std::set<std::string> names;
  for (const std::string& line : lines) names.insert(line.substr(0, line.find(" : ")));
  return names;
}

// The warnings of a validation report about profiles, packets and the
// places that hold them.
std::string Concerning(const std::string& report) {
  std::string found;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("Warning") == std::string::npos) continue;
    for (const char* word : {"ICC", "XMP", "APP1", "APP2", "iCCP", "iTXt", "0x8773", "0x02bc", "profile", "Profile"})
      if (line.find(word) != std::string::npos) {
        found += line + "\n";
        break;
      }
  }
  return found;
}

class PhotoMetaTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveExifTool()) GTEST_SKIP() << "exiftool is not installed";
    if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
    profilePath = host.File("wide.icc");
    xmpPath = host.File("packet.xmp");
    ASSERT_TRUE(WriteFileBytes(profilePath, profile));
    ASSERT_TRUE(WriteAll(xmpPath, BuildXmpPacket(4, "Harbour at dusk")));
  }
  // A 64 x 48 picture of the extension that exiftool gave the profile, the
  // packet and the extra tags.
  std::string Source(const std::string& ext, const std::string& extra = "") {
    const std::string path = host.File("source." + ext);
    EXPECT_EQ(std::system(("convert -size 64x48 gradient:orange-navy " + Quoted(path)).c_str()), 0);
    const std::string command = "exiftool -q -q -overwrite_original '-ICC_Profile<=" + profilePath + "' '-XMP<=" +
                                xmpPath + "' " + extra + " " + Quoted(path);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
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
  const std::vector<uint8_t> profile = BuildIccProfile("Wide Gamut Display", 150000);
  std::string profilePath, xmpPath;
};

// A profile split over three JPEG segments, and one small enough to fit in
// a JPEG's Exif segment beside the packet when a TIFF file's IFD0 held both:
// each saved file holds one profile and one packet.
TEST_F(PhotoMetaTool, EverySourceSavedAsEveryFormatKeepsProfileAndPacket) {
  for (size_t size : {150000, 3000}) {
    const std::vector<uint8_t> wanted = BuildIccProfile("Wide Gamut Display", size);
    const std::string bytes(wanted.begin(), wanted.end());
    ASSERT_TRUE(WriteFileBytes(profilePath, wanted));
    for (const char* from : {"jpg", "tif", "png"}) {
      const std::string source = Source(from);
      const std::set<std::string> xmpWant = Lines(source, "-XMP:all");
      ASSERT_GE(xmpWant.size(), 6u) << Output("exiftool -a -G1 -s " + Quoted(source));
      ASSERT_EQ(Output("exiftool -b -ICC_Profile " + Quoted(source)), bytes) << from;
      for (const char* to : {"jpg", "tif", "png"}) {
        const std::string name = std::string("from-") + from + "-" + std::to_string(size) + "." + to;
        SCOPED_TRACE(name);
        const std::string saved = SavedAs(source, name);
        ASSERT_FALSE(saved.empty());
        const std::string all = Output("exiftool -a -G1 -s " + Quoted(saved));
        EXPECT_EQ(Output("exiftool -a -s3 -ProfileDescription " + Quoted(saved)), "Wide Gamut Display\n") << all;
        EXPECT_TRUE(Output("exiftool -b -ICC_Profile " + Quoted(saved)) == bytes);
        const std::set<std::string> xmpGot = Lines(saved, "-XMP:all");
        EXPECT_EQ(Missing(xmpWant, xmpGot), "");
        EXPECT_EQ(Missing(xmpGot, xmpWant), "");
        EXPECT_EQ(Output("exiftool -a -s3 -XMP:Rating " + Quoted(saved)), "4\n") << all;
        // exiftool's validation finds nothing wrong with what the profile
        // and the packet added.
        const std::string report = Output("exiftool -validate -warning -a " + Quoted(saved) + " 2>&1");
        EXPECT_EQ(Concerning(report), "") << report;
      }
    }
  }
}

TEST_F(PhotoMetaTool, APhotoWithExifProfileAndPacketKeepsEveryEntryThroughAJpegSave) {
  const std::string source =
      Source("jpg", "-Make=PENTAX -Model='PENTAX K-3' -ExposureTime=1/125 -FNumber=5.6 -ISO=200 "
                    "-DateTimeOriginal='2024:05:06 07:08:09' -LensModel='smc PENTAX-DA 18-55mm'");
  const std::set<std::string> before = Lines(source, "");
  const std::string saved = SavedAs(source, "again.jpg");
  ASSERT_FALSE(saved.empty());
  const std::set<std::string> after = Lines(saved, "");
  // Every entry comes back by its group and name (file names, sizes, dates
  // and the picture's own coding may take other values).
  EXPECT_EQ(Missing(Names(before), Names(after)), "") << Output("exiftool -a -G1 -s " + Quoted(saved));
  // The profile, the packet and the camera's entries come back with their values.
  std::set<std::string> kept;
  for (const std::string& line : before)
    if (line.rfind("[ICC", 0) == 0 || line.rfind("[XMP", 0) == 0 || line.find("PENTAX") != std::string::npos)
      kept.insert(line);
  EXPECT_GT(kept.size(), 30u);
  EXPECT_EQ(Missing(kept, after), "");
  std::printf("photo_meta_entries_before=%zu\nphoto_meta_entries_after=%zu\n", before.size(), after.size());
}

// A JPEG whose packet is UTF-16 (big-endian, the mark inside the xpacket
// head, as some writers store it), which exiftool reads: each saved file
// holds the packet in UTF-8 with every XMP entry exiftool read from the
// source, the title's non-ASCII characters included.
TEST_F(PhotoMetaTool, AUtf16PacketKeepsEveryEntryInEveryFormat) {
  const std::string plain = host.File("plain.jpg");
  ASSERT_EQ(std::system(("convert -size 64x48 gradient:orange-navy " + Quoted(plain)).c_str()), 0);
  const std::string packet = BuildXmpPacket(3, "\xE6\xB8\xAF at dusk \xE2\x80\x94 \xC3\xA9t\xC3\xA9");
  const std::vector<uint8_t> wide = WideText(packet, 2, true, false);
  const std::string source = host.File("wide.jpg");
  const std::vector<uint8_t> segment = XmpSegment(std::string(wide.begin(), wide.end()));
  ASSERT_TRUE(WriteFileBytes(source, JpegWith(ReadFileBytes(plain), {segment})));
  const std::set<std::string> want = Lines(source, "-XMP:all");
  const std::string title = ": \xE6\xB8\xAF at dusk \xE2\x80\x94 \xC3\xA9t\xC3\xA9";
  size_t titles = 0;
  for (const std::string& line : want)
    if (line.rfind("[XMP-dc]", 0) == 0 && line.find(" Title ") != std::string::npos &&
        line.compare(line.size() - std::min(line.size(), title.size()), title.size(), title) == 0)
      ++titles;
  ASSERT_EQ(titles, 1u) << "exiftool reads no UTF-16 packet from the source";
  for (const char* ext : {"jpg", "tif", "png"}) {
    const std::string saved = SavedAs(source, std::string("saved.") + ext);
    EXPECT_EQ(Missing(want, Lines(saved, "-XMP:all")), "") << ext;
    EXPECT_EQ(Concerning(Output("exiftool -validate -warning -a " + Quoted(saved) + " 2>&1")), "") << ext;
  }
}

}  // namespace
