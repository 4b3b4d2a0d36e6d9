// What the reading and the writing of photo profiles and packets share:
// the bytes of a file to read from, big- and little-endian numbers, and
// zlib's inflate, deflate and CRC for PNG chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Rewrites a saved file with the added bytes at offset at (at most its
// length), as the profile and packet are written in (photo_meta_write.cpp):
// the new file takes the saved one's place once written whole. False when
// the rewrite failed and the saved file stays as it was.
bool MetaInsertIntoFile(const char* path, uint64_t at, std::vector<uint8_t> added);
