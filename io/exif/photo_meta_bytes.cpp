#include "io/exif/photo_meta_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

MetaFileSource::MetaFileSource(const char* path) : m_file(PlatFileOpenRead(path)) {
  m_length = m_file == kPlatNoFile ? 0 : PlatFileGetLength(m_file);
}

MetaFileSource::~MetaFileSource() {
  if (m_file != kPlatNoFile) PlatFileClose(m_file);
}

bool MetaFileSource::Open() const { return m_file != kPlatNoFile; }

bool MetaFileSource::Read(uint64_t at, void* out, uint32_t bytes) const {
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

void MetaPut16(std::vector<uint8_t>* out, uint32_t value, bool little) {
  const uint8_t lo = static_cast<uint8_t>(value), hi = static_cast<uint8_t>(value >> 8);
  out->push_back(little ? lo : hi);
  out->push_back(little ? hi : lo);
}

void MetaPut32(std::vector<uint8_t>* out, uint32_t value, bool little) {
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
    if (out->size() + produced > most) {
      status = Z_MEM_ERROR;
      break;
    }
    out->insert(out->end(), buffer, buffer + produced);
    // No progress with input left means the stream is cut off.
    if (status == Z_BUF_ERROR || (status == Z_OK && produced == 0 && z.avail_in == 0)) break;
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) out->clear();
  return status == Z_STREAM_END;
}

bool MetaDeflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  uLongf bound = compressBound(static_cast<uLong>(size));
  out->resize(bound);
  if (compress2(out->data(), &bound, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
    out->clear();
    return false;
  }
  out->resize(bound);
  return true;
}
