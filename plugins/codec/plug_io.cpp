/*
 * Carries the stream interface over stdio files and over memory. The file stream remembers a short
 * write until Close reports it, so an encoder's lost output is noticed at the end. The memory
 * stream either reads the caller's bytes or grows a block of its own, which its destructor frees.
 */
#include "plugins/codec/plug_io.h"

#include <cstdlib>
#include <cstring>

namespace {
bool SeekFile(FILE* file, int64_t position) {
#if defined(_WIN32)
  return _fseeki64(file, position, SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

int64_t TellFile(FILE* file) {
#if defined(_WIN32)
  return _ftelli64(file);
#else
  return static_cast<int64_t>(ftello(file));
#endif
}
}  // namespace

PlugFileIo::~PlugFileIo() { Close(); }

bool PlugFileIo::OpenRead(const char* path) {
  Close();
  if (!path || !path[0]) return false;
  m_file = std::fopen(path, "rb");
  // setvbuf has to come before any other operation on the file.
  if (m_file) std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
  m_failed = false;
  return m_file != nullptr;
}

bool PlugFileIo::Create(const char* path) {
  Close();
  if (!path || !path[0]) return false;
  // Open for both directions; stdio wants a Seek between writing and reading back.
  m_file = std::fopen(path, "w+b");
  if (m_file) std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
  m_failed = false;
  return m_file != nullptr;
}

// Buffered bytes may fail to reach the disk only at the flush or the close, so both results count.
// A failed Write is still reported by a second Close, as m_failed stays set until the next
// opening.
bool PlugFileIo::Close() {
  if (!m_file) return !m_failed;
  const bool flushed = std::fflush(m_file) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  return flushed && closed && !m_failed;
}

size_t PlugFileIo::Read(void* buffer, size_t count) {
  if (!m_file || count == 0) return 0;
  return std::fread(buffer, 1, count, m_file);
}

size_t PlugFileIo::Write(const void* data, size_t count) {
  if (!m_file) return 0;
  const size_t done = std::fwrite(data, 1, count, m_file);
  if (done != count) m_failed = true;
  return done;
}

bool PlugFileIo::Seek(int64_t position) { return m_file && position >= 0 && SeekFile(m_file, position); }

int64_t PlugFileIo::Tell() { return m_file ? TellFile(m_file) : -1; }

// Measures by going to the end, then returns to the old position, so a codec can ask in the middle
// of its work.
int64_t PlugFileIo::Size() {
  if (!m_file) return -1;
  const int64_t here = TellFile(m_file);
#if defined(_WIN32)
  if (_fseeki64(m_file, 0, SEEK_END) != 0) return -1;
#else
  if (fseeko(m_file, 0, SEEK_END) != 0) return -1;
#endif
  const int64_t size = TellFile(m_file);
  SeekFile(m_file, here);
  return size;
}

PlugMemoryIo::~PlugMemoryIo() { std::free(m_owned); }

size_t PlugMemoryIo::Read(void* buffer, size_t count) {
  // Seek accepts positions past the end; without this test the subtraction below would wrap
  // around.
  if (m_pos >= static_cast<int64_t>(m_size)) return 0;
  const size_t left = m_size - static_cast<size_t>(m_pos);
  if (count > left) count = left;
  std::memcpy(buffer, m_data + m_pos, count);
  m_pos += static_cast<int64_t>(count);
  return count;
}

size_t PlugMemoryIo::Write(const void* data, size_t count) {
  if (m_data && !m_owned) return 0;  // read-only memory
  const uint64_t end = static_cast<uint64_t>(m_pos) + count;
  if (end > (1u << 30)) return 0;
  if (end > m_capacity) {
    // Doubles from 4096 until the write fits: an end of 10000 gives 16384. The limit of 1 GiB
    // above keeps the doubling from overflowing.
    size_t capacity = m_capacity ? m_capacity : 4096;
    while (capacity < end) capacity *= 2;
    // On failure realloc leaves the old block alone, so the members change only after the check.
    auto* grown = static_cast<uint8_t*>(std::realloc(m_owned, capacity));
    if (!grown) return 0;
    // A write after seeking past the end leaves a gap, which reads as zeros because of this.
    std::memset(grown + m_capacity, 0, capacity - m_capacity);
    m_owned = grown;
    m_data = grown;
    m_capacity = capacity;
  }
  std::memcpy(m_owned + m_pos, data, count);
  m_pos = static_cast<int64_t>(end);
  if (end > m_size) m_size = static_cast<size_t>(end);
  return count;
}

bool PlugMemoryIo::Seek(int64_t position) {
  if (position < 0) return false;
  m_pos = position;
  return true;
}
