// Writing a colour profile and an XMP packet into a saved JPEG, TIFF or PNG
// file. The writer's file stays as it is around what is added: a JPEG gets
// its segments after the leading APP0 and Exif segments, a PNG its chunks
// after IHDR, and a TIFF file a new IFD0 at its end (the old one's entries
// with the two tags added) that the header points to. The new file is
// written beside the saved one and takes its place in one step only once
// every byte has been written.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/plat/plat.h"
#include "io/exif/photo_meta.h"
#include "io/exif/photo_meta_bytes.h"
#include "io/exif/photo_xmp_ext.h"

namespace {

constexpr uint32_t kCopyChunk = 1 << 20;

// A part of the new file: bytes of its own, or a range of the saved file.
struct Piece {
  std::vector<uint8_t> bytes;
  uint64_t from = 0, length = 0;
  bool own = false;
};
Piece Own(std::vector<uint8_t> bytes) {
  Piece piece;
  piece.bytes = std::move(bytes);
  piece.own = true;
  return piece;
}
Piece Range(uint64_t from, uint64_t length) {
  Piece piece;
  piece.from = from;
  piece.length = length;
  return piece;
}

bool FreeSiblingName(const char* path, char* out) {
  for (int n = 0; n < 100; ++n) {
    const int written = std::snprintf(out, kPlatMaxPath, "%s.xmp%d", path, n);
    if (written < 0 || written >= static_cast<int>(kPlatMaxPath)) return false;
    PlatFile existing = PlatFileOpenRead(out);
    if (existing == kPlatNoFile) return true;
    PlatFileClose(existing);
  }
  return false;
}

// Writes the pieces as the new file and puts it in the saved file's place;
// on any failure the saved file stays as it was.
bool Rewrite(const char* path, const std::vector<Piece>& pieces) {
  char newPath[kPlatMaxPath];
  if (!FreeSiblingName(path, newPath)) return false;
  PlatFile saved = PlatFileOpenRead(path);
  if (saved == kPlatNoFile) return false;
  PlatFile target = PlatFileCreate(newPath);
  if (target == kPlatNoFile) {
    PlatFileClose(saved);
    return false;
  }
  bool ok = true;
  uint64_t dest = 0;
  std::vector<uint8_t> buffer;
  for (const Piece& piece : pieces) {
    if (!ok) break;
    if (piece.own) {
      const uint32_t n = static_cast<uint32_t>(piece.bytes.size());
      ok = PlatFileWriteAt(target, dest, piece.bytes.data(), n) == n;
      dest += n;
      continue;
    }
    uint64_t at = piece.from, left = piece.length;
    buffer.resize(static_cast<size_t>(std::min<uint64_t>(left, kCopyChunk)));
    while (ok && left > 0) {
      const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(left, kCopyChunk));
      ok = PlatFileReadAt(saved, at, buffer.data(), n) == n && PlatFileWriteAt(target, dest, buffer.data(), n) == n;
      at += n;
      dest += n;
      left -= n;
    }
  }
  ok = ok && PlatFileGetLength(target) == dest;
  PlatFileClose(target);
  PlatFileClose(saved);
  ok = ok && PlatFileReplace(newPath, path);
  if (!ok) PlatFileDelete(newPath);
  return ok;
}

// The saved file of length bytes rewritten with the added bytes at offset at.
bool InsertInto(const char* path, uint64_t length, uint64_t at, std::vector<uint8_t> added) {
  if (added.empty()) return true;
  std::vector<Piece> pieces;
  pieces.push_back(Range(0, at));
  pieces.push_back(Own(std::move(added)));
  pieces.push_back(Range(at, length - at));
  return Rewrite(path, pieces);
}

class SavedFile {
 public:
  explicit SavedFile(const char* path) : m_file(PlatFileOpenRead(path)) {
    m_length = m_file == kPlatNoFile ? 0 : PlatFileGetLength(m_file);
  }
  ~SavedFile() { Close(); }
  void Close() {
    if (m_file != kPlatNoFile) PlatFileClose(m_file);
    m_file = kPlatNoFile;
  }
  bool Open() const { return m_file != kPlatNoFile; }
  uint64_t Length() const { return m_length; }
  bool Read(uint64_t at, void* out, uint32_t bytes) const {
    return at <= m_length && bytes <= m_length - at && PlatFileReadAt(m_file, at, out, bytes) == bytes;
  }

 private:
  PlatFile m_file;
  uint64_t m_length = 0;
};

void Append(std::vector<uint8_t>* out, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// ---- JPEG ---------------------------------------------------------------------

bool InsertJpeg(const char* path, const std::vector<uint8_t>& profile, const std::vector<uint8_t>& xmp) {
  uint64_t p = 0, length = 0;
  {
    SavedFile file(path);
    uint8_t head[2];
    if (!file.Open() || !file.Read(0, head, 2) || head[0] != 0xFF || head[1] != 0xD8) return false;
    length = file.Length();
    // After the JFIF segment and the Exif segment, whichever comes first.
    p = 2;
    for (;;) {
      uint8_t segment[10];
      if (!file.Read(p, segment, 4) || segment[0] != 0xFF) break;
      const uint32_t bytes = MetaGet16(segment + 2, false);
      bool lead = segment[1] == 0xE0;
      if (segment[1] == 0xE1 && bytes >= 8 && file.Read(p + 4, segment + 4, 6))
        lead = std::memcmp(segment + 4, "Exif\0\0", 6) == 0;
      if (!lead || bytes < 2 || p + 2 + bytes > length) break;
      p += 2 + bytes;
    }
  }
  std::vector<uint8_t> added = PhotoJpegProfileSegments(profile.data(), profile.size());
  const std::vector<uint8_t> segments = XmpJpegSegments(xmp.data(), xmp.size());
  Append(&added, segments.data(), segments.size());
  return InsertInto(path, length, p, std::move(added));
}

// ---- TIFF ---------------------------------------------------------------------

}  // namespace

bool MetaInsertBytes(const char* path, uint64_t at, std::vector<uint8_t> added) {
  uint64_t length = 0;
  {
    SavedFile file(path);
    if (!file.Open()) return false;
    length = file.Length();
  }
  if (at > length) return false;
  return InsertInto(path, length, at, std::move(added));
}

bool MetaInsertTiffTags(const char* path, const std::vector<MetaTiffTag>& tags) {
  MetaTiffIfd0 ifd0;
  uint64_t length = 0;
  {
    const MetaFileSource file(path);
    if (!MetaReadTiffIfd0(file, &ifd0)) return false;
    length = file.Length();
  }
  const bool little = ifd0.little;
  const uint32_t count = ifd0.count;
  const std::vector<uint8_t>& entries = ifd0.entries;

  // The new values and IFD go after the file's end, each at an even offset.
  std::vector<uint8_t> tail;
  if (length & 1) tail.push_back(0);
  struct Added {
    uint32_t tag, type, count, offset;
  };
  std::vector<Added> added;
  auto value = [&](uint32_t tag, uint32_t type, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    // A LONG tag's bytes are whole values (a byte string written as LONGs).
    const uint32_t count = static_cast<uint32_t>(type == 4 ? (bytes.size() + 3) / 4 : bytes.size());
    added.push_back({tag, type, count, static_cast<uint32_t>(length + tail.size())});
    Append(&tail, bytes.data(), bytes.size());
    while (tail.size() & (type == 4 ? 3 : 1)) tail.push_back(0);
  };
  for (const MetaTiffTag& tag : tags) value(tag.tag, tag.type, tag.bytes);
  if (added.empty()) return true;
  const uint64_t newIfd = length + tail.size();
  if (newIfd + 2 + 12 * (count + added.size()) + 4 > 0xFFFFFFFFu) return false;

  // Every old entry but those of the tags added, and the added ones, in the
  // order of their tags.
  struct Entry {
    uint32_t tag;
    std::vector<uint8_t> bytes;
  };
  std::vector<Entry> list;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = entries.data() + 12 * i;
    const uint32_t tag = MetaGet16(e, little);
    if (std::any_of(added.begin(), added.end(), [tag](const Added& a) { return a.tag == tag; })) continue;
    list.push_back({tag, std::vector<uint8_t>(e, e + 12)});
  }
  for (const Added& a : added) {
    std::vector<uint8_t> bytes;
    MetaPut16(&bytes, a.tag, little);
    MetaPut16(&bytes, a.type, little);
    MetaPut32(&bytes, a.count, little);
    MetaPut32(&bytes, a.offset, little);
    list.push_back({a.tag, bytes});
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  if (list.size() > 0xFFFF) return false;
  MetaPut16(&tail, static_cast<uint32_t>(list.size()), little);
  for (const Entry& entry : list) Append(&tail, entry.bytes.data(), 12);
  Append(&tail, entries.data() + 12 * count, 4);  // the next IFD, as it was

  std::vector<uint8_t> pointer;
  MetaPut32(&pointer, static_cast<uint32_t>(newIfd), little);
  std::vector<Piece> pieces;
  pieces.push_back(Range(0, 4));
  pieces.push_back(Own(pointer));
  pieces.push_back(Range(8, length - 8));
  pieces.push_back(Own(std::move(tail)));
  return Rewrite(path, pieces);
}

namespace {

bool InsertTiff(const char* path, const std::vector<uint8_t>& profile, const std::vector<uint8_t>& xmp) {
  std::vector<MetaTiffTag> tags;
  if (!profile.empty()) tags.push_back({kTiffProfileTag, 7, profile});
  if (!xmp.empty()) tags.push_back({kTiffXmpTag, 1, xmp});
  return MetaInsertTiffTags(path, tags);
}

// ---- PNG ----------------------------------------------------------------------

std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  MetaPut32(&out, static_cast<uint32_t>(data.size()), false);
  Append(&out, type, 4);
  Append(&out, data.data(), data.size());
  MetaPut32(&out, MetaPngCrc(out.data() + 4, data.size() + 4), false);
  return out;
}

bool InsertPng(const char* path, const std::vector<uint8_t>& profile, const std::vector<uint8_t>& xmp) {
  uint64_t p = 0, length = 0;
  {
    SavedFile file(path);
    uint8_t head[16];
    if (!file.Open() || !file.Read(0, head, 16) || std::memcmp(head, kPngSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
      return false;
    length = file.Length();
    p = 8 + 12 + static_cast<uint64_t>(MetaGet32(head + 8, false));
    if (p > length) return false;
  }
  std::vector<uint8_t> added;
  if (!profile.empty()) {
    // The profile's name, the compression method 0 and the zlib stream.
    static const char kName[] = "ICC profile";
    std::vector<uint8_t> data(kName, kName + sizeof(kName));
    data.push_back(0);
    std::vector<uint8_t> stream;
    if (!MetaDeflate(profile.data(), profile.size(), &stream)) return false;
    Append(&data, stream.data(), stream.size());
    const std::vector<uint8_t> chunk = PngChunk("iCCP", data);
    Append(&added, chunk.data(), chunk.size());
  }
  if (!xmp.empty()) {
    // The keyword, uncompressed, no language and no translated keyword.
    static const char kKeyword[] = "XML:com.adobe.xmp";
    std::vector<uint8_t> data(kKeyword, kKeyword + sizeof(kKeyword));
    for (int i = 0; i < 4; ++i) data.push_back(0);
    Append(&data, xmp.data(), xmp.size());
    const std::vector<uint8_t> chunk = PngChunk("iTXt", data);
    Append(&added, chunk.data(), chunk.size());
  }
  return InsertInto(path, length, p, std::move(added));
}

}  // namespace

std::vector<uint8_t> PhotoJpegProfileSegments(const uint8_t* profile, size_t size) {
  std::vector<uint8_t> out;
  if (!profile || size == 0) return out;
  const size_t count = (size + kJpegProfileChunk - 1) / kJpegProfileChunk;
  if (count > 255) return out;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * kJpegProfileChunk, bytes = std::min<size_t>(kJpegProfileChunk, size - at);
    out.push_back(0xFF);
    out.push_back(0xE2);
    MetaPut16(&out, static_cast<uint32_t>(2 + 14 + bytes), false);
    Append(&out, "ICC_PROFILE", 12);
    out.push_back(static_cast<uint8_t>(i + 1));
    out.push_back(static_cast<uint8_t>(count));
    Append(&out, profile + at, bytes);
  }
  return out;
}

int PhotoMetaInsertIntoFile(const char* path, PhotoMetaKind kind, const uint8_t* profile, int32_t profileSize,
                            const uint8_t* xmp, int32_t xmpSize) {
  if (!path) return 0;
  std::vector<uint8_t> p, x;
  if (profile && profileSize > 0) p.assign(profile, profile + profileSize);
  if (xmp && xmpSize > 0) x.assign(xmp, xmp + xmpSize);
  if (p.empty() && x.empty()) return 1;
  // What the writer wrote itself stays; only what the file lacks is added.
  const PhotoMeta there = PhotoMetaFromFile(path, kind);
  if (!there.profile.empty()) p.clear();
  if (!there.xmp.empty()) x.clear();
  if (p.empty() && x.empty()) return 1;
  switch (kind) {
    case kPhotoMetaJpeg: return InsertJpeg(path, p, x) ? 1 : 0;
    case kPhotoMetaTiff: return InsertTiff(path, p, x) ? 1 : 0;
    case kPhotoMetaPng: return InsertPng(path, p, x) ? 1 : 0;
    default: return 1;
  }
}
