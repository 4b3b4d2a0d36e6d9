// Byte streams of the plug-ins: a file on disk or a block of memory, with
// 64-bit positions, so that every codec reads and writes through one
// interface and the native fuzz targets can feed it memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class PlugIo {
 public:
  virtual ~PlugIo() = default;
  // Bytes actually transferred (short at the end of the data or on error).
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* data, size_t count) = 0;
  virtual bool Seek(int64_t position) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Size() = 0;

  bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == count; }
  bool WriteExact(const void* data, size_t count) { return Write(data, count) == count; }
  bool ReadAt(int64_t position, void* buffer, size_t count) { return Seek(position) && ReadExact(buffer, count); }
};

// A file opened by its ANSI path.
class PlugFileIo : public PlugIo {
 public:
  PlugFileIo() = default;
  ~PlugFileIo() override;
  PlugFileIo(const PlugFileIo&) = delete;
  PlugFileIo& operator=(const PlugFileIo&) = delete;

  bool OpenRead(const char* path);
  // Creates or truncates the file for writing (and reading back).
  bool Create(const char* path);
  // Flushes and closes; false when a write did not reach the file.
  bool Close();

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* data, size_t count) override;
  bool Seek(int64_t position) override;
  int64_t Tell() override;
  int64_t Size() override;

 private:
  FILE* m_file = nullptr;
  bool m_failed = false;
};

// Memory: read-only over caller's bytes, or growing into its own block.
class PlugMemoryIo : public PlugIo {
 public:
  PlugMemoryIo(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  PlugMemoryIo() = default;
  ~PlugMemoryIo() override;
  PlugMemoryIo(const PlugMemoryIo&) = delete;
  PlugMemoryIo& operator=(const PlugMemoryIo&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* data, size_t count) override;
  bool Seek(int64_t position) override;
  int64_t Tell() override { return m_pos; }
  int64_t Size() override { return static_cast<int64_t>(m_size); }

  const uint8_t* Data() const { return m_data; }

 private:
  const uint8_t* m_data = nullptr;
  uint8_t* m_owned = nullptr;  // the writable block, when writing
  size_t m_size = 0;
  size_t m_capacity = 0;
  int64_t m_pos = 0;
};
