/*
 * Assembles test data byte by byte in memory: small big-endian helpers append to a vector, and the
 * builders nest their results. A profile from BuildIccProfile goes into IccSegment for a JPEG or
 * through IccpData and PngChunkOf for a PNG, and JpegWith or PngWith then splices the finished
 * pieces into an existing picture. IccSegmentsOf goes the other way and reads the profile segments
 * of a JPEG back. No state is kept between calls. The pieces are copied in unchecked, so a test
 * can pass damaged ones on purpose.
 */
#include "tests/io/photo_meta_builder.h"

#include <zlib.h>

#include <cstring>

namespace {
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v >> 8));
  out->push_back(static_cast<uint8_t>(v));
}
void PutText(std::vector<uint8_t>* out, const std::string& text) { out->insert(out->end(), text.begin(), text.end()); }
// Overwrites four bytes that must already exist, unlike Put32, which appends. This is how sizes
// and offsets are filled in once they are known.
void Set32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// Signed 16.16 fixed point, rounded half away from zero because the cast truncates: 0.9642 gives
// 63190 (0xF6D6), and -0.0011 gives -72, stored as 0xFFFFFFB8.
uint32_t Fixed(double v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5))); }

std::vector<uint8_t> Xyz(double x, double y, double z) {
  std::vector<uint8_t> tag;
  PutText(&tag, "XYZ ");
  Put32(&tag, 0);
  for (double v : {x, y, z}) Put32(&tag, Fixed(v));
  return tag;
}
std::vector<uint8_t> Curve(size_t entries) {
  std::vector<uint8_t> tag;
  PutText(&tag, "curv");
  Put32(&tag, 0);
  Put32(&tag, static_cast<uint32_t>(entries));
  // A count of one means a single gamma value in 8.8 fixed point instead of a table. It also needs
  // its own branch because the ramp below divides by entries - 1.
  if (entries == 1) {
    Put16(&tag, 0x0233);  // gamma 2.2
  } else {
    // A straight ramp from 0 to 65535 with both ends exact: three entries give 0, 32767 and 65535.
    for (size_t i = 0; i < entries; ++i) Put16(&tag, static_cast<uint32_t>(i * 65535 / (entries - 1)));
  }
  return tag;
}
}  // namespace

namespace {
std::vector<uint8_t> BuildProfile(const std::string& description, size_t redEntries) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tags;
  std::vector<uint8_t> desc;
  PutText(&desc, "desc");
  Put32(&desc, 0);
  // The count includes the closing zero byte pushed after the text.
  Put32(&desc, static_cast<uint32_t>(description.size() + 1));
  PutText(&desc, description);
  desc.push_back(0);
  Put32(&desc, 0);  // no Unicode description
  Put32(&desc, 0);
  Put16(&desc, 0);  // no ScriptCode description
  desc.push_back(0);
  // The ScriptCode text has a fixed field of 67 bytes that is present even when its count is 0.
  desc.resize(desc.size() + 67, 0);
  tags.push_back({"desc", desc});
  std::vector<uint8_t> cprt;
  PutText(&cprt, "text");
  Put32(&cprt, 0);
  PutText(&cprt, "No copyright, use freely");
  cprt.push_back(0);
  tags.push_back({"cprt", cprt});
  tags.push_back({"wtpt", Xyz(0.9642, 1.0, 0.8249)});
  tags.push_back({"rXYZ", Xyz(0.5151, 0.2412, -0.0011)});
  tags.push_back({"gXYZ", Xyz(0.2920, 0.6922, 0.0419)});
  tags.push_back({"bXYZ", Xyz(0.1571, 0.0666, 0.7841)});
  tags.push_back({"rTRC", Curve(redEntries)});
  tags.push_back({"gTRC", Curve(1)});
  tags.push_back({"bTRC", Curve(1)});

  std::vector<uint8_t> out(128, 0);
  Set32(&out, 8, 0x02100000);
  std::memcpy(out.data() + 12, "mntrRGB XYZ ", 12);
  // A fixed date, 2024-05-06 07:08:09 as six 16-bit numbers, keeps the profile's bytes the same
  // from run to run.
  const uint8_t date[12] = {0x07, 0xE8, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9};
  std::memcpy(out.data() + 24, date, 12);
  std::memcpy(out.data() + 36, "acsp", 4);
  Set32(&out, 68, Fixed(0.9642));
  Set32(&out, 72, Fixed(1.0));
  Set32(&out, 76, Fixed(0.8249));
  Put32(&out, static_cast<uint32_t>(tags.size()));
  const size_t table = out.size();
  // The table is reserved before any tag data is appended, so the offsets taken from out.size()
  // below are final. Each entry has 12 bytes: signature, offset and size.
  out.resize(table + 12 * tags.size(), 0);
  for (size_t i = 0; i < tags.size(); ++i) {
    while (out.size() % 4) out.push_back(0);
    std::memcpy(out.data() + table + 12 * i, tags[i].first.data(), 4);
    Set32(&out, table + 12 * i + 4, static_cast<uint32_t>(out.size()));
    // The size leaves out the padding, which only brings the next tag to a multiple of four.
    Set32(&out, table + 12 * i + 8, static_cast<uint32_t>(tags[i].second.size()));
    out.insert(out.end(), tags[i].second.begin(), tags[i].second.end());
  }
  while (out.size() % 4) out.push_back(0);
  // The total can be written only now, after the last padding, which it includes.
  Set32(&out, 0, static_cast<uint32_t>(out.size()));
  return out;
}
}  // namespace

std::vector<uint8_t> BuildIccProfile(const std::string& description, size_t minSize) {
  const size_t smallest = BuildProfile(description, 1).size();
  // The one-entry curve takes 14 bytes, padded to 16, and a table of n entries takes 12 + 2n. The
  // + 3 covers that difference and the rounding down of the half: 10 missing bytes give 8 entries,
  // 28 bytes, so the profile grows by 12. It also keeps the count from being 1, which would mean a
  // gamma.
  return BuildProfile(description, minSize > smallest ? (minSize - smallest) / 2 + 3 : 1);
}

std::string BuildXmpPacket(int rating, const std::string& title) {
  // The title goes into the markup as it is, so a caller must escape characters such as & or <
  // beforehand.
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
         "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
         "    xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
         "    xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\"\n"
         "   xmp:Rating=\"" +
         std::to_string(rating) +
         "\" xmp:CreatorTool=\"Darkroom 7.1\" xmpMM:DocumentID=\"xmp.did:0a1b2c3d\">\n"
         "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         title +
         "</rdf:li></rdf:Alt></dc:title>\n"
         "   <dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>dusk</rdf:li></rdf:Bag></dc:subject>\n"
         "   <xmpMM:History><rdf:Seq>\n"
         "    <rdf:li stEvt:action=\"created\" stEvt:when=\"2024-05-06T07:08:09+09:00\" stEvt:softwareAgent=\"Darkroom 7.1\"/>\n"
         "    <rdf:li stEvt:action=\"saved\" stEvt:when=\"2024-05-07T10:11:12+09:00\" stEvt:softwareAgent=\"Darkroom 7.1\" stEvt:changed=\"/\"/>\n"
         "   </rdf:Seq></xmpMM:History>\n"
         "  </rdf:Description>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

std::vector<uint8_t> IccSegment(int sequence, int count, const std::vector<uint8_t>& bytes, int extraLength) {
  std::vector<uint8_t> out = {0xFF, 0xE2};
  // The length counts its own two bytes and the 14 of identifier, sequence and count, but not the
  // marker. It has 16 bits, so at most 65519 profile bytes fit. extraLength changes only this
  // number; no bytes are added for it.
  Put16(&out, static_cast<uint32_t>(2 + 14 + bytes.size() + extraLength));
  // The explicit length keeps the zero byte that ends the identifier; a plain C string would stop
  // before it.
  PutText(&out, std::string("ICC_PROFILE\0", 12));
  out.push_back(static_cast<uint8_t>(sequence));
  out.push_back(static_cast<uint8_t>(count));
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

std::vector<uint8_t> XmpSegment(const std::string& packet) {
  std::vector<uint8_t> out = {0xFF, 0xE1};
  const std::string name("http://ns.adobe.com/xap/1.0/\0", 29);
  Put16(&out, static_cast<uint32_t>(2 + name.size() + packet.size()));
  PutText(&out, name);
  PutText(&out, packet);
  return out;
}

std::vector<uint8_t> WideText(const std::string& utf8, int width, bool big, bool mark) {
  std::vector<uint32_t> points;
  // The mark is handled as an ordinary first character, so it gets the same width and byte order
  // as the text.
  if (mark) points.push_back(0xFEFF);
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = static_cast<uint8_t>(utf8[i]);
    const int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The lead byte keeps fewer bits the more bytes follow it. E6 B8 AF has two followers, so 6 is
    // kept, then 0x1B8 and 0x6E2F. The input must be well-formed UTF-8, as the followers are read
    // without a check.
    uint32_t p = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) p = (p << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    points.push_back(p);
    i += more + 1;
  }
  std::vector<uint32_t> units;
  for (uint32_t p : points) {
    // UTF-16 needs a surrogate pair above 0xFFFF: 0x1F600 becomes 0xD83D and 0xDE00.
    if (width == 2 && p >= 0x10000) {
      units.push_back(0xD800 + ((p - 0x10000) >> 10));
      units.push_back(0xDC00 + ((p - 0x10000) & 0x3FF));
    } else {
      units.push_back(p);
    }
  }
  std::vector<uint8_t> out;
  for (uint32_t u : units)
    for (int k = 0; k < width; ++k) out.push_back(static_cast<uint8_t>(u >> (8 * (big ? width - 1 - k : k))));
  return out;
}

std::vector<uint8_t> JpegWith(const std::vector<uint8_t>& jpeg, const std::vector<std::vector<uint8_t>>& segments) {
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  for (const auto& segment : segments) out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

std::vector<IccSegmentInfo> IccSegmentsOf(const std::vector<uint8_t>& jpeg) {
  std::vector<IccSegmentInfo> list;
  size_t p = 2;
  // The walk ends at the scan or end marker, or where no marker stands, since entropy-coded data
  // has no segment lengths to follow.
  while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xDA && jpeg[p + 1] != 0xD9) {
    const size_t length = static_cast<size_t>(jpeg[p + 2]) << 8 | jpeg[p + 3];
    // A length of 16 is the least that holds the header, and the segment must lie wholly inside
    // the file before its bytes are compared or read.
    if (jpeg[p + 1] == 0xE2 && length >= 16 && p + 2 + length <= jpeg.size() &&
        std::memcmp(jpeg.data() + p + 4, "ICC_PROFILE\0", 12) == 0)
      list.push_back({jpeg[p + 16], jpeg[p + 17], length - 16});
    p += 2 + length;
  }
  return list;
}

std::vector<uint8_t> PngChunkOf(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  Put32(&out, static_cast<uint32_t>(data.size()));
  PutText(&out, type);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the length, hence the start at byte 4 and the
  // four extra bytes.
  Put32(&out, static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4))));
  return out;
}

std::vector<uint8_t> PngWith(const std::vector<uint8_t>& png, const std::vector<std::vector<uint8_t>>& chunks) {
  // The end of IHDR is the 8-byte signature, 12 bytes of length, type and CRC, and the data length
  // read from the file: 33 for the usual 13 bytes.
  const size_t ihdrEnd = 8 + 12 + (static_cast<size_t>(png[8]) << 24 | png[9] << 16 | png[10] << 8 | png[11]);
  std::vector<uint8_t> out(png.begin(), png.begin() + ihdrEnd);
  for (const auto& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + ihdrEnd, png.end());
  return out;
}

std::vector<uint8_t> IccpData(const std::vector<uint8_t>& profile) {
  std::vector<uint8_t> out;
  PutText(&out, std::string("Wide RGB\0\0", 10));
  uLongf bound = compressBound(static_cast<uLong>(profile.size()));
  std::vector<uint8_t> stream(bound);
  // bound goes in as the buffer's capacity and comes back as the stream's real length, which the
  // insert below relies on.
  compress2(stream.data(), &bound, profile.data(), static_cast<uLong>(profile.size()), 9);
  out.insert(out.end(), stream.begin(), stream.begin() + bound);
  return out;
}
