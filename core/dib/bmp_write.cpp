/*
 * Appends bytes at a running offset to a newly created file and keeps one failure flag, which
 * Finish consults to keep or delete the result. Callers write the parts in file order and end with
 * Finish.
 */
#include "core/dib/bmp_write.h"

#include <algorithm>
#include <cstring>

BmpFileWriter::BmpFileWriter(const char* path) {
  m_path[0] = 0;
  // A path that does not fit leaves no file open, so Ok is false and Finish returns 0.
  if (!path || std::strlen(path) >= sizeof(m_path)) return;
  std::strcpy(m_path, path);
  PlatFileDelete(m_path);
  m_file = PlatFileCreate(m_path);
}

BmpFileWriter::~BmpFileWriter() {
  if (m_file != kPlatNoFile) {
    m_failed = true;
    Finish();
  }
}

bool BmpFileWriter::Write(const void* data, uint64_t bytes) {
  if (!Ok()) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (bytes > 0) {
    const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(bytes, 1u << 26));
    if (PlatFileWriteAt(m_file, m_offset, p, piece) != piece) {
      // The flag is never cleared, so later writes are refused too.
      m_failed = true;
      return false;
    }
    m_offset += piece;
    p += piece;
    bytes -= piece;
  }
  return true;
}

bool BmpFileWriter::WriteFileHeader(uint32_t paletteBytes, uint64_t rowBytes) {
  const uint64_t size = 54 + static_cast<uint64_t>(paletteBytes) + rowBytes;
  if (size > UINT32_MAX) {
    m_failed = true;
    return false;
  }
  BmpFileHeader h = {};
  h.bfType = kBmpMagic;
  h.bfSize = static_cast<uint32_t>(size);
  h.bfOffBits = 54 + paletteBytes;
  return Write(&h, sizeof(h));
}

int BmpFileWriter::Finish() {
  if (m_file == kPlatNoFile) return 0;
  PlatFileClose(m_file);
  // Clearing the handle makes a second Finish return 0 and leaves the destructor nothing to do.
  m_file = kPlatNoFile;
  if (m_failed) {
    PlatFileDelete(m_path);
    return 0;
  }
  return 1;
}
