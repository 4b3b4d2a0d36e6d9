// Writing BMP files: the file is deleted and made anew, every write is
// checked, and a file that could not be written completely is removed, so a
// failed save never leaves a truncated bitmap behind.
#pragma once

#include <cstdint>

#include "core/dib/bmp_format.h"
#include "core/plat/plat.h"

class BmpFileWriter {
 public:
  explicit BmpFileWriter(const char* path);
  ~BmpFileWriter();  // an unfinished file is removed
  BmpFileWriter(const BmpFileWriter&) = delete;
  BmpFileWriter& operator=(const BmpFileWriter&) = delete;

  bool Ok() const { return m_file != kPlatNoFile && !m_failed; }
  // Appends bytes; a failure is remembered and makes Finish fail.
  bool Write(const void* data, uint64_t bytes);
  // Writes the 14-byte file header of a bitmap whose palette and rows follow
  // a 40-byte info header; false (and the file fails) when the file would be
  // larger than the 32-bit size field can state.
  bool WriteFileHeader(uint32_t paletteBytes, uint64_t rowBytes);
  // Marks the file as failed (its content could not be had).
  void Abandon() { m_failed = true; }
  // Closes the file: 1 when everything was written, else 0 with the file gone.
  int Finish();

 private:
  char m_path[kPlatMaxPath];
  PlatFile m_file = kPlatNoFile;
  uint64_t m_offset = 0;
  bool m_failed = false;
};
