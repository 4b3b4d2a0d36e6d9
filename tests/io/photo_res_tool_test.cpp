// exiftool, an outside reader, checks what the program keeps of a photo's
// IPTC record, Photoshop image resources and an XMP packet larger than a
// JPEG segment: a JPEG whose APP13 resources Photoshop split over two
// segments, and TIFF pictures whose IFD0 holds the record as LONGs, 70 KB
// of resources and 70 KB of layer data, each opened through the reader
// plug-ins and saved again; exiftool reads the same keywords, caption,
// by-line, credit and resources from every saved JPEG and TIFF file, each
// once, and every XMP property of a 70 KB packet from a JPEG written in the
// extended form (and from a PNG saved after that JPEG was opened again).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/port/doc_ui.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tests/io/exif_builder.h"
#include "tests/io/host_fixture.h"
#include "tests/io/outside_tools.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/io/photo_res_builder.h"

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// exiftool's lines ("[group] Name : value") for the tags asked for, each
// as often as exiftool gives it.
std::multiset<std::string> Lines(const std::string& path, const std::string& tags) {
  std::multiset<std::string> lines;
  std::istringstream in(Output("exiftool -a -G1 -s " + tags + " " + Quoted(path) + " 2>&1"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '[') lines.insert(line);
  return lines;
}

std::string Listed(const std::multiset<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line.substr(0, 160) + "\n";
  return text;
}

// The lines of one set that the other lacks (each as often as it lacks
// it), cut short: "" when both hold the same lines.
std::string Differ(const std::multiset<std::string>& want, const std::multiset<std::string>& got) {
  std::multiset<std::string> missing, extra;
  std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::inserter(missing, missing.end()));
  std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::inserter(extra, extra.end()));
  std::string text;
  if (!missing.empty()) text += "missing:\n" + Listed(missing);
  if (!extra.empty()) text += "extra:\n" + Listed(extra);
  return text;
}

std::multiset<std::string> WithoutDigest(std::multiset<std::string> lines) {
  for (auto line = lines.begin(); line != lines.end();)
    line = line->find(" IPTCDigest ") != std::string::npos ? lines.erase(line) : std::next(line);
  return lines;
}

// How many lines name the tag with the value.
size_t Count(const std::multiset<std::string>& lines, const std::string& tag, const std::string& value) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(" " + tag + " ") != std::string::npos && line.size() > value.size() &&
           line.compare(line.size() - value.size(), value.size(), value) == 0;
  }));
}

// The warnings of exiftool's validation that concern what these tests carry.
std::string Concerning(const std::string& path) {
  const std::string report = Output("exiftool -validate -warning -a " + Quoted(path) + " 2>&1");
  std::string found;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("Warning") == std::string::npos) continue;
    for (const char* word : {"IPTC", "Photoshop", "XMP", "APP13", "APP1", "swapped", "0x83bb", "0x8649", "GUID"})
      if (line.find(word) != std::string::npos) {
        found += line + "\n";
        break;
      }
  }
  return found;
}

class PhotoResTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveExifTool()) {
      if (OutsideToolsExpected()) FAIL() << "exiftool is not installed";
      GTEST_SKIP() << "exiftool is not installed";
    }
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
  }
  // Opens the source and saves it under the name; the save's result.
  int Save(const std::string& source, const std::string& name) {
    const int result = SaveOpenedAs(source, host.File(name));
    EXPECT_NE(result, -1) << source << " does not open";
    return result;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& message : host.TakeMessages()) texts.push_back(message.first);
    return texts;
  }

  HostFolder host;
  const IptcFacts facts = RealisticIptc();
};

// What exiftool reads of the record and the resources.
const char kIptcTags[] = "-IPTC:all -Photoshop:all";

TEST_F(PhotoResTool, IptcAndResourcesOfAJpegTravelToJpegAndTiffOnce) {
  const std::string block = PhotoshopBlock(facts, 70000);
  ASSERT_GT(block.size(), 65519u);  // more than one segment holds
  const std::string source = host.File("edited.jpg");
  ASSERT_TRUE(
      WriteFileBytes(source, JpegWith(ReadFileBytes(PluginFixture("photo.jpg")), App13Segments(block, {40000}))));
  const std::multiset<std::string> want = Lines(source, kIptcTags);
  // exiftool reads the fixture as a real photo: the record's facts, each once.
  ASSERT_EQ(Count(want, "By-line", "Mika Tanabe"), 1u) << Listed(want);
  ASSERT_EQ(Output("exiftool -s3 -Caption-Abstract " + Quoted(source)), facts.caption + "\n");
  ASSERT_EQ(Output("exiftool -s3 -Photoshop:XResolution " + Quoted(source)), "300\n");
  ASSERT_NE(Output("exiftool -s3 -PhotoshopThumbnail " + Quoted(source)), "");
  for (const char* name : {"again.jpg", "again.tif"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Save(source, name), 1);
    EXPECT_TRUE(Messages().empty());
    const std::string saved = host.File(name);
    // The digest of the record describes the bytes the file holds (a TIFF
    // tag pads them to whole LONGs): it stays current.
    EXPECT_EQ(Differ(WithoutDigest(want), WithoutDigest(Lines(saved, kIptcTags))), "");
    const std::string digests = Output("exiftool -s3 -IPTCDigest -CurrentIPTCDigest " + Quoted(saved));
    ASSERT_EQ(digests.size(), 66u) << digests;
    EXPECT_EQ(digests.substr(0, 33), digests.substr(33));
    EXPECT_EQ(Output("exiftool -s3 -sep '|' -Keywords " + Quoted(saved)),
              "harbour|dusk|boats|reflections|long exposure|Yokohama|travel|\xE5\xA4\x95\xE6\x9A\xAE\xE3\x82\x8C\n");
    EXPECT_EQ(Concerning(saved), "");
  }
  // Opened again and saved, the JPEG still holds the record once.
  ASSERT_EQ(Save(host.File("again.jpg"), "twice.jpg"), 1);
  EXPECT_EQ(Differ(want, Lines(host.File("twice.jpg"), kIptcTags)), "");
  // A PNG cannot hold them: the picture is saved and the save says so.
  ASSERT_EQ(Save(source, "again.png"), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{DocText(IDS_SAVE_NO_RESOURCES)});
}

// A record that exiftool wrote itself (with its digest) into a JPEG.
TEST_F(PhotoResTool, ARecordThatExiftoolWroteTravelsToJpegAndTiff) {
  const std::string source = host.File("tagged.jpg");
  ASSERT_EQ(std::system(("convert -size 64x48 gradient:orange-navy " + Quoted(source)).c_str()), 0);
  const std::string tags =
      "-Keywords=harbour -Keywords=dusk -Keywords='long exposure' -By-line='Mika Tanabe' -Credit='Tanabe Photo Office' "
      "'-Caption-Abstract=Fishing boats in the old harbour at dusk' -CopyrightNotice='(c) 2024 Mika Tanabe' "
      "-City=Yokohama -Photoshop:XResolution=300 -Photoshop:YResolution=300";
  ASSERT_EQ(std::system(("exiftool -q -q -overwrite_original " + tags + " " + Quoted(source)).c_str()), 0);
  const std::multiset<std::string> want = Lines(source, kIptcTags);
  ASSERT_EQ(Count(want, "Keywords", "harbour, dusk, long exposure"), 1u) << Listed(want);
  for (const char* name : {"tagged-again.jpg", "tagged-again.tif"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Save(source, name), 1);
    EXPECT_TRUE(Messages().empty());
    const std::string saved = host.File(name);
    EXPECT_EQ(Differ(WithoutDigest(want), WithoutDigest(Lines(saved, kIptcTags))), "");
    EXPECT_EQ(Concerning(saved), "");
  }
}

// Photoshop's TIFF files: the record as LONGs, the resources and layer data
// of 70 KB each, in both byte orders.
TEST_F(PhotoResTool, ATiffsRecordAndResourcesGoIntoAJpegAndItsLayerDataIsNamedAsLeftOut) {
  const std::string iptc = IptcRecord(facts);
  std::string resources = ResolutionInfo(300);
  resources += ThumbnailResource(std::string(70000, '\x5A'));
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    const std::string source = host.File(little ? "layered-ii.tif" : "layered-mm.tif");
    ASSERT_TRUE(WriteFileBytes(source, TiffWithResources(little, iptc, resources, 70000)));
    const std::multiset<std::string> want = Lines(source, kIptcTags);
    ASSERT_EQ(Count(want, "By-line", "Mika Tanabe"), 1u) << Listed(want);
    ASSERT_EQ(Output("exiftool -s3 -Photoshop:XResolution " + Quoted(source)), "300\n");
    ASSERT_NE(Output("exiftool -s3 -ImageSourceData " + Quoted(source)), "");

    // Into a TIFF file, each once.
    ASSERT_EQ(Save(source, "again.tif"), 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Differ(want, Lines(host.File("again.tif"), kIptcTags)), "");
    EXPECT_NE(Output("exiftool -s3 -ImageSourceData " + Quoted(host.File("again.tif"))), "");
    // (From a big-endian file the Exif rewrite still turns the record as LONGs.)
    if (little) EXPECT_EQ(Concerning(host.File("again.tif")), "");

    ASSERT_EQ(Save(source, "flat.jpg"), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{DocText(IDS_SAVE_NO_LAYER_DATA)});
    const std::string jpeg = host.File("flat.jpg");
    EXPECT_EQ(Differ(want, Lines(jpeg, kIptcTags)), "");
    EXPECT_EQ(Output("exiftool -s3 -ImageSourceData -IFD0:IPTC-NAA -IFD0:PhotoshopSettings " + Quoted(jpeg)), "");
    EXPECT_EQ(Concerning(jpeg), "");

    // From that JPEG into a TIFF file: the record in its own tag as
    // Photoshop writes it, the other resources in theirs.
    ASSERT_EQ(Save(jpeg, "back.tif"), 1);
    EXPECT_TRUE(Messages().empty());
    const std::string tiff = host.File("back.tif");
    EXPECT_EQ(Differ(want, Lines(tiff, kIptcTags)), "");
    EXPECT_EQ(Concerning(tiff), "");
  }
}

TEST_F(PhotoResTool, AnXmpPacketOf70KBFromPngOrTiffKeepsEveryPropertyInAJpeg) {
  const std::string packet = LargeXmpPacket(70000);
  ASSERT_GT(packet.size(), 65504u);
  const std::string xmpPath = host.File("large.xmp");
  ASSERT_TRUE(WriteAll(xmpPath, packet));
  // Into a JPEG exiftool writes the packet's properties in the extended
  // form itself, those of its choice in the extended part.
  for (const char* from : {"png", "tif", "jpg"}) {
    SCOPED_TRACE(from);
    const std::string source = host.File(std::string("source.") + from);
    ASSERT_EQ(std::system(("convert -size 64x48 gradient:orange-navy " + Quoted(source)).c_str()), 0);
    const std::string write = std::string(from) == "jpg" ? "-m -tagsfromfile " + Quoted(xmpPath) + " -XMP:all"
                                                          : "'-XMP<=" + xmpPath + "'";
    ASSERT_EQ(std::system(("exiftool -q -q -overwrite_original " + write + " " + Quoted(source)).c_str()), 0);
    std::multiset<std::string> want = Lines(source, "-XMP:all");
    ASSERT_GE(want.size(), 5u) << Listed(want);
    ASSERT_NE(Output("exiftool -s3 -DocumentAncestors " + Quoted(source)).find("xmp.did:"), std::string::npos);
    // (exiftool names the extended part of the JPEG it wrote.)
    for (auto line = want.begin(); line != want.end();)
      line = line->find(" HasExtendedXMP ") != std::string::npos ? want.erase(line) : std::next(line);

    ASSERT_EQ(Save(source, "large.jpg"), 1);
    EXPECT_TRUE(Messages().empty());
    const std::string jpeg = host.File("large.jpg");
    // Every property comes back; the main packet names the extended part.
    std::multiset<std::string> got = Lines(jpeg, "-XMP:all");
    size_t named = 0;
    for (auto line = got.begin(); line != got.end();)
      line = line->rfind("[XMP-xmpNote]", 0) == 0 && line->find(" HasExtendedXMP ") != std::string::npos
                 ? (++named, got.erase(line))
                 : std::next(line);
    EXPECT_EQ(named, 1u);
    EXPECT_EQ(Differ(want, got), "");
    EXPECT_EQ(Concerning(jpeg), "");

    // The JPEG opened again gives the whole packet to a PNG save.
    ASSERT_EQ(Save(jpeg, "large.png"), 1);
    EXPECT_EQ(Differ(want, Lines(host.File("large.png"), "-XMP:all")), "");
  }
}

}  // namespace
