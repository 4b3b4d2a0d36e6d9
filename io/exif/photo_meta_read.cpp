// Reading the colour profile and the XMP packet of a JPEG, TIFF or PNG file.
// Only the bytes that belong to them are read: the segment heads of a JPEG
// up to its scan, IFD0 of a TIFF file, the chunk heads of a PNG file.
#include <algorithm>
#include <cstring>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "io/exif/exif.h"
#include "io/exif/photo_meta.h"
#include "io/exif/photo_meta_bytes.h"
#include "io/exif/photo_xmp_ext.h"

namespace {

const char kIccName[] = "ICC_PROFILE";         // with its NUL: 12 bytes
const char kXmpName[] = "http://ns.adobe.com/xap/1.0/";  // with its NUL: 29 bytes
const char kPngXmpKeyword[] = "XML:com.adobe.xmp";

// The bytes at..at+bytes, or empty when they are not all there.
std::vector<uint8_t> ReadBytes(const MetaSource& source, uint64_t at, uint32_t bytes) {
  // The buffer is allocated before the read is tried, so callers bound the count first. A count of
  // 0 and a failed read both give an empty vector.
  std::vector<uint8_t> out(bytes);
  if (!source.Read(at, out.data(), bytes)) out.clear();
  return out;
}

// Bytes after the size the profile declares are cut off. A profile that fails the check leaves
// meta as it was, so a later candidate can still be taken.
void KeepProfile(std::vector<uint8_t> bytes, PhotoMeta* meta) {
  const size_t size = PhotoProfileCheckedSize(bytes.data(), bytes.size());
  if (size == 0) return;
  bytes.resize(size);
  meta->profile = std::move(bytes);
}

// U+3042 takes the three-byte branch and becomes E3 81 82.
void AppendUtf8(uint32_t c, std::vector<uint8_t>* out) {
  // Lone surrogates and values above U+10FFFF have no UTF-8 form.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out->push_back(static_cast<uint8_t>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
    out->push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
    out->push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<uint8_t>(0xF0 | (c >> 18)));
    out->push_back(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
  }
}

// A packet may be written in UTF-16 or UTF-32 of either byte order (known
// by its first character, '<' or a byte-order mark); the program keeps and
// writes packets in UTF-8, which every target holds, so such a packet is
// turned into UTF-8 (a broken surrogate becomes U+FFFD). A UTF-8 packet
// comes back as it was.
std::vector<uint8_t> XmpAsUtf8(std::vector<uint8_t> bytes) {
  const size_t n = bytes.size();
  if (n < 4) return bytes;
  const uint8_t* b = bytes.data();
  const uint32_t head = MetaGet32(b, false), half = head >> 16;
  int width = 0;
  bool big = false;
  // The four-byte patterns must be tested before the two-byte ones: FF FE 00 00 is the UTF-32
  // little-endian mark, but its first half alone would pass for the UTF-16 one, and 3C 00 00 00 is
  // alike.
  if (head == 0x0000FEFF || head == 0x0000003C)
    width = 4, big = true;
  else if (head == 0xFFFE0000 || head == 0x3C000000)
    width = 4;
  else if (half == 0xFEFF || half == 0x003C)
    width = 2, big = true;
  else if (half == 0xFFFE || half == 0x3C00)
    width = 2;
  // A UTF-8 packet starts with '<' and a byte that is not zero, or with EF BB BF, so it matches
  // none of the patterns.
  if (width == 0) return bytes;
  auto unit = [&](size_t at) {
    uint32_t v = 0;
    // Byte k is shifted by its place in the unit: for two bytes, D8 3D reads as 0xD83D when big
    // and as 0x3DD8 when little.
    for (int k = 0; k < width; ++k) v |= static_cast<uint32_t>(b[at + k]) << (8 * (big ? width - 1 - k : k));
    return v;
  };
  std::vector<uint8_t> out;
  out.reserve(n);
  // Bytes at the end that do not fill a whole unit are dropped.
  for (size_t at = 0; at + width <= n; at += width) {
    uint32_t c = unit(at);
    if (at == 0 && c == 0xFEFF) continue;  // a leading mark tells only the order
    if (width == 2 && c >= 0xD800 && c <= 0xDBFF && at + 2 * width <= n) {
      const uint32_t low = unit(at + width);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        // Steps over the low half, which would otherwise be read again as a lone surrogate; the
        // loop adds the step for the high half.
        at += width;
      }
    }
    AppendUtf8(c, &out);
  }
  return out;
}

void KeepXmp(std::vector<uint8_t> bytes, PhotoMeta* meta) {
  // The first valid packet wins. One that fails below leaves xmp empty, so the readers go on
  // looking.
  if (!meta->xmp.empty()) return;
  bytes = XmpAsUtf8(std::move(bytes));
  // The size limit applies to the UTF-8 form, which can be longer than the source: a two-byte
  // UTF-16 unit may become three bytes.
  if (PhotoXmpValid(bytes.data(), bytes.size())) meta->xmp = std::move(bytes);
}

// ---- JPEG -------------------------------------------------------------------

struct IccChunk {
  // The two numbers come from one byte each. Only the place of the profile bytes (past the 14-byte
  // head) is noted during the walk; they are read once the set has proved whole.
  int sequence, count;
  uint64_t at;
  uint32_t bytes;
};

// The chunks fit together when every one gives the same count and each
// sequence number 1..count comes exactly once; they are joined in the order
// of their numbers, wherever they lay in the file.
std::vector<uint8_t> JoinIccChunks(const MetaSource& source, std::vector<IccChunk> chunks) {
  if (chunks.empty()) return {};
  const int count = chunks[0].count;
  if (count < 1 || static_cast<size_t>(count) != chunks.size()) return {};
  std::sort(chunks.begin(), chunks.end(), [](const IccChunk& a, const IccChunk& b) { return a.sequence < b.sequence; });
  uint64_t total = 0;
  for (int i = 0; i < count; ++i) {
    // After the sort, place i must hold number i + 1, which finds gaps and duplicates in one pass:
    // numbers 1, 2, 2 with a count of 3 fail at the third place.
    if (chunks[i].count != count || chunks[i].sequence != i + 1) return {};
    total += chunks[i].bytes;
  }
  // Checked before the buffer is allocated.
  if (total > kPhotoProfileMax) return {};
  std::vector<uint8_t> profile(static_cast<size_t>(total));
  size_t at = 0;
  for (const IccChunk& chunk : chunks) {
    if (!source.Read(chunk.at, profile.data() + at, chunk.bytes)) return {};
    at += chunk.bytes;
  }
  return profile;
}

// Walks the segment heads and notes where the profile chunks and extended packet pieces lie, while
// the main packet is read on the spot. The joining waits until the walk is over, because the parts
// may come in any order.
void ReadJpeg(const MetaSource& source, PhotoMeta* meta) {
  uint8_t head[2];
  if (!source.Read(0, head, 2) || head[0] != 0xFF || head[1] != 0xD8) return;
  std::vector<IccChunk> chunks;
  std::vector<XmpExtPiece> xmpPieces;
  uint64_t chunkBytes = 0, xmpPieceBytes = 0;
  bool refused = false;
  uint64_t p = 2;
  for (;;) {
    uint8_t marker[2];
    if (!source.Read(p, marker, 2) || marker[0] != 0xFF) break;
    // Moves one byte only, so that in FF FF E1 the second FF is read as the start of the marker.
    if (marker[1] == 0xFF) {  // a fill byte before the marker
      ++p;
      continue;
    }
    const uint8_t m = marker[1];
    if (m == 0xDA || m == 0xD9) break;  // the scan or the end: no more segments
    // These markers stand alone without a length field; reading one would take the next marker's
    // bytes for a length.
    if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    uint8_t lengthBytes[2];
    if (!source.Read(p + 2, lengthBytes, 2)) break;
    // The length counts its own two bytes but not the marker. With p = 2 and length 16, the
    // payload starts at 6 and has 14 bytes, and the next marker is at 20.
    const uint32_t length = static_cast<uint32_t>(lengthBytes[0]) << 8 | lengthBytes[1];
    // A segment that is cut off ends the walk; what it held is not taken.
    if (length < 2 || p + 2 + length > source.Length()) break;
    const uint64_t payload = p + 4;
    const uint32_t bytes = length - 2;
    if (m == 0xE2 && bytes >= 14) {
      uint8_t name[14];
      if (source.Read(payload, name, 14) && std::memcmp(name, kIccName, 12) == 0) {
        chunkBytes += bytes - 14;
        // One chunk too many refuses the whole profile, not just that chunk. The count field is a
        // single byte, so a set that fits together has at most 255 chunks.
        if (chunkBytes > kPhotoProfileMax || chunks.size() >= 255) refused = true;
        if (!refused) chunks.push_back({name[12], name[13], payload + 14, bytes - 14});
      }
    } else if (m == 0xE1 && bytes > sizeof(kXmpName) && meta->xmp.empty()) {
      // The array's size includes the NUL, so the comparison covers it too, and the packet starts
      // right after it.
      uint8_t name[sizeof(kXmpName)];
      if (source.Read(payload, name, sizeof(name)) && std::memcmp(name, kXmpName, sizeof(name)) == 0)
        KeepXmp(ReadBytes(source, payload + sizeof(name), bytes - static_cast<uint32_t>(sizeof(name))), meta);
    }
    XmpExtPiece piece;
    // Tested apart from the branches above, so pieces are gathered even when they lie before the
    // main packet. A piece that would pass the total limit is skipped, and the walk goes on.
    if (m == 0xE1 && XmpExtPieceOf(source, payload, bytes, &piece) && xmpPieceBytes + piece.bytes <= kPhotoXmpMax) {
      xmpPieceBytes += piece.bytes;
      xmpPieces.push_back(piece);
    }
    p += 2 + length;
  }
  if (!refused) KeepProfile(JoinIccChunks(source, chunks), meta);
  // The pieces only extend a main packet; without one they are ignored.
  if (!meta->xmp.empty()) meta->xmp = XmpJoinExtended(std::move(meta->xmp), source, xmpPieces);
}

// ---- TIFF -------------------------------------------------------------------

void ReadTiff(const MetaSource& source, PhotoMeta* meta) {
  uint8_t head[8];
  if (!source.Read(0, head, 8)) return;
  const bool little = head[0] == 'I' && head[1] == 'I';
  if (!little && !(head[0] == 'M' && head[1] == 'M')) return;
  if (MetaGet16(head + 2, little) != 42) return;
  const uint64_t ifd = MetaGet32(head + 4, little);
  uint8_t countBytes[2];
  if (!source.Read(ifd, countBytes, 2)) return;
  const uint32_t count = MetaGet16(countBytes, little);
  // At most 12 * 65,535 bytes, so the product can't overflow. If the table is cut off the vector
  // comes back empty, and the size test below ends the reading.
  const std::vector<uint8_t> entries = ReadBytes(source, ifd + 2, 12 * count);
  if (entries.size() != 12u * count) return;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = entries.data() + 12 * i;
    const uint32_t tag = MetaGet16(e, little), type = MetaGet16(e + 2, little), n = MetaGet32(e + 4, little);
    const bool profile = tag == kTiffProfileTag, xmp = tag == kTiffXmpTag;
    if (!profile && !xmp) continue;
    // One byte a value: BYTE or UNDEFINED (ASCII from some writers).
    if (type != 1 && type != 2 && type != 7) continue;
    // The count comes from the file, so it is bounded before anything of that size is allocated.
    if (n > (profile ? kPhotoProfileMax : kPhotoXmpMax)) continue;
    // A value of up to four bytes lies in the entry itself, at e + 8; for a longer one those four
    // bytes are its offset in the file.
    std::vector<uint8_t> bytes = n <= 4 ? std::vector<uint8_t>(e + 8, e + 8 + n) : ReadBytes(source, MetaGet32(e + 8, little), n);
    if (bytes.size() != n) continue;
    // KeepProfile would replace an earlier profile, so the test is made here; KeepXmp makes its
    // own.
    if (profile && meta->profile.empty()) KeepProfile(std::move(bytes), meta);
    if (xmp) KeepXmp(std::move(bytes), meta);
  }
}

// ---- PNG ----------------------------------------------------------------------

void ReadPng(const MetaSource& source, PhotoMeta* meta) {
  uint8_t signature[8];
  if (!source.Read(0, signature, 8) || std::memcmp(signature, kPngSignature, 8) != 0) return;
  uint64_t p = 8;
  bool sawProfile = false;
  for (;;) {
    uint8_t head[8];
    if (!source.Read(p, head, 8)) break;
    const uint32_t length = MetaGet32(head, false);
    // The 12 bytes are the length, type and CRC around the data. The sum is made in 64 bits, so it
    // can't wrap.
    if (length > 0x7FFFFFFF || p + 12 + length > source.Length()) break;
    const bool iccp = std::memcmp(head + 4, "iCCP", 4) == 0 && !sawProfile;
    // Set before the CRC and the contents are checked, so a damaged first iCCP is not made up for
    // by a later one. For iTXt the search goes on until a valid packet has been kept.
    if (iccp) sawProfile = true;  // only the first iCCP counts
    const bool itxt = std::memcmp(head + 4, "iTXt", 4) == 0 && meta->xmp.empty();
    if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    // A compressed chunk may hold at most a little more than its inflated
    // bound; nothing larger is read.
    if ((iccp || itxt) && length <= 2 * kPhotoProfileMax) {
      std::vector<uint8_t> chunk = ReadBytes(source, p + 4, length + 8);  // type, data and CRC
      // The CRC covers type and data but not the length field, which is why the read began at p +
      // 4. The stored CRC follows the data, at 4 + length in the buffer.
      if (chunk.size() == length + 8u && MetaPngCrc(chunk.data(), length + 4) == MetaGet32(chunk.data() + 4 + length, false)) {
        const uint8_t* data = chunk.data() + 4;
        const uint8_t* end = data + length;
        const uint8_t* keywordEnd = std::find(data, end, 0);
        // The data is a keyword of at most 79 bytes, its NUL, a method byte that must be 0, and
        // the zlib stream. The size test comes before keywordEnd[1] is read.
        if (iccp && keywordEnd != end && keywordEnd - data <= 79 && end - keywordEnd >= 2 && keywordEnd[1] == 0) {
          std::vector<uint8_t> profile;
          if (MetaInflate(keywordEnd + 2, static_cast<size_t>(end - keywordEnd - 2), kPhotoProfileMax, &profile))
            KeepProfile(std::move(profile), meta);
        } else if (itxt && keywordEnd != end &&
                   static_cast<size_t>(keywordEnd - data) == std::strlen(kPngXmpKeyword) &&
                   std::memcmp(data, kPngXmpKeyword, std::strlen(kPngXmpKeyword)) == 0 && end - keywordEnd >= 3) {
          const uint8_t compressed = keywordEnd[1], method = keywordEnd[2];
          const uint8_t* language = keywordEnd + 3;
          const uint8_t* languageEnd = std::find(language, end, 0);
          // When the language has no NUL, this becomes end, so the next search finds nothing and
          // the test after it rejects the chunk.
          const uint8_t* translated = languageEnd == end ? end : languageEnd + 1;
          const uint8_t* translatedEnd = std::find(translated, end, 0);
          if (translatedEnd != end && method == 0 && compressed <= 1) {
            const uint8_t* text = translatedEnd + 1;
            std::vector<uint8_t> packet;
            if (!compressed)
              packet.assign(text, end);
            else if (!MetaInflate(text, static_cast<size_t>(end - text), kPhotoXmpMax, &packet))
              packet.clear();
            // A plain text has not been bounded yet, as the chunk may be up to twice the limit.
            // The test also comes before any change to UTF-8, so a UTF-16 packet above the limit
            // is refused even if it would shrink below it.
            if (packet.size() <= kPhotoXmpMax) KeepXmp(std::move(packet), meta);
          }
        }
      }
    }
    p += 12 + static_cast<uint64_t>(length);
  }
}

// Searches from the given offset on; *at is written only when the text is found.
bool Contains(const uint8_t* data, size_t size, const char* text, size_t from, size_t* at) {
  const size_t n = std::strlen(text);
  if (size < n) return false;
  for (size_t i = from; i + n <= size; ++i)
    if (data[i] == static_cast<uint8_t>(text[0]) && std::memcmp(data + i, text, n) == 0) {
      *at = i;
      return true;
    }
  return false;
}

}  // namespace

PhotoMetaKind PhotoMetaKindOfPath(const char* path) {
  if (!path) return kPhotoMetaNone;
  if (FileExtEquals(path, "jpg") || FileExtEquals(path, "jpeg")) return kPhotoMetaJpeg;
  if (FileExtEquals(path, "tif") || FileExtEquals(path, "tiff")) return kPhotoMetaTiff;
  if (FileExtEquals(path, "png")) return kPhotoMetaPng;
  return kPhotoMetaNone;
}

size_t PhotoProfileCheckedSize(const uint8_t* data, size_t size) {
  // 132 bytes are the 128-byte header and the tag count after it, the least that the reads below
  // need.
  if (!data || size < 132 || size > kPhotoProfileMax) return 0;
  const uint32_t declared = MetaGet32(data, false);
  if (declared < 132 || declared > size || std::memcmp(data + 36, "acsp", 4) != 0) return 0;
  const uint32_t tags = MetaGet32(data + 128, false);
  // Dividing avoids a product that could wrap for a huge count. A declared size of 156 leaves 24
  // bytes, so at most 2 tags of 12 bytes.
  if (tags > (declared - 132) / 12) return 0;
  for (uint32_t i = 0; i < tags; ++i) {
    const uint8_t* t = data + 132 + 12 * i;
    // Held in 64 bits so that the sum of two large 32-bit values can't wrap and slip under the
    // declared size.
    const uint64_t at = MetaGet32(t + 4, false), bytes = MetaGet32(t + 8, false);
    if (at < 128 || at + bytes > declared) return 0;
  }
  return declared;
}

bool PhotoXmpValid(const uint8_t* data, size_t size) {
  if (!data || size == 0 || size > kPhotoXmpMax) return false;
  size_t open = 0, close = 0;
  // The closing tag is searched for from the opening one on, so one that comes earlier does not
  // count. If this pair is not whole, the rdf:RDF pair may still pass.
  if (Contains(data, size, "<x:xmpmeta", 0, &open) && Contains(data, size, "</x:xmpmeta>", open, &close)) return true;
  return Contains(data, size, "<rdf:RDF", 0, &open) && Contains(data, size, "</rdf:RDF>", open, &close);
}

PhotoMeta MetaRead(const MetaSource& source, PhotoMetaKind kind) {
  // Each reader fills in what it finds and stops at the first damage, so a broken file gives what
  // was kept up to there, or two empty vectors.
  PhotoMeta meta;
  switch (kind) {
    case kPhotoMetaJpeg: ReadJpeg(source, &meta); break;
    case kPhotoMetaTiff: ReadTiff(source, &meta); break;
    case kPhotoMetaPng: ReadPng(source, &meta); break;
    default: break;
  }
  return meta;
}

PhotoMeta PhotoMetaFromBytes(const uint8_t* data, size_t size, PhotoMetaKind kind) {
  return MetaRead(MetaMemorySource(data, size), kind);
}

PhotoMeta PhotoMetaFromFile(const char* path, PhotoMetaKind kind) {
  if (!path) return {};
  MetaFileSource source(path);
  if (!source.Open()) return {};
  return MetaRead(source, kind);
}

void PhotoMetaReadFromFile(const char* path, uint8_t** profile, int32_t* profileSize, uint8_t** xmp,
                           int32_t* xmpSize) {
  *profile = *xmp = nullptr;
  *profileSize = *xmpSize = 0;
  // The kind comes from the extension alone; a null path or another extension gives an empty
  // result, and the outputs stay null and 0.
  const PhotoMeta meta = PhotoMetaFromFile(path, PhotoMetaKindOfPath(path));
  auto block = [](const std::vector<uint8_t>& bytes, uint8_t** out, int32_t* size) {
    if (bytes.empty()) return;
    *out = ExifBlobCopy(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The size is set only when the copy succeeded, so a null block goes with size 0.
    if (*out) *size = static_cast<int32_t>(bytes.size());
  };
  block(meta.profile, profile, profileSize);
  block(meta.xmp, xmp, xmpSize);
}
