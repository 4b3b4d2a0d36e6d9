/*
 * Builds the metadata blocks that Photoshop leaves in photos, as raw bytes for tests to put into
 * files. Small helpers write big-endian numbers and IPTC datasets; the datasets form a record, and
 * the record goes with a resolution, a digest and a thumbnail into one block of 8BIM resources.
 * That block is then cut into JPEG APP13 segments, or stored in a TIFF beside the IPTC record and
 * layer data. A separate function makes an XMP packet of about a wanted size. The content is
 * computed without random input, so equal arguments give equal bytes.
 */
#include "tests/io/photo_res_builder.h"

#include "core/base/md5.h"
#include "tests/io/exif_builder.h"

namespace {
// Keeps the low 16 bits only. The braces make a two-character string, so a zero byte is kept and
// does not end it.
std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// Writes the marker 0x1C, record, number, a 2-byte length and the value: record 2, number 25,
// "dusk" gives 1C 02 19 00 04 and the four letters. Values must stay below 32,768 bytes, since a
// set top bit marks an extended length in IPTC.
std::string DataSet(int record, int number, const std::string& value) {
  return std::string(1, '\x1C') + static_cast<char>(record) + static_cast<char>(number) +
         Be16(static_cast<uint32_t>(value.size())) + value;
}
}  // namespace

IptcFacts RealisticIptc() {
  IptcFacts facts;
  facts.keywords = {"harbour",       "dusk",     "boats",  "reflections",
                    "long exposure", "Yokohama", "travel", "\xE5\xA4\x95\xE6\x9A\xAE\xE3\x82\x8C"};
  facts.caption =
      "Fishing boats tied up in the old harbour at dusk, the last light on the water and the lamps of the pier "
      "coming on one after another. Taken from the sea wall on a still evening in late autumn, with a long exposure "
      "that smooths the water.";
  facts.byline = "Mika Tanabe";
  facts.credit = "Tanabe Photo Office";
  return facts;
}

std::string IptcRecord(const IptcFacts& facts) {
  // Dataset 1:90 with ESC % G declares UTF-8 and must come before the text it applies to, as one
  // of the realistic keywords is not ASCII. The value of 2:0 starts with a NUL, hence the explicit
  // length.
  std::string record = DataSet(1, 90, "\x1B%G") + DataSet(2, 0, std::string("\x00\x04", 2));
  // IPTC has no list type; the keyword dataset is repeated, one for each keyword.
  for (const std::string& keyword : facts.keywords) record += DataSet(2, 25, keyword);
  record += DataSet(2, 80, facts.byline) + DataSet(2, 110, facts.credit) + DataSet(2, 120, facts.caption);
  return record;
}

std::string PhotoshopResource(uint16_t id, const std::string& name, const std::string& data) {
  std::string out = "8BIM" + Be16(id) + static_cast<char>(name.size()) + name;
  // The name is a length byte plus its characters, padded to an even total. An empty name
  // therefore takes two zero bytes.
  if ((1 + name.size()) & 1) out += '\0';
  // The size leaves out the pad byte: 3 bytes of data are stored as size 3 and four bytes, and a
  // reader has to skip the extra one itself.
  out += Be32(static_cast<uint32_t>(data.size())) + data;
  if (data.size() & 1) out += '\0';
  return out;
}

std::string ResolutionInfo(int dpi) {
  // 16.16 fixed point: 300 dpi becomes 0x012C0000.
  const std::string fixed = Be32(static_cast<uint32_t>(dpi) << 16);
  return PhotoshopResource(0x03ED, "", fixed + Be16(1) + Be16(2) + fixed + Be16(1) + Be16(2));
}

std::string ThumbnailResource(const std::string& jpeg) {
  // Format 1 (JFIF), width, height, widthbytes, total size, compressed size,
  // bits per pixel, planes.
  const std::string head = Be32(1) + Be32(160) + Be32(120) + Be32(480) + Be32(480 * 120) +
                           Be32(static_cast<uint32_t>(jpeg.size())) + Be16(24) + Be16(1);
  return PhotoshopResource(0x040C, "", head + jpeg);
}

std::string PhotoshopBlock(const IptcFacts& facts, size_t thumbBytes) {
  const std::string iptc = IptcRecord(facts);
  uint8_t digest[16];
  // The digest covers the record without any pad byte and is stored beside it. A reader can
  // compare the two to see whether the IPTC data changed, so it must be taken from these exact
  // bytes.
  Md5Digest(iptc.data(), iptc.size(), digest);
  std::string thumb = "\xFF\xD8\xFF\xE0";
  // Stops two bytes short to leave room for the end marker, so the thumbnail is exactly thumbBytes
  // long, or 6 bytes for anything smaller.
  for (size_t i = 0; thumb.size() + 2 < thumbBytes; ++i) thumb += static_cast<char>((i * 7919u) >> 3);
  thumb += "\xFF\xD9";
  return ResolutionInfo(300) + PhotoshopResource(0x0404, "", iptc) +
         PhotoshopResource(0x0425, "", std::string(reinterpret_cast<const char*>(digest), 16)) +
         ThumbnailResource(thumb);
}

// The splits are ascending offsets into the block and may fall inside a resource; n of them give n
// + 1 segments. A block of 100 bytes split at 40 gives pieces of 40 and 60 with length fields 56
// and 76. A piece may have at most 65,519 bytes, or the 16-bit length overflows.
std::vector<std::vector<uint8_t>> App13Segments(const std::string& block, const std::vector<size_t>& splits) {
  std::vector<std::vector<uint8_t>> segments;
  size_t from = 0;
  std::vector<size_t> ends = splits;
  ends.push_back(block.size());
  for (size_t end : ends) {
    // The length of 14 takes in the NUL after the 13 characters, which belongs to the segment's
    // name.
    const std::string payload = std::string("Photoshop 3.0", 14) + block.substr(from, end - from);
    std::vector<uint8_t> segment = {0xFF, 0xED, static_cast<uint8_t>((payload.size() + 2) >> 8),
                                    static_cast<uint8_t>(payload.size() + 2)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    segments.push_back(segment);
    from = end;
  }
  return segments;
}

std::vector<uint8_t> TiffWithResources(bool little, const std::string& iptc, const std::string& resources,
                                       size_t layerBytes) {
  const int width = 8, height = 4;
  std::string pixels;
  for (int i = 0; i < width * height; ++i) pixels += std::string{static_cast<char>(40 + 6 * i), '\x80', '\x30'};
  TiffIfd ifd;
  // TIFF wants the tags ascending, and the optional ones appended below continue that order. The
  // strip offset must stay at index 5, where it is replaced later.
  ifd.fields = {
      Num(0x0100, 3, {width}),  Num(0x0101, 3, {height}), Num(0x0102, 3, {8, 8, 8}),
      Num(0x0103, 3, {1}),      Num(0x0106, 3, {2}),      Num(0x0111, 4, {0}),
      Num(0x0115, 3, {3}),      Num(0x0116, 3, {height}), Num(0x0117, 4, {static_cast<uint32_t>(pixels.size())}),
      Num(0x011A, 5, {300, 1}), Num(0x011B, 5, {300, 1}), Num(0x0128, 3, {2})};
  if (!iptc.empty()) {
    // Photoshop's way: the bytes as they are, declared as LONGs (padded).
    std::string padded = iptc;
    while (padded.size() % 4) padded += '\0';
    std::vector<uint32_t> longs;
    for (size_t k = 0; k < padded.size(); k += 4) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(padded.data() + k);
      // Each group of four is read in the file's own byte order, so writing the LONGs restores the
      // original bytes: 1C 02 00 00 is 0x0000021C in a little-endian file and 0x1C020000 in a
      // big-endian one.
      longs.push_back(little ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24
                             : static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    ifd.fields.push_back(Num(0x83BB, 4, longs));
  }
  if (!resources.empty()) ifd.fields.push_back(Raw(0x8649, 1, resources));
  if (layerBytes) {
    std::string layers = "Adobe Photoshop Document Data Block";
    layers += '\0';
    for (size_t i = 0; layers.size() < layerBytes; ++i) layers += static_cast<char>(i * 31 >> 2);
    ifd.fields.push_back(Raw(0x935C, 7, layers));
  }
  uint32_t at = 0;
  std::vector<uint8_t> tiff = BuildTiff(little, {ifd}, 42, pixels, &at);
  // The strip's offset, now that the structure's size is known.
  ifd.fields[5] = Num(0x0111, 4, {at});
  return BuildTiff(little, {ifd}, 42, pixels, &at);
}

std::string LargeXmpPacket(size_t size) {
  std::string body;
  // The 1,200 bytes are set aside for the fixed text around the list. An entry takes 63 bytes, so
  // a size of 10,000 gives 140 of them; up to 1,200 the list stays empty.
  for (int i = 0; body.size() + 1200 < size; ++i) {
    char guid[33];
    const std::string seed = "ancestor " + std::to_string(i);
    Md5Hex(seed.data(), seed.size(), guid);
    body += "     <rdf:li>xmp.did:" + std::string(guid) + "</rdf:li>\n";
  }
  return std::string("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n") +
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
         "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
         "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n"
         "   xmp:Rating=\"3\" xmp:CreatorTool=\"Adobe Photoshop 24.1 (Windows)\" photoshop:ColorMode=\"3\">\n"
         "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dusk</rdf:li></rdf:Alt></dc:title>\n"
         "   <dc:creator><rdf:Seq><rdf:li>Mika Tanabe</rdf:li></rdf:Seq></dc:creator>\n"
         "   <photoshop:DocumentAncestors>\n    <rdf:Bag>\n" +
         body +
         "    </rdf:Bag>\n   </photoshop:DocumentAncestors>\n  </rdf:Description>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}
