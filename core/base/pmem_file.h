// A large byte buffer in the system page file (Windows): an unnamed file
// mapping of which one window at a time is mapped into the address space, so
// that buffers far larger than the free address space can be filled and
// read piece by piece.
#pragma once

#include <cstdint>

class c_PMemFile {
 public:
  c_PMemFile();
  virtual ~c_PMemFile();
  c_PMemFile(const c_PMemFile&) = delete;
  c_PMemFile& operator=(const c_PMemFile&) = delete;

  // Makes the buffer of size bytes (a former one is released). number is
  // kept for the callers' form; the mapping has no name, so no other process
  // can open it. 0, or -1 for size 0 or when the system refuses (traced).
  int Create(uint64_t size, int number);
  // Copy length bytes to / from position; -1 without a buffer or when the
  // range leaves 0..size (nothing is copied then), or when a view cannot be
  // mapped (traced; the bytes before it were copied); else 0.
  int Write(uint64_t position, uint64_t length, const void* source);
  int Read(uint64_t position, uint64_t length, void* destination);

  uint64_t Size() const { return m_size; }
  // Bytes of the views' placement step: a tenth of the buffer, at most 32 MB.
  uint64_t Window() const { return m_window; }

 private:
  int Copy(uint64_t position, uint64_t length, void* bytes, bool write);
  // Maps the window-aligned view that holds position; false on failure.
  bool MapViewAt(uint64_t position);
  void Release();

  uint64_t m_viewSize = 0;
  uint8_t* m_view = nullptr;
  uint64_t m_total = 0;  // bytes of the mapping
  uint64_t m_viewStart = 0;
  uint64_t m_window = 0;
  void* m_mapping = nullptr;
  uint64_t m_granularity = 0;
  uint64_t m_size = 0;  // bytes the caller asked for
};
