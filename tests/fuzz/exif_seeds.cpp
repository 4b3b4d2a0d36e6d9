// Writes the seed corpus of the Exif fuzz target into a folder: JPEG files
// with JFIF and other segments before the Exif segment, little- and
// big-endian TIFF and camera raw files with every sub-IFD, thumbnails in
// IFD1, as strips and in a maker note, user comments in every code, and
// the damaged shapes the reader must survive; and JPEG, TIFF and PNG files
// with colour profiles and XMP packets, whole and split, in order and not,
// and damaged; a packet in the extended form, and Photoshop's resources
// with an IPTC record in APP13 segments and in TIFF tags.
#include <cstdio>
#include <filesystem>
#include <string>

#include "io/exif/photo_xmp_ext.h"
#include "tests/io/exif_builder.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/io/photo_res_builder.h"

namespace {
std::string Le(std::initializer_list<uint32_t> values, int bytes) {
  std::string out;
  for (uint32_t v : values)
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  return out;
}

std::vector<uint8_t> Camera(bool little, uint16_t magic = 42) {
  const std::string note = std::string("OLYMP\0\1\0", 8) + Le({1}, 2) + Le({0x0100, 7}, 2) + Le({4, 0x10}, 4);
  TiffIfd ifd0{{Text(0x010F, "Cam"), Text(0x0110, "Model 1"), Num(0x0112, 3, {1}), Num(0x011A, 5, {72, 1}),
                Num(0x0128, 3, {2}), Num(0x0213, 3, {2}), Pointer(0x8769, 1), Pointer(0x8825, 3)},
               2};
  TiffIfd exif{{Num(0x829A, 5, {1, 60}), Num(0x829D, 5, {28, 10}), Num(0x8822, 3, {2}), Raw(0x9000, 7, "0220"),
                Text(0x9003, "2004:01:02 03:04:05"), Raw(0x9101, 7, std::string("\1\2\3\0", 4)),
                Num(0x9204, 10, {static_cast<uint32_t>(-2), 3}), Num(0x9207, 3, {5}), Num(0x9209, 3, {1}),
                Raw(0x927C, 7, note), Raw(0x9286, 7, std::string("ASCII\0\0\0comment", 15)),
                Num(0xA002, 4, {640}), Num(0xA003, 4, {480}), Pointer(0xA005, 4)}};
  TiffIfd ifd1{{Num(0x0103, 3, {6}), Num(0x0201, 4, {8}), Num(0x0202, 4, {16})}};
  TiffIfd gps{{Raw(0x0000, 1, std::string("\2\2\0\0", 4)), Text(0x0001, "N"), Num(0x0002, 5, {35, 1, 40, 1, 0, 1}),
               Num(0x0005, 1, {0})}};
  TiffIfd interop{{Text(0x0001, "R98"), Raw(0x0002, 7, "0100")}};
  return BuildTiff(little, {ifd0, exif, ifd1, gps, interop}, magic, std::string(64, '\xAA'));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exif_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int failed = 0;
  auto seed = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!WriteFileBytes((folder / name).string(), bytes)) ++failed;
  };
  const std::vector<uint8_t> ii = Camera(true), mm = Camera(false);
  seed("camera-ii.tif", ii);
  seed("camera-mm.tif", mm);
  seed("camera.orf", Camera(true, 0x4F52));
  seed("camera.jpg", BuildJpeg(ii));
  seed("camera-jfif.jpg", BuildJpeg(mm, {Jfif(), {0xE2, "ICC_PROFILE"}}));
  seed("table-first.jpg", BuildJpeg(ii, {{0xDB, std::string(65, '\1')}}));
  seed("strips.tif", BuildTiff(true, {{{Num(0x0111, 4, {100}), Pointer(0x8769, 2)}, 1},
                                      {{Num(0x0111, 4, {60})}},
                                      {{Raw(0x9286, 7, std::string("UNICODE\0A\0b\0", 12))}}},
                               42, std::string(80, 'x')));
  seed("jis.jpg", BuildJpeg(BuildTiff(true, {{{Pointer(0x8769, 1)}},
                                             {{Raw(0x9286, 7, std::string("JIS\0\0\0\0\0\x1B$B0!\x1B(B", 16))}}})));
  // A maker note with an entry of tag 0xFFFF, the tag of a block's record of the note's origin.
  const std::string ownOrigin = std::string("OLYMP\0\1\0", 8) + Le({2}, 2) + Le({0x0200, 3}, 2) + Le({1, 7}, 4) +
                                Le({0xFFFF, 4}, 2) + Le({1, 5, 0}, 4);
  seed("note-ffff.jpg", BuildJpeg(BuildTiff(true, {{{Text(0x010F, "OLYMPUS"), Pointer(0x8769, 1)}},
                                                   {{Raw(0x927C, 7, ownOrigin)}}})));
  TiffField huge = Raw(0x010F, 2, "");
  huge.count = 0xFFFFFFFF;
  huge.valueOffset = 0x10;
  seed("huge-count.tif", BuildTiff(true, {{{huge}}}));
  seed("cycle.tif", BuildTiff(true, {{{Pointer(0x8769, 0), Pointer(0x8825, 0)}, 0}}));
  std::vector<uint8_t> cut = BuildJpeg(ii);
  cut.resize(cut.size() / 2);
  seed("cut.jpg", cut);
  seed("empty.jpg", {});
  // Profiles and packets.
  const std::vector<uint8_t> profile = BuildIccProfile("Seed RGB");
  const std::string xmp = BuildXmpPacket(3, "Seed");
  const std::vector<uint8_t> head(profile.begin(), profile.begin() + 300), rest(profile.begin() + 300, profile.end());
  const std::vector<uint8_t> jpeg = BuildJpeg(ii, {Jfif()});
  seed("profile.jpg", JpegWith(jpeg, {IccSegment(1, 1, profile), XmpSegment(xmp)}));
  seed("profile-split.jpg", JpegWith(jpeg, {IccSegment(2, 2, rest), XmpSegment(xmp), IccSegment(1, 2, head)}));
  seed("profile-counts.jpg", JpegWith(jpeg, {IccSegment(1, 2, head), IccSegment(2, 3, rest)}));
  std::vector<uint8_t> cutProfile = JpegWith(jpeg, {XmpSegment(xmp), IccSegment(1, 1, profile)});
  cutProfile.resize(cutProfile.size() - jpeg.size() + 2 - 20);
  seed("profile-cut.jpg", cutProfile);
  seed("profile.tif", BuildTiff(true, {{{Text(0x010F, "Cam"), Raw(700, 1, xmp),
                                         Raw(34675, 7, std::string(profile.begin(), profile.end()))}}}));
  seed("profile-mm.tif", BuildTiff(false, {{{Raw(34675, 7, std::string(profile.begin(), profile.end()))}}}));
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xDE};
  const std::string text = std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp;
  seed("profile.png", PngWith(png, {PngChunkOf("iCCP", IccpData(profile)),
                                    PngChunkOf("iTXt", std::vector<uint8_t>(text.begin(), text.end()))}));
  // A PNG file's texts, gamma and Exif data, in an eXIf chunk and in a raw
  // profile text.
  const std::vector<uint8_t> tiff =
      BuildTiff(true, {{{Text(0x010F, "Cam"), Pointer(0x8769, 1)}}, {{Text(0x9003, "2024:05:06 07:08:09")}}});
  const std::string title("Title\0Harbour", 13);
  seed("exif.png", PngWith(png, {PngChunkOf("tEXt", std::vector<uint8_t>(title.begin(), title.end())),
                                 PngChunkOf("gAMA", {0, 0, 0xB1, 0x8F}), PngChunkOf("eXIf", tiff)}));
  std::string raw = std::string("Raw profile type exif\0\nexif\n", 28) + std::to_string(tiff.size()) + "\n";
  for (uint8_t b : tiff) {
    static const char kDigits[] = "0123456789abcdef";
    raw += kDigits[b >> 4];
    raw += kDigits[b & 15];
  }
  seed("exif-text.png", PngWith(png, {PngChunkOf("tEXt", std::vector<uint8_t>(raw.begin(), raw.end()))}));
  // A packet larger than a segment, in the extended form.
  const std::string large = LargeXmpPacket(70000);
  const std::vector<uint8_t> extended = XmpJpegSegments(reinterpret_cast<const uint8_t*>(large.data()), large.size());
  std::vector<uint8_t> withExtended = jpeg;
  withExtended.insert(withExtended.begin() + 2, extended.begin(), extended.end());
  seed("xmp-extended.jpg", withExtended);
  // Photoshop's resources with a record, split over two APP13 segments, and
  // in TIFF tags with layer data.
  const IptcFacts facts = RealisticIptc();
  const std::string block = PhotoshopBlock(facts, 2000);
  seed("resources.jpg", JpegWith(jpeg, App13Segments(block, {block.size() / 2})));
  seed("resources.tif", TiffWithResources(true, IptcRecord(facts), ResolutionInfo(72), 64));
  seed("resources-mm.tif", TiffWithResources(false, IptcRecord(facts), block, 0));
  if (failed) std::fprintf(stderr, "exif_seeds: %d files not written\n", failed);
  return failed ? 1 : 0;
}
