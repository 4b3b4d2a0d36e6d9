// Reading the texts, colour-space chunks and Exif data of a PNG file, and
// writing them into a saved one. Only the chunk heads are read on the way
// through the file, and the data of the chunks that are kept.
#include "io/exif/photo_meta_png.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/plat/plat.h"
#include "io/exif/exif.h"
#include "io/exif/photo_meta_bytes.h"

namespace {

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// One whole chunk: length, type, data and CRC.
struct Chunk {
  std::vector<uint8_t> bytes;
  const uint8_t* Type() const { return bytes.data() + 4; }
  const uint8_t* Data() const { return bytes.data() + 8; }
  size_t Length() const { return bytes.size() - 12; }
};

// Calls take(type, length) for every chunk head up to IEND (or where the
// file ends or a head is damaged); when it returns true the whole chunk is
// read and handed to keep(chunk) if its CRC matches. keep returns false to
// end the walk.
template <typename Take, typename Keep>
void WalkChunks(const MetaSource& source, Take take, Keep keep) {
  uint8_t signature[8];
  if (!source.Read(0, signature, 8) || std::memcmp(signature, kPngSignature, 8) != 0) return;
  for (uint64_t p = 8;;) {
    uint8_t head[8];
    if (!source.Read(p, head, 8)) return;
    const uint32_t length = MetaGet32(head, false);
    if (length > 0x7FFFFFFF || p + 12 + length > source.Length() || IsType(head + 4, "IEND")) return;
    if (take(head + 4, length)) {
      Chunk chunk;
      chunk.bytes.resize(12 + static_cast<size_t>(length));
      if (source.Read(p, chunk.bytes.data(), 12 + length) &&
          MetaPngCrc(chunk.bytes.data() + 4, length + 4) == MetaGet32(chunk.bytes.data() + 8 + length, false) &&
          !keep(chunk))
        return;
    }
    p += 12 + static_cast<uint64_t>(length);
  }
}

bool IsText(const uint8_t* type) { return IsType(type, "tEXt") || IsType(type, "zTXt") || IsType(type, "iTXt"); }

// The keyword of a text chunk (1 to 79 bytes and a NUL), or "" when there
// is none; *rest: the bytes after its NUL.
std::string Keyword(const Chunk& chunk, size_t* rest) {
  const uint8_t* data = chunk.Data();
  const size_t n = std::min<size_t>(chunk.Length(), 80);
  const uint8_t* end = std::find(data, data + n, 0);
  if (end == data + n || end == data) return "";
  *rest = static_cast<size_t>(end - data) + 1;
  return std::string(data, end);
}

bool SameText(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsExifProfileKeyword(const std::string& keyword) {
  return SameText(keyword, "Raw profile type exif") || SameText(keyword, "Raw profile type APP1");
}

// The text of a text chunk after its keyword, inflated; false when its
// fields are malformed or its stream damaged.
bool TextOf(const Chunk& chunk, size_t at, size_t most, std::vector<uint8_t>* text) {
  const uint8_t* data = chunk.Data();
  const size_t length = chunk.Length();
  if (IsType(chunk.Type(), "tEXt")) {
    text->assign(data + at, data + length);
    return text->size() <= most;
  }
  if (IsType(chunk.Type(), "zTXt"))
    return at < length && data[at] == 0 && MetaInflate(data + at + 1, length - at - 1, most, text);
  // iTXt: the compression flag and method, the language and the translated
  // keyword, each ended by a NUL.
  if (length - at < 2 || data[at] > 1 || data[at + 1] != 0) return false;
  const bool compressed = data[at] == 1;
  const uint8_t* end = data + length;
  const uint8_t* language = data + at + 2;
  const uint8_t* languageEnd = std::find(language, end, 0);
  if (languageEnd == end) return false;
  const uint8_t* translatedEnd = std::find(languageEnd + 1, end, 0);
  if (translatedEnd == end) return false;
  const uint8_t* body = translatedEnd + 1;
  if (compressed) return MetaInflate(body, static_cast<size_t>(end - body), most, text);
  text->assign(body, end);
  return text->size() <= most;
}

std::vector<uint8_t> ChunksOf(const MetaSource& source) {
  std::vector<uint8_t> out;
  int count = 0;
  bool srgb = false, gama = false, chrm = false;
  WalkChunks(
      source,
      [&](const uint8_t* type, uint32_t length) {
        if (count >= kPhotoPngChunkCount || out.size() + 12 + static_cast<uint64_t>(length) > kPhotoPngChunksMax)
          return false;
        return IsText(type) || (IsType(type, "sRGB") && !srgb && length == 1) ||
               (IsType(type, "gAMA") && !gama && length == 4) || (IsType(type, "cHRM") && !chrm && length == 32);
      },
      [&](const Chunk& chunk) {
        const uint8_t* type = chunk.Type();
        if (IsText(type)) {
          size_t at = 0;
          const std::string keyword = Keyword(chunk, &at);
          // Its text must be there whole, inflated where it is compressed.
          std::vector<uint8_t> text;
          if (keyword.empty() || IsExifProfileKeyword(keyword) || !TextOf(chunk, at, kPhotoPngChunksMax, &text))
            return true;
          if (IsType(type, "iTXt") && keyword == "XML:com.adobe.xmp") return true;
        } else if (IsType(type, "sRGB")) {
          if (chunk.Data()[0] > 3) return true;
          srgb = true;
        } else if (IsType(type, "gAMA")) {
          gama = true;
        } else {
          chrm = true;
        }
        out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
        ++count;
        return true;
      });
  return out;
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a raw profile text: white space, the profile's name, white
// space, its length in decimal, then twice as many hexadecimal digits, any
// white space between them. Empty when it is malformed or too long.
std::vector<uint8_t> RawProfileBytes(const std::vector<uint8_t>& text) {
  size_t i = 0;
  const size_t n = text.size();
  auto space = [&] {
    while (i < n && std::isspace(text[i])) ++i;
  };
  space();
  while (i < n && !std::isspace(text[i])) ++i;  // the name
  space();
  uint64_t length = 0;
  const size_t digits = i;
  while (i < n && text[i] >= '0' && text[i] <= '9' && length <= kPhotoPngExifMax) length = 10 * length + (text[i++] - '0');
  if (i == digits || length == 0 || length > kPhotoPngExifMax) return {};
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(length));
  int high = -1;
  for (; i < n && out.size() < length; ++i) {
    if (std::isspace(text[i])) continue;
    const int digit = HexDigit(text[i]);
    if (digit < 0) return {};
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  if (out.size() != length) return {};
  return out;
}

// The TIFF structure of Exif data, after a leading "Exif\0\0"; empty when
// it does not start with a TIFF header.
std::vector<uint8_t> TiffOf(std::vector<uint8_t> bytes) {
  static const uint8_t kExifHead[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), kExifHead, 6) == 0) bytes.erase(bytes.begin(), bytes.begin() + 6);
  static const uint8_t kLittle[4] = {'I', 'I', 42, 0}, kBig[4] = {'M', 'M', 0, 42};
  if (bytes.size() < 8 || (std::memcmp(bytes.data(), kLittle, 4) != 0 && std::memcmp(bytes.data(), kBig, 4) != 0))
    return {};
  return bytes;
}

std::vector<uint8_t> ExifOf(const MetaSource& source) {
  std::vector<uint8_t> exif, fromText;
  WalkChunks(
      source,
      [&](const uint8_t* type, uint32_t length) {
        // A compressed text may be a little longer than what it inflates to.
        if (IsType(type, "eXIf")) return length <= kPhotoPngExifMax;
        return fromText.empty() && IsText(type) && length <= 2 * kPhotoPngExifMax + 1024;
      },
      [&](const Chunk& chunk) {
        if (IsType(chunk.Type(), "eXIf")) {
          exif = TiffOf(std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Length()));
          return exif.empty();  // the first usable eXIf ends the walk
        }
        size_t at = 0;
        std::vector<uint8_t> text;
        // Hexadecimal digits, a line break every few dozen of them.
        if (IsExifProfileKeyword(Keyword(chunk, &at)) && TextOf(chunk, at, 3 * kPhotoPngExifMax, &text))
          fromText = TiffOf(RawProfileBytes(text));
        return true;
      });
  return exif.empty() ? fromText : exif;
}

// The chunks of a kept block, each checked to lie inside it.
bool BlockWhole(const uint8_t* block, size_t size) {
  for (size_t p = 0; p < size;) {
    if (size - p < 12) return false;
    const uint32_t length = MetaGet32(block + p, false);
    if (length > size - p - 12) return false;
    p += 12 + static_cast<size_t>(length);
  }
  return true;
}

}  // namespace

std::vector<uint8_t> PhotoPngChunksFromBytes(const uint8_t* data, size_t size) { return ChunksOf(MetaMemorySource(data, size)); }

std::vector<uint8_t> PhotoPngChunksFromFile(const char* path) {
  const MetaFileSource file(path);
  return file.Open() ? ChunksOf(file) : std::vector<uint8_t>();
}

std::vector<uint8_t> PhotoPngExifFromBytes(const uint8_t* data, size_t size) { return ExifOf(MetaMemorySource(data, size)); }

std::vector<uint8_t> PhotoPngExifFromFile(const char* path) {
  const MetaFileSource file(path);
  return file.Open() ? ExifOf(file) : std::vector<uint8_t>();
}

void PhotoPngChunksReadFromFile(const char* path, uint8_t** block, int32_t* size) {
  *block = nullptr;
  *size = 0;
  const std::vector<uint8_t> chunks = PhotoPngChunksFromFile(path);
  if (chunks.empty()) return;
  *block = ExifBlobCopy(chunks.data(), static_cast<int32_t>(chunks.size()));
  if (*block) *size = static_cast<int32_t>(chunks.size());
}

int PhotoPngInsertIntoFile(const char* path, const uint8_t* chunks, int32_t chunksSize, const uint8_t* exif,
                           int32_t exifSize) {
  if (!path) return 0;
  std::vector<uint8_t> added;
  if (chunks && chunksSize > 0 && BlockWhole(chunks, static_cast<size_t>(chunksSize)))
    added.assign(chunks, chunks + chunksSize);
  if (exif && exifSize > 0) {
    std::vector<uint8_t> chunk;
    MetaPut32(&chunk, static_cast<uint32_t>(exifSize), false);
    chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
    chunk.insert(chunk.end(), exif, exif + exifSize);
    MetaPut32(&chunk, MetaPngCrc(chunk.data() + 4, static_cast<size_t>(exifSize) + 4), false);
    added.insert(added.end(), chunk.begin(), chunk.end());
  }
  if (added.empty()) return 1;
  uint64_t at = 0;
  {
    const MetaFileSource file(path);
    uint8_t head[16];
    if (!file.Open() || !file.Read(0, head, 16) || std::memcmp(head, kPngSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
      return 0;
    at = 8 + 12 + static_cast<uint64_t>(MetaGet32(head + 8, false));
  }
  return MetaInsertBytes(path, at, std::move(added)) ? 1 : 0;
}
