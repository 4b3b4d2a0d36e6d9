// Reading a photo's Photoshop image resources and IPTC record from a JPEG
// or TIFF file: the segment heads of a JPEG up to its scan and the APP13
// segments, IFD0 of a TIFF file and the two tags' values.
#include <algorithm>
#include <cstring>
#include <utility>

#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "io/exif/photo_meta_bytes.h"
#include "io/exif/photo_res.h"

namespace {

const char kPhotoshopName[] = "Photoshop 3.0";  // with its NUL: 14 bytes

// The signatures of resources that Photoshop and other programs write.
bool KnownSignature(const uint8_t* p) {
  for (const char* sign : {"8BIM", "PHUT", "AgHg", "DCSR", "MeSa"})
    if (std::memcmp(p, sign, 4) == 0) return true;
  return false;
}

// One resource at `at` of a block: where its data lies and where the next
// resource begins; false when it is damaged or runs past the end.
bool ResourceAt(const uint8_t* data, size_t size, size_t at, uint32_t* id, size_t* dataAt, size_t* dataSize,
                size_t* next) {
  if (size - at < 4 + 2 + 2 + 4 || !KnownSignature(data + at)) return false;
  *id = MetaGet16(data + at + 4, false);
  // The name: its length byte and its bytes, padded to an even length.
  const size_t name = 1 + static_cast<size_t>(data[at + 6]);
  const size_t sizeAt = at + 6 + name + (name & 1);
  if (sizeAt + 4 > size) return false;
  const size_t bytes = MetaGet32(data + sizeAt, false);
  if (bytes > size - sizeAt - 4) return false;
  *dataAt = sizeAt + 4;
  *dataSize = bytes;
  // The last resource's padding byte may be missing.
  *next = std::min(size, *dataAt + bytes + (bytes & 1));
  return true;
}

std::vector<uint8_t> ReadBytes(const MetaSource& source, uint64_t at, uint32_t bytes) {
  std::vector<uint8_t> out(bytes);
  if (!source.Read(at, out.data(), bytes)) out.clear();
  return out;
}

// A block cut to its whole resources.
std::vector<uint8_t> Checked(std::vector<uint8_t> block) {
  block.resize(PhotoResCheckedSize(block.data(), block.size()));
  return block;
}

void PutResource(std::vector<uint8_t>* block, uint32_t id, const std::vector<uint8_t>& data) {
  block->insert(block->end(), {'8', 'B', 'I', 'M'});
  MetaPut16(block, id, false);
  block->push_back(0);  // an empty name, padded
  block->push_back(0);
  MetaPut32(block, static_cast<uint32_t>(data.size()), false);
  block->insert(block->end(), data.begin(), data.end());
  if (data.size() & 1) block->push_back(0);
}

// ---- JPEG -------------------------------------------------------------------

std::vector<uint8_t> ReadTiff(const MetaSource& source);

// The bytes of a part of another source, as a source of their own.
class PartSource : public MetaSource {
 public:
  PartSource(const MetaSource& source, uint64_t from, uint64_t length)
      : m_source(source), m_from(from), m_length(length) {}
  uint64_t Length() const override { return m_length; }
  bool Read(uint64_t at, void* out, uint32_t bytes) const override {
    return at <= m_length && bytes <= m_length - at && m_source.Read(m_from + at, out, bytes);
  }

 private:
  const MetaSource& m_source;
  uint64_t m_from, m_length;
};

std::vector<uint8_t> ReadJpeg(const MetaSource& source) {
  uint8_t head[2];
  if (!source.Read(0, head, 2) || head[0] != 0xFF || head[1] != 0xD8) return {};
  std::vector<uint8_t> block;
  uint64_t p = 2, exifAt = 0, exifBytes = 0;
  for (;;) {
    uint8_t marker[4];
    if (!source.Read(p, marker, 2) || marker[0] != 0xFF) break;
    if (marker[1] == 0xFF) {  // a fill byte before the marker
      ++p;
      continue;
    }
    const uint8_t m = marker[1];
    if (m == 0xDA || m == 0xD9) break;
    if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (!source.Read(p + 2, marker + 2, 2)) break;
    const uint32_t length = MetaGet16(marker + 2, false);
    if (length < 2 || p + 2 + length > source.Length()) break;
    const uint32_t bytes = length - 2;
    uint8_t name[sizeof(kPhotoshopName)];
    if (m == 0xED && bytes >= sizeof(name) && source.Read(p + 4, name, sizeof(name)) &&
        std::memcmp(name, kPhotoshopName, sizeof(name)) == 0) {
      const uint32_t part = bytes - static_cast<uint32_t>(sizeof(name));
      if (block.size() + part > kPhotoResMax) return {};
      const std::vector<uint8_t> piece = ReadBytes(source, p + 4 + sizeof(name), part);
      if (piece.size() != part) break;
      block.insert(block.end(), piece.begin(), piece.end());
    }
    uint8_t exif[6];
    if (m == 0xE1 && exifAt == 0 && bytes > 6 && source.Read(p + 4, exif, 6) && std::memcmp(exif, "Exif\0\0", 6) == 0) {
      exifAt = p + 10;
      exifBytes = bytes - 6;
    }
    p += 2 + length;
  }
  block = Checked(std::move(block));
  // Some writers put the record or the resources into IFD0 of the Exif
  // segment, as a TIFF file holds them; they are taken from there only when
  // no APP13 segment holds any.
  if (block.empty() && exifAt) block = ReadTiff(PartSource(source, exifAt, exifBytes));
  return block;
}

// ---- TIFF -------------------------------------------------------------------

// The value bytes of a BYTE, UNDEFINED or LONG entry as they lie in the file.
std::vector<uint8_t> TagBytes(const MetaSource& source, const uint8_t* e, bool little) {
  const uint32_t type = MetaGet16(e + 2, little), n = MetaGet32(e + 4, little);
  if ((type != 1 && type != 7 && type != 4) || n > (type == 4 ? kPhotoResMax / 4 : kPhotoResMax)) return {};
  const uint32_t bytes = type == 4 ? 4 * n : n;
  if (bytes <= 4) return std::vector<uint8_t>(e + 8, e + 8 + bytes);
  return ReadBytes(source, MetaGet32(e + 8, little), bytes);
}

std::vector<uint8_t> ReadTiff(const MetaSource& source) {
  uint8_t head[8];
  if (!source.Read(0, head, 8)) return {};
  const bool little = head[0] == 'I' && head[1] == 'I';
  if ((!little && !(head[0] == 'M' && head[1] == 'M')) || MetaGet16(head + 2, little) != 42) return {};
  const uint64_t ifd = MetaGet32(head + 4, little);
  uint8_t countBytes[2];
  if (!source.Read(ifd, countBytes, 2)) return {};
  const uint32_t count = MetaGet16(countBytes, little);
  const std::vector<uint8_t> entries = ReadBytes(source, ifd + 2, 12 * count);
  if (entries.size() != 12u * count) return {};
  std::vector<uint8_t> resources, iptc;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = entries.data() + 12 * i;
    const uint32_t tag = MetaGet16(e, little);
    if (tag == kTiffResourcesTag && resources.empty()) resources = Checked(TagBytes(source, e, little));
    if (tag != kTiffIptcTag || !iptc.empty()) continue;
    iptc = TagBytes(source, e, little);
    // A record that a writer turned as LONGs into the file's byte order
    // is turned back.
    if (MetaGet16(e + 2, little) == 4 && little && iptc.size() >= 4 && iptc[0] != 0x1C && iptc[3] == 0x1C)
      for (size_t k = 0; k + 4 <= iptc.size(); k += 4) {
        std::swap(iptc[k], iptc[k + 3]);
        std::swap(iptc[k + 1], iptc[k + 2]);
      }
    iptc.resize(PhotoIptcCheckedSize(iptc.data(), iptc.size()));
  }
  // The record goes in as a resource unless the resources hold one.
  if (!iptc.empty() && PhotoResData(resources, kResIptcId).empty() &&
      resources.size() + iptc.size() + 13 <= kPhotoResMax)
    PutResource(&resources, kResIptcId, iptc);
  return resources;
}

}  // namespace

size_t PhotoResCheckedSize(const uint8_t* data, size_t size) {
  if (!data || size > kPhotoResMax) return 0;
  size_t at = 0;
  uint32_t id;
  size_t dataAt, dataSize, next;
  while (at < size && ResourceAt(data, size, at, &id, &dataAt, &dataSize, &next)) at = next;
  return at;
}

size_t PhotoIptcCheckedSize(const uint8_t* data, size_t size) {
  if (!data) return 0;
  size_t at = 0;
  // Each data set: the tag marker 0x1C, the record and data set numbers,
  // and a 2-byte size, or a 4-byte one behind the length of that size.
  while (size - at >= 5 && data[at] == 0x1C) {
    size_t bytes = MetaGet16(data + at + 3, false), head = 5;
    if (bytes & 0x8000) {
      const size_t lengthBytes = bytes & 0x7FFF;
      if (lengthBytes != 4 || size - at < 9) break;
      bytes = MetaGet32(data + at + 5, false);
      head = 9;
    }
    if (bytes > size - at - head) break;
    at += head + bytes;
  }
  if (at == 0) return 0;
  size_t end = at;
  while (end < size && data[end] == 0) ++end;
  return end == size ? size : at;
}

std::vector<uint8_t> PhotoResData(const std::vector<uint8_t>& block, uint32_t id) {
  size_t at = 0;
  uint32_t got;
  size_t dataAt, dataSize, next;
  while (at < block.size() && ResourceAt(block.data(), block.size(), at, &got, &dataAt, &dataSize, &next)) {
    if (got == id && std::memcmp(block.data() + at, "8BIM", 4) == 0)
      return std::vector<uint8_t>(block.begin() + dataAt, block.begin() + dataAt + dataSize);
    at = next;
  }
  return {};
}

std::vector<uint8_t> PhotoResWithout(const std::vector<uint8_t>& block, uint32_t id) {
  std::vector<uint8_t> out;
  size_t at = 0;
  uint32_t got;
  size_t dataAt, dataSize, next;
  while (at < block.size() && ResourceAt(block.data(), block.size(), at, &got, &dataAt, &dataSize, &next)) {
    if (got != id || std::memcmp(block.data() + at, "8BIM", 4) != 0) {
      out.insert(out.end(), block.begin() + at, block.begin() + next);
      if ((next - at) & 1) out.push_back(0);  // the last one's missing padding
    }
    at = next;
  }
  return out;
}

std::vector<uint8_t> PhotoResReplaced(const std::vector<uint8_t>& block, uint32_t id,
                                      const std::vector<uint8_t>& data) {
  size_t at = 0;
  uint32_t got;
  size_t dataAt, dataSize, next;
  while (at < block.size() && ResourceAt(block.data(), block.size(), at, &got, &dataAt, &dataSize, &next)) {
    if (got == id && std::memcmp(block.data() + at, "8BIM", 4) == 0) {
      std::vector<uint8_t> out(block.begin(), block.begin() + dataAt - 4);
      MetaPut32(&out, static_cast<uint32_t>(data.size()), false);
      out.insert(out.end(), data.begin(), data.end());
      if (data.size() & 1) out.push_back(0);
      out.insert(out.end(), block.begin() + next, block.end());
      return out;
    }
    at = next;
  }
  return block;
}

std::vector<uint8_t> PhotoResFromBytes(const uint8_t* data, size_t size, PhotoMetaKind kind) {
  const MetaMemorySource source(data, size);
  if (kind == kPhotoMetaJpeg) return ReadJpeg(source);
  if (kind == kPhotoMetaTiff) return ReadTiff(source);
  return {};
}

std::vector<uint8_t> PhotoResFromFile(const char* path, PhotoMetaKind kind) {
  if (!path) return {};
  const MetaFileSource source(path);
  if (!source.Open()) return {};
  if (kind == kPhotoMetaJpeg) return ReadJpeg(source);
  if (kind == kPhotoMetaTiff) return ReadTiff(source);
  return {};
}

void PhotoResReadFromFile(const char* path, uint8_t** block, int32_t* size) {
  *block = nullptr;
  *size = 0;
  const std::vector<uint8_t> bytes = PhotoResFromFile(path, PhotoMetaKindOfPath(path));
  if (bytes.empty()) return;
  *block = ExifBlobCopy(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (*block) *size = static_cast<int32_t>(bytes.size());
}

bool PhotoResLayerDataIn(const uint8_t* exifBlock, int32_t size) {
  if (!exifBlock || size <= 0) return false;
  c_Exif exif;
  return exif.FromBlob(exifBlock, static_cast<size_t>(size)) == 0 && exif.ifd0.FindTag(kTiffLayerDataTag) != nullptr;
}
