/*
 * Parsers reach a file or a memory block through one bounds-checked Read, which lets them pass
 * offsets taken straight from a damaged file and just test the result. The number helpers take the
 * byte order as a flag, which MetaReadTiffIfd0 finds first and then hands to each later read. The
 * zlib helpers work on whole buffers and leave the output empty when they fail.
 */
#include "io/exif/photo_meta_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

MetaFileSource::MetaFileSource(const char* path) : m_file(path ? PlatFileOpenRead(path) : kPlatNoFile) {
  // The length is taken once here, and Read checks against this value from then on.
  m_length = m_file == kPlatNoFile ? 0 : PlatFileGetLength(m_file);
}

MetaFileSource::~MetaFileSource() {
  if (m_file != kPlatNoFile) PlatFileClose(m_file);
}

bool MetaFileSource::Open() const { return m_file != kPlatNoFile; }

bool MetaFileSource::Read(uint64_t at, void* out, uint32_t bytes) const {
  // The check subtracts because at + bytes could wrap for a huge offset; the first test keeps
  // m_length - at from wrapping in turn.
  if (at > m_length || bytes > m_length - at) return false;
  return bytes == 0 || PlatFileReadAt(m_file, at, out, bytes) == bytes;
}

bool MetaMemorySource::Read(uint64_t at, void* out, uint32_t bytes) const {
  if (at > m_size || bytes > m_size - at) return false;
  if (bytes) std::memcpy(out, m_data + at, bytes);
  return true;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t MetaGet16(const uint8_t* p, bool little) {
  return little ? static_cast<uint32_t>(p[0] | p[1] << 8) : static_cast<uint32_t>(p[0] << 8 | p[1]);
}

uint32_t MetaGet32(const uint8_t* p, bool little) {
  return little ? MetaGet16(p, true) | MetaGet16(p + 2, true) << 16 : MetaGet16(p, false) << 16 | MetaGet16(p + 2, false);
}

bool MetaReadTiffIfd0(const MetaSource& file, MetaTiffIfd0* out) {
  uint8_t head[8];
  if (!file.Read(0, head, 8)) return false;
  out->little = head[0] == 'I' && head[1] == 'I';
  if ((!out->little && !(head[0] == 'M' && head[1] == 'M')) || MetaGet16(head + 2, out->little) != 42) return false;
  out->at = MetaGet32(head + 4, out->little);
  uint8_t countBytes[2];
  if (!file.Read(out->at, countBytes, 2)) return false;
  out->count = MetaGet16(countBytes, out->little);
  // Three entries make 12 * 3 + 4 = 40 bytes. The count has 16 bits, so the cast to uint32_t below
  // loses nothing.
  out->entries.resize(12 * static_cast<size_t>(out->count) + 4);
  return file.Read(out->at + 2, out->entries.data(), static_cast<uint32_t>(out->entries.size()));
}

void MetaPut16(std::vector<uint8_t>* out, uint32_t value, bool little) {
  const uint8_t lo = static_cast<uint8_t>(value), hi = static_cast<uint8_t>(value >> 8);
  out->push_back(little ? lo : hi);
  out->push_back(little ? hi : lo);
}

void MetaPut32(std::vector<uint8_t>* out, uint32_t value, bool little) {
  // 0x11223344 goes out as 44 33 22 11 when little, else as 11 22 33 44.
  MetaPut16(out, little ? value & 0xFFFF : value >> 16, little);
  MetaPut16(out, little ? value >> 16 : value & 0xFFFF, little);
}

uint32_t MetaPngCrc(const uint8_t* data, size_t size) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

bool MetaInflate(const uint8_t* data, size_t size, size_t most, std::vector<uint8_t>* out) {
  out->clear();
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  uint8_t buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof(buffer);
    status = inflate(&z, Z_NO_FLUSH);
    const size_t produced = sizeof(buffer) - z.avail_out;
    // Tested before the bytes are appended, so out stays within most however far a small stream
    // would inflate.
    if (out->size() + produced > most) {
      status = Z_MEM_ERROR;
      break;
    }
    out->insert(out->end(), buffer, buffer + produced);
    // No progress with input left means the stream is cut off.
    if (status == Z_BUF_ERROR || (status == Z_OK && produced == 0 && z.avail_in == 0)) break;
  }
  inflateEnd(&z);
  // What a damaged or cut-off stream gave so far is dropped, so a caller can't take part of it for
  // the whole.
  if (status != Z_STREAM_END) out->clear();
  return status == Z_STREAM_END;
}

bool MetaDeflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  // Room for the worst case; compress2 then sets bound to the size it really wrote, and the second
  // resize cuts the vector to that.
  uLongf bound = compressBound(static_cast<uLong>(size));
  out->resize(bound);
  if (compress2(out->data(), &bound, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
    out->clear();
    return false;
  }
  out->resize(bound);
  return true;
}
