// Writing a photo's Photoshop image resources and IPTC record into a saved
// JPEG or TIFF file: APP13 segments after the leading APPn segments of a
// JPEG, the two tags in a new IFD0 of a TIFF file.
#include <algorithm>
#include <cstring>

#include "core/base/md5.h"
#include "io/exif/photo_meta_bytes.h"
#include "io/exif/photo_res.h"

namespace {

const char kPhotoshopName[] = "Photoshop 3.0";  // with its NUL: 14 bytes

// Where the APP13 segments go in a saved JPEG file: after the run of APPn
// segments that follows its start marker (JFIF, Exif, XMP, the profile).
// False when the file is no JPEG file.
bool JpegInsertPoint(const MetaSource& file, uint64_t* at) {
  uint8_t head[4];
  if (!file.Read(0, head, 2) || head[0] != 0xFF || head[1] != 0xD8) return false;
  uint64_t p = 2;
  while (file.Read(p, head, 4) && head[0] == 0xFF && head[1] >= 0xE0 && head[1] <= 0xEF) {
    const uint32_t bytes = MetaGet16(head + 2, false);
    if (bytes < 2 || p + 2 + bytes > file.Length()) break;
    p += 2 + bytes;
  }
  *at = p;
  return true;
}

bool InsertJpeg(const char* path, const std::vector<uint8_t>& block) {
  uint64_t at = 0;
  {
    const MetaFileSource file(path);
    if (!file.Open() || !JpegInsertPoint(file, &at)) return false;
  }
  return MetaInsertBytes(path, at, PhotoJpegResSegments(block.data(), block.size()));
}

// Which of the two tags a TIFF file's IFD0 holds already.
bool TiffHolds(const char* path, bool* iptc, bool* resources) {
  *iptc = *resources = false;
  const MetaFileSource file(path);
  MetaTiffIfd0 ifd0;
  if (!MetaReadTiffIfd0(file, &ifd0)) return false;
  for (uint32_t i = 0; i < ifd0.count; ++i) {
    const uint32_t tag = MetaGet16(ifd0.entries.data() + 12 * i, ifd0.little);
    *iptc = *iptc || tag == kTiffIptcTag;
    *resources = *resources || tag == kTiffResourcesTag;
  }
  return true;
}

// The IPTC record goes into its own tag, as Photoshop and other writers
// put it (a byte string declared as LONGs); the other resources into
// theirs, so that the record is held once.
bool InsertTiff(const char* path, const std::vector<uint8_t>& block) {
  bool holdsIptc = false, holdsResources = false;
  if (!TiffHolds(path, &holdsIptc, &holdsResources)) return false;
  std::vector<MetaTiffTag> tags;
  std::vector<uint8_t> iptc = PhotoResData(block, kResIptcId);
  iptc.resize(PhotoIptcCheckedSize(iptc.data(), iptc.size()));
  std::vector<uint8_t> rest = PhotoResWithout(block, kResIptcId);
  if (!holdsIptc && !iptc.empty()) {
    // The tag holds whole LONGs: the record is padded with zeros, and a
    // digest of the record that was current stays current for those bytes.
    const std::vector<uint8_t> digest = PhotoResData(rest, kResIptcDigestId);
    uint8_t md5[16];
    Md5Digest(iptc.data(), iptc.size(), md5);
    iptc.resize((iptc.size() + 3) / 4 * 4, 0);
    if (digest.size() == 16 && std::memcmp(digest.data(), md5, 16) == 0) {
      Md5Digest(iptc.data(), iptc.size(), md5);
      rest = PhotoResReplaced(rest, kResIptcDigestId, std::vector<uint8_t>(md5, md5 + 16));
    }
    tags.push_back({kTiffIptcTag, 4, iptc});
  }
  if (!holdsResources && !rest.empty()) tags.push_back({kTiffResourcesTag, 1, rest});
  return tags.empty() || MetaInsertTiffTags(path, tags);
}

}  // namespace

std::vector<uint8_t> PhotoJpegResSegments(const uint8_t* block, size_t size) {
  std::vector<uint8_t> out;
  if (!block || size == 0) return out;
  for (size_t at = 0; at < size; at += kJpegResChunk) {
    const size_t bytes = std::min<size_t>(kJpegResChunk, size - at);
    out.push_back(0xFF);
    out.push_back(0xED);
    MetaPut16(&out, static_cast<uint32_t>(2 + sizeof(kPhotoshopName) + bytes), false);
    out.insert(out.end(), kPhotoshopName, kPhotoshopName + sizeof(kPhotoshopName));
    out.insert(out.end(), block + at, block + at + bytes);
  }
  return out;
}

int PhotoResInsertIntoFile(const char* path, PhotoMetaKind kind, const uint8_t* block, int32_t size, int* leftOut) {
  *leftOut = 0;
  if (!path) return 0;
  if (!block || size <= 0) return 1;
  std::vector<uint8_t> bytes(block, block + size);
  bytes.resize(PhotoResCheckedSize(bytes.data(), bytes.size()));
  if (bytes.empty()) return 1;
  switch (kind) {
    case kPhotoMetaJpeg:
      // What the file holds already stays, and is not doubled.
      if (!PhotoResFromFile(path, kind).empty()) return 1;
      return InsertJpeg(path, bytes) ? 1 : 0;
    case kPhotoMetaTiff: return InsertTiff(path, bytes) ? 1 : 0;
    default: *leftOut = 1; return 1;
  }
}
