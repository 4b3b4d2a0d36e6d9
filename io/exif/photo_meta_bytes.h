// What the reading and the writing of photo profiles and packets share:
// the bytes of a file to read from, big- and little-endian numbers, and
// zlib's inflate, deflate and CRC for PNG chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/plat/plat.h"
#include "io/exif/photo_meta.h"

// Random access to the bytes of a file or of memory.
class MetaSource {
 public:
  virtual ~MetaSource() = default;
  virtual uint64_t Length() const = 0;
  // False when not all of at..at+bytes are there.
  virtual bool Read(uint64_t at, void* out, uint32_t bytes) const = 0;
};
PhotoMeta MetaRead(const MetaSource& source, PhotoMetaKind kind);

// IFD0 of a TIFF file: its byte order, where it lies, and its entries (12
// bytes each) followed by the next IFD's offset. False when the file is no
// TIFF file or IFD0 is not there whole.
struct MetaTiffIfd0 {
  bool little = true;
  uint64_t at = 0;
  uint32_t count = 0;
  std::vector<uint8_t> entries;
};
bool MetaReadTiffIfd0(const MetaSource& file, MetaTiffIfd0* out);

// The bytes of a file, open while the object lives (Open() false when it
// cannot be opened or there is no path: it then has no bytes), and bytes
// held in memory.
class MetaFileSource : public MetaSource {
 public:
  explicit MetaFileSource(const char* path);
  ~MetaFileSource() override;
  MetaFileSource(const MetaFileSource&) = delete;
  MetaFileSource& operator=(const MetaFileSource&) = delete;
  bool Open() const;
  uint64_t Length() const override { return m_length; }
  bool Read(uint64_t at, void* out, uint32_t bytes) const override;

 private:
  PlatFile m_file;
  uint64_t m_length = 0;
};

class MetaMemorySource : public MetaSource {
 public:
  MetaMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
  uint64_t Length() const override { return m_size; }
  bool Read(uint64_t at, void* out, uint32_t bytes) const override;

 private:
  const uint8_t* m_data;
  size_t m_size;
};

constexpr uint32_t kTiffProfileTag = 34675;
constexpr uint32_t kTiffXmpTag = 700;
extern const uint8_t kPngSignature[8];

uint32_t MetaGet16(const uint8_t* p, bool little);
uint32_t MetaGet32(const uint8_t* p, bool little);
void MetaPut16(std::vector<uint8_t>* out, uint32_t value, bool little);
void MetaPut32(std::vector<uint8_t>* out, uint32_t value, bool little);

// The CRC of a PNG chunk over its type and data.
uint32_t MetaPngCrc(const uint8_t* data, size_t size);
// A zlib stream inflated into out; false when it is damaged, ends early or
// inflates to more than most bytes.
bool MetaInflate(const uint8_t* data, size_t size, size_t most, std::vector<uint8_t>* out);
// The bytes as a zlib stream; false when zlib fails.
bool MetaDeflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out);

// Rewrites of a saved file that take its place only once written whole;
// false when the rewrite failed and the file stays as it was. The bytes
// added at an offset; IFD0 of a TIFF file written anew at its end with the
// tags (of a type, their values' bytes) added, in place of any of the same
// tag. The bytes of a LONG tag are a byte string padded to whole values.
bool MetaInsertBytes(const char* path, uint64_t at, std::vector<uint8_t> added);
struct MetaTiffTag {
  uint32_t tag, type;
  std::vector<uint8_t> bytes;
};
bool MetaInsertTiffTags(const char* path, const std::vector<MetaTiffTag>& tags);
