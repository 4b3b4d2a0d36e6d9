// An XMP packet larger than one JPEG segment in the standard extended form:
// the segments written for it (a main packet naming the GUID, extension
// segments with the GUID, the full length and their offsets), read back
// whole wherever the pieces lie, and damaged pieces that leave the main
// packet alone.
#include "io/exif/photo_xmp_ext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/md5.h"
#include "io/exif/photo_meta.h"
#include "tests/io/photo_meta_builder.h"
#include "tests/io/photo_res_builder.h"

namespace {

using Bytes8 = std::vector<uint8_t>;
using Segments = std::vector<Bytes8>;

const Bytes8 kJpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xDA, 0x00, 0x02, 9, 9, 0xFF, 0xD9};
const char kExtName[] = "http://ns.adobe.com/xmp/extension/";

// The segments (markers included) of a run of them.
Segments Split(const Bytes8& run) {
  Segments out;
  for (size_t p = 0; p + 4 <= run.size();) {
    const size_t length = static_cast<size_t>(run[p + 2]) << 8 | run[p + 3];
    out.emplace_back(run.begin() + p, run.begin() + p + 2 + length);
    p += 2 + length;
  }
  return out;
}

std::string Str(const Bytes8& bytes) { return std::string(bytes.begin(), bytes.end()); }

uint32_t Big32(const Bytes8& s, size_t at) {
  return static_cast<uint32_t>(s[at]) << 24 | s[at + 1] << 16 | s[at + 2] << 8 | s[at + 3];
}
// Where an extension segment's GUID, full length, offset and piece begin.
constexpr size_t kGuidAt = 4 + sizeof(kExtName), kFullAt = kGuidAt + 32, kOffsetAt = kFullAt + 4,
                 kPieceAt = kOffsetAt + 4;

std::string ReadBack(const Segments& segments) {
  const Bytes8 jpeg = JpegWith(kJpeg, segments);
  return Str(PhotoMetaFromBytes(jpeg.data(), jpeg.size(), kPhotoMetaJpeg).xmp);
}

TEST(XmpExtended, APacketLargerThanASegmentIsWrittenInTheStandardForm) {
  const std::string packet = LargeXmpPacket(200000);
  const Segments segments = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()));
  ASSERT_GE(segments.size(), 4u);
  const std::string main = Str(segments[0]);
  ASSERT_EQ(main.compare(4, 29, std::string("http://ns.adobe.com/xap/1.0/", 29)), 0);
  const size_t at = main.find("xmpNote:HasExtendedXMP=\"");
  ASSERT_NE(at, std::string::npos) << main;
  const std::string guid = main.substr(at + 24, 32);
  EXPECT_EQ(main[at + 56], '"');
  EXPECT_TRUE(PhotoXmpValid(segments[0].data() + 33, segments[0].size() - 33));
  std::string part;
  for (size_t i = 1; i < segments.size(); ++i) {
    const Bytes8& s = segments[i];
    ASSERT_LE(s.size(), 65537u);
    EXPECT_EQ(s[1], 0xE1);
    ASSERT_EQ(std::memcmp(s.data() + 4, kExtName, sizeof(kExtName)), 0);
    EXPECT_EQ(Str(s).substr(kGuidAt, 32), guid);
    EXPECT_EQ(Big32(s, kOffsetAt), part.size());
    part += Str(s).substr(kPieceAt);
  }
  for (size_t i = 1; i < segments.size(); ++i) EXPECT_EQ(Big32(segments[i], kFullAt), part.size());
  // The GUID is the MD5 of the extended part, which is the whole packet
  // without its wrapper.
  char md5[33];
  Md5Hex(part.data(), part.size(), md5);
  EXPECT_EQ(guid, md5);
  EXPECT_EQ(part.find("<?xpacket"), std::string::npos);
  EXPECT_NE(part.find("Harbour at dusk"), std::string::npos);
  EXPECT_TRUE(PhotoXmpValid(reinterpret_cast<const uint8_t*>(part.data()), part.size()));

  // Read back, the pieces in any order, it is one packet with every
  // property and without the GUID.
  const Segments shuffled = [&] {
    Segments s = {segments[2], segments[0]};
    for (size_t i = segments.size(); i-- > 3;) s.push_back(segments[i]);
    s.push_back(segments[1]);
    return s;
  }();
  for (const Segments* order : {&segments, &shuffled}) {
    const std::string back = ReadBack(*order);
    EXPECT_NE(back.find("Harbour at dusk"), std::string::npos);
    EXPECT_NE(back.find(packet.substr(packet.rfind("xmp.did:"), 40)), std::string::npos);
    EXPECT_EQ(back.find("HasExtendedXMP"), std::string::npos);
    EXPECT_TRUE(PhotoXmpValid(reinterpret_cast<const uint8_t*>(back.data()), back.size()));
  }
}

// Another writer's split: the main packet keeps some properties and names
// the GUID in an element, the extended part declares its namespaces on
// rdf:RDF and names its toolkit; what is read back declares them all.
TEST(XmpExtended, AnotherWritersSplitIsJoinedWithItsNamespaces) {
  std::string subjects;
  for (int i = 0; subjects.size() < 90000; ++i) subjects += "<rdf:li>subject " + std::to_string(i) + "</rdf:li>";
  const std::string part =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Other Toolkit 1.0'><rdf:RDF "
      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
      "<rdf:Description rdf:about=''><dc:subject><rdf:Bag>" +
      subjects + "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>";
  char guid[33];
  Md5Hex(part.data(), part.size(), guid);
  const std::string main =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='2'>"
      "<xmpNote:HasExtendedXMP xmlns:xmpNote='http://ns.adobe.com/xmp/note/'>" +
      std::string(guid) + "</xmpNote:HasExtendedXMP></rdf:Description></rdf:RDF></x:xmpmeta>";
  Segments segments = {XmpSegment(main)};
  for (size_t at = 0; at < part.size(); at += 60000) {
    const std::string piece = part.substr(at, 60000);
    std::string payload = std::string(kExtName, sizeof(kExtName)) + guid;
    for (uint32_t v : {static_cast<uint32_t>(part.size()), static_cast<uint32_t>(at)})
      for (int k = 3; k >= 0; --k) payload += static_cast<char>(v >> (8 * k));
    payload += piece;
    Bytes8 segment = {0xFF, 0xE1, static_cast<uint8_t>((payload.size() + 2) >> 8),
                      static_cast<uint8_t>(payload.size() + 2)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    segments.push_back(segment);
  }
  // Read back, and written and read back again, the packet declares what
  // both parts declared and holds what both held.
  const std::string back = ReadBack(segments);
  const Segments rewritten = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(back.data()), back.size()));
  const std::string again = ReadBack(rewritten);
  // The main packet written opens as the packet does, for readers that
  // know no extended part.
  EXPECT_NE(Str(rewritten[0]).find("<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Other Toolkit 1.0'>"),
            std::string::npos);
  for (const std::string* packet : {&back, &again}) {
    EXPECT_NE(packet->find("xmp:Rating='2'"), std::string::npos);
    EXPECT_NE(packet->find("subject 1000<"), std::string::npos);
    EXPECT_EQ(packet->find("HasExtendedXMP"), std::string::npos);
    const size_t rdf = packet->find("<rdf:RDF");
    EXPECT_NE(packet->substr(rdf, packet->find('>', rdf) - rdf).find("xmlns:dc='http://purl.org/dc/elements/1.1/'"),
              std::string::npos);
    const size_t meta = packet->find("<x:xmpmeta");
    EXPECT_NE(packet->substr(meta, packet->find('>', meta) - meta).find("x:xmptk='Other Toolkit 1.0'"),
              std::string::npos);
  }
}

TEST(XmpExtended, DamagedExtensionPiecesLeaveTheMainPacket) {
  const std::string packet = LargeXmpPacket(150000);
  const Segments good = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()));
  ASSERT_GE(good.size(), 3u);
  const std::string main = Str(good[0]).substr(33);
  struct Case {
    const char* what;
    std::function<void(Segments*)> damage;
  } cases[] = {
      {"a piece missing", [](Segments* s) { s->erase(s->begin() + 2); }},
      {"a piece of another GUID", [](Segments* s) { (*s)[2][kGuidAt] ^= 1; }},
      {"a byte of a piece changed", [](Segments* s) { (*s)[1][kPieceAt + 100] ^= 0x20; }},
      {"a full length that disagrees", [](Segments* s) { (*s)[2][kFullAt + 3] ^= 4; }},
      {"a full length beyond the pieces",
       [](Segments* s) {
         for (size_t i = 1; i < s->size(); ++i) (*s)[i][kFullAt + 1] ^= 1;
       }},
      {"a piece given twice", [](Segments* s) { s->push_back((*s)[1]); }},
      {"an offset moved", [](Segments* s) { (*s)[2][kOffsetAt + 3] ^= 2; }},
      {"a piece that runs past the full length",
       [](Segments* s) {
         Bytes8& last = s->back();
         const uint32_t offset = Big32(last, kFullAt) - 10;
         for (int k = 0; k < 4; ++k) last[kOffsetAt + k] = static_cast<uint8_t>(offset >> (24 - 8 * k));
       }},
      {"a main packet naming another GUID",
       [](Segments* s) {
         const size_t at = Str((*s)[0]).find("HasExtendedXMP=\"") + 16;
         (*s)[0][at] = (*s)[0][at] == 'A' ? 'B' : 'A';
       }},
      {"an extension segment cut short", [](Segments* s) { (*s)[1].resize(kPieceAt - 5); }},
  };
  for (const Case& c : cases) {
    Segments segments = good;
    c.damage(&segments);
    // A cut segment's declared length follows its bytes.
    for (Bytes8& s : segments) {
      s[2] = static_cast<uint8_t>((s.size() - 2) >> 8);
      s[3] = static_cast<uint8_t>(s.size() - 2);
    }
    const std::string back = ReadBack(segments);
    if (std::string(c.what).rfind("a main packet", 0) == 0) {
      EXPECT_NE(back.find("HasExtendedXMP"), std::string::npos) << c.what;
      EXPECT_EQ(back.find("Harbour at dusk"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(back, main) << c.what;
    }
  }
}

TEST(XmpExtended, APacketThatFitsStaysOneSegmentAndAStaleGuidGoes) {
  const std::string small = BuildXmpPacket(4, "Harbour at dusk");
  const Segments one = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(small.data()), small.size()));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Str(one[0]).substr(33), small);
  // A large packet that names an extended part of its own source: the old
  // GUID is not carried into what is written.
  std::string stale = LargeXmpPacket(100000);
  const size_t at = stale.find("xmp:Rating");
  stale.insert(
      at, "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"" + std::string(32, 'C') + "\" ");
  const Segments written = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(stale.data()), stale.size()));
  ASSERT_GE(written.size(), 2u);
  for (const Bytes8& s : written) EXPECT_EQ(Str(s).find(std::string(32, 'C')), std::string::npos);
  const std::string back = ReadBack(written);
  EXPECT_EQ(back.find("HasExtendedXMP"), std::string::npos);
  EXPECT_NE(back.find("xmp:Rating=\"3\""), std::string::npos);
  // A packet above the limit only by its padding loses the padding and
  // stays one segment.
  std::string padded = BuildXmpPacket(4, "Harbour at dusk");
  padded.insert(padded.rfind("<?xpacket end"), std::string(70000, ' '));
  const Segments unpadded = Split(XmpJpegSegments(reinterpret_cast<const uint8_t*>(padded.data()), padded.size()));
  ASSERT_EQ(unpadded.size(), 1u);
  EXPECT_NE(Str(unpadded[0]).find("Harbour at dusk"), std::string::npos);
}

}  // namespace
