// The byte stream under every IFD object: a file shared by the IFDs of one
// picture (one position for all of them, as one open file has), the position
// of the TIFF header that every IFD offset counts from, and the byte order.
//
// Reading goes through a small cache over the file; bytes beyond the end of
// the file read as 0. Writing goes into a memory image that the caller puts
// into a file afterwards, so a rewrite touches the disk in a few large
// writes. Every offset comes from an untrusted file, so positions are kept
// in 64 bits and a write far beyond anything the program writes fails
// instead of growing the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/plat/plat.h"

// The largest memory image a rewrite may build: the Exif data of a JPEG
// file fits 64 KB, that of a TIFF file a few hundred.
constexpr int64_t kIfdWriteMax = 16 << 20;
// The most value bytes that one IFD reads from a file or a block; entries
// beyond it are dropped, so a hostile file that points thousands of entries
// at the same large area cannot make the reader allocate without bound.
constexpr int64_t kIfdValueBudget = 1 << 20;

class c_IfdFile {
 public:
  c_IfdFile() = default;
  ~c_IfdFile();
  c_IfdFile(const c_IfdFile&) = delete;
  c_IfdFile& operator=(const c_IfdFile&) = delete;

  // Opens a file for reading; false when it cannot be opened.
  bool OpenRead(const char* path);
  // Starts an empty memory image for writing.
  void StartMemory();
  // Reads a copy of the bytes as the file (an Exif structure held in a
  // PNG chunk or text).
  void OpenMemory(const uint8_t* data, size_t size);
  void Close();
  bool IsOpen() const { return m_file != kPlatNoFile || m_memoryMode; }

  // Bytes of the file, or of the memory image.
  int64_t Length() const { return m_memoryMode ? static_cast<int64_t>(m_memory.size()) : m_length; }
  int64_t Pos() const { return m_pos; }
  void SetPos(int64_t pos) { m_pos = pos; }

  // Reads n bytes at the position and moves past them; bytes outside the
  // file are 0. Returns how many bytes really came from the file.
  uint32_t Read(void* out, uint32_t n);
  // Writes n bytes at the position of the memory image and moves past them;
  // a gap before them is zero-filled. False (and nothing written) outside
  // 0..kIfdWriteMax or when not writing.
  bool Write(const void* in, uint32_t n);
  // False once any write has failed.
  bool WritesOk() const { return m_writesOk; }
  const std::vector<uint8_t>& Memory() const { return m_memory; }

 private:
  static constexpr uint32_t kCacheBytes = 4096;
  PlatFile m_file = kPlatNoFile;
  int64_t m_length = 0;
  int64_t m_pos = 0;
  bool m_memoryMode = false;
  bool m_writesOk = true;
  std::vector<uint8_t> m_memory;
  uint8_t m_cache[kCacheBytes];
  int64_t m_cacheStart = -1;
  uint32_t m_cacheFill = 0;
};

class c_IfdStream {
 public:
  c_IfdStream() = default;
  virtual ~c_IfdStream() = default;

  void SetFile(c_IfdFile* file) { m_file = file; }
  c_IfdFile* File() const { return m_file; }
  void SetBase(int32_t base) { m_base = base; }
  int32_t Base() const { return m_base; }
  // 1 little-endian ("II"), 0 big-endian ("MM").
  void SetByteOrder(int littleEndian) { m_littleEndian = littleEndian ? 1 : 0; }
  int ByteOrder() const { return m_littleEndian; }

  uint32_t ReadU8();
  uint32_t ReadU16();
  uint32_t ReadU32();
  // Reads n bytes as they lie; returns how many came from the file.
  uint32_t ReadBytes(void* out, uint32_t n);
  void WriteU8(uint32_t value);
  void WriteU16(uint32_t value);
  void WriteU32(uint32_t value);
  void WriteBytes(const void* in, uint32_t n);

  // Moves to base + pos / to pos; the position now, absolute / from base.
  void Seek(int64_t pos);
  void SeekAbs(int64_t pos);
  int64_t Tell() const;
  int64_t TellRel() const;
  // Bytes of the file from the base on (0 when nothing is open).
  int64_t LengthRel() const;

  // The value bytes this IFD may still read; Take refuses what exceeds it.
  bool TakeBudget(int64_t bytes);
  void ResetBudget() { m_budget = kIfdValueBudget; }

 private:
  c_IfdFile* m_file = nullptr;
  int32_t m_base = 0;
  int m_littleEndian = 1;
  int64_t m_budget = kIfdValueBudget;
};
