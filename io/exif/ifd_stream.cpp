// The shared file of the IFDs and the byte stream over it.
#include "io/exif/ifd_stream.h"

#include <algorithm>
#include <cstring>

// Turns the number reads and writes of the IFD objects into byte copies at one shared position.
// c_IfdStream handles byte order and adds its base to relative positions, while c_IfdFile takes
// the bytes from a disk file through a one-block cache or from a memory image. Since the position
// belongs to the file, an IFD must seek again after another has used it. The stream's writers
// return nothing, so a failed write shows only in WritesOk.
c_IfdFile::~c_IfdFile() { Close(); }

bool c_IfdFile::OpenRead(const char* path) {
  Close();
  m_file = PlatFileOpenRead(path);
  if (m_file == kPlatNoFile) return false;
  m_length = static_cast<int64_t>(PlatFileGetLength(m_file));
  return true;
}

void c_IfdFile::StartMemory() {
  Close();
  m_memoryMode = true;
}

void c_IfdFile::OpenMemory(const uint8_t* data, size_t size) {
  StartMemory();
  if (data && size) m_memory.assign(data, data + size);
}

// Also drops the image and resets the write status, so Memory and WritesOk must be consulted
// before this or any reopening.
void c_IfdFile::Close() {
  if (m_file != kPlatNoFile) PlatFileClose(m_file);
  m_file = kPlatNoFile;
  m_length = 0;
  m_pos = 0;
  m_memoryMode = false;
  m_writesOk = true;
  m_memory.clear();
  m_cacheStart = -1;
  m_cacheFill = 0;
}

uint32_t c_IfdFile::Read(void* out, uint32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(out);
  std::memset(dst, 0, n);
  const int64_t start = m_pos;
  // Moves by the full n even when fewer bytes exist, so the fields that follow keep their offsets.
  m_pos += n;
  const int64_t length = Length();
  if (start >= length || start + n <= 0) return 0;
  // Only the part inside the file is read; the rest stays 0.
  const int64_t from = std::max<int64_t>(start, 0);
  // With length 100, start 98 and n 4, bytes 98 and 99 are copied, the last two stay 0 and 2 is
  // returned.
  const int64_t to = std::min<int64_t>(start + n, length);
  if (m_memoryMode) {
    std::memcpy(dst + (from - start), m_memory.data() + from, static_cast<size_t>(to - from));
    return static_cast<uint32_t>(to - from);
  }
  uint32_t got = 0;
  for (int64_t at = from; at < to;) {
    if (m_cacheStart < 0 || at < m_cacheStart || at >= m_cacheStart + m_cacheFill) {
      // Blocks start at multiples of 4096: position 5000 loads 4096 to 8191, and a read crossing
      // 8192 goes round the loop again.
      m_cacheStart = at - at % kCacheBytes;
      m_cacheFill = PlatFileReadAt(m_file, static_cast<uint64_t>(m_cacheStart), m_cache, kCacheBytes);
      if (at >= m_cacheStart + m_cacheFill) break;  // the file ended early
    }
    const int64_t inCache = m_cacheStart + m_cacheFill - at;
    const uint32_t take = static_cast<uint32_t>(std::min<int64_t>(inCache, to - at));
    std::memcpy(dst + (at - start), m_cache + (at - m_cacheStart), take);
    at += take;
    got += take;
  }
  return got;
}

bool c_IfdFile::Write(const void* in, uint32_t n) {
  const int64_t start = m_pos;
  // A refused write leaves the position where it was, and the failure sticks until Close.
  if (!m_memoryMode || start < 0 || start + n > kIfdWriteMax) {
    m_writesOk = false;
    return false;
  }
  const size_t end = static_cast<size_t>(start + n);
  // Only ever grows, so patching an earlier entry keeps the bytes behind it.
  if (m_memory.size() < end) m_memory.resize(end, 0);
  if (n) std::memcpy(m_memory.data() + start, in, n);
  m_pos = static_cast<int64_t>(end);
  return true;
}

uint32_t c_IfdStream::ReadU8() {
  uint8_t b = 0;
  if (m_file) m_file->Read(&b, 1);
  return b;
}

uint32_t c_IfdStream::ReadU16() {
  uint8_t b[2] = {0, 0};
  if (m_file) m_file->Read(b, 2);
  return m_littleEndian ? (b[0] | b[1] << 8) : (b[1] | b[0] << 8);
}

uint32_t c_IfdStream::ReadU32() {
  uint8_t b[4] = {0, 0, 0, 0};
  if (m_file) m_file->Read(b, 4);
  // The top byte is made unsigned first, because as an int a value from 0x80 up would shift into
  // the sign bit.
  if (m_littleEndian) return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return b[3] | b[2] << 8 | b[1] << 16 | static_cast<uint32_t>(b[0]) << 24;
}

uint32_t c_IfdStream::ReadBytes(void* out, uint32_t n) {
  if (!m_file) {
    std::memset(out, 0, n);
    return 0;
  }
  return m_file->Read(out, n);
}

void c_IfdStream::WriteU8(uint32_t value) {
  const uint8_t b = static_cast<uint8_t>(value);
  WriteBytes(&b, 1);
}

void c_IfdStream::WriteU16(uint32_t value) {
  uint8_t b[2];
  // 0x1234 is stored as 34 12 in little-endian order and as 12 34 in big-endian.
  for (int i = 0; i < 2; ++i) b[m_littleEndian ? i : 1 - i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBytes(b, 2);
}

void c_IfdStream::WriteU32(uint32_t value) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[m_littleEndian ? i : 3 - i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBytes(b, 4);
}

void c_IfdStream::WriteBytes(const void* in, uint32_t n) {
  if (m_file) m_file->Write(in, n);
}

void c_IfdStream::Seek(int64_t pos) { SeekAbs(m_base + pos); }

void c_IfdStream::SeekAbs(int64_t pos) {
  if (m_file) m_file->SetPos(pos);
}

int64_t c_IfdStream::Tell() const { return m_file ? m_file->Pos() : 0; }

int64_t c_IfdStream::TellRel() const { return Tell() - m_base; }

// Negative when the base lies beyond the end of the file.
int64_t c_IfdStream::LengthRel() const { return m_file ? m_file->Length() - m_base : 0; }

bool c_IfdStream::TakeBudget(int64_t bytes) {
  // A refusal takes nothing, so a smaller request may still succeed; a negative size would
  // otherwise enlarge the budget.
  if (bytes < 0 || bytes > m_budget) return false;
  m_budget -= bytes;
  return true;
}
