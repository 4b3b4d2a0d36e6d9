// Native (Linux) implementation of the platform layer, used by the test build
// that runs under the sanitizers.
#include "core/plat/plat.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Backs the platform interface with POSIX calls, turning each call's own failure sign into the
// null, false, 0 or kPlatNoFile that callers test for. A PlatFile here is a plain descriptor, and
// transfers name their own offset, so no function depends on the descriptor's file position. A
// PlatLock keeps its mutex inside its own storage bytes, which is why the mutex must fit into 48
// of them.
static_assert(sizeof(pthread_mutex_t) <= 48, "PlatLock storage too small");

void* PlatGlobalAlloc(uint64_t bytes) {
  // An empty request still gets a block of its own, so null means failure only.
  if (bytes == 0) bytes = 1;
  if (bytes > kPlatMaxBlock) return nullptr;
  return std::calloc(1, static_cast<size_t>(bytes));
}

void PlatGlobalFree(void* block) { std::free(block); }

void* PlatMemReserve(uint64_t bytes) {
  if (bytes == 0 || bytes > static_cast<uint64_t>(SIZE_MAX)) return nullptr;
  // Pages arrive zero-filled and take up memory only once touched; MAP_NORESERVE sets no swap
  // aside for them.
  void* p = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void PlatMemRelease(void* memory, uint64_t bytes) {
  // Unlike free, munmap must be told the size, so callers pass the same byte count they reserved.
  if (memory) munmap(memory, static_cast<size_t>(bytes));
}

static pthread_mutex_t* Mutex(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}

PlatLock::PlatLock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // A default mutex could deadlock a thread that enters twice; a recursive one counts, and needs
  // one Leave for each Enter.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(Mutex(m_storage), &attr);
  pthread_mutexattr_destroy(&attr);
}
PlatLock::~PlatLock() { pthread_mutex_destroy(Mutex(m_storage)); }
void PlatLock::Enter() { pthread_mutex_lock(Mutex(m_storage)); }
void PlatLock::Leave() { pthread_mutex_unlock(Mutex(m_storage)); }
bool PlatLock::TryEnter() { return pthread_mutex_trylock(Mutex(m_storage)) == 0; }

PlatFile PlatFileOpenRead(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  return fd < 0 ? kPlatNoFile : fd;
}

PlatFile PlatFileCreate(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  return fd < 0 ? kPlatNoFile : fd;
}

PlatFile PlatFileCreateTemp(const char* folder, const char* prefix, char* pathOut) {
  char name[kPlatMaxPath];
  int n = std::snprintf(name, sizeof(name), "%s%sXXXXXX", folder, prefix);
  // snprintf returns the length it wanted: 259 characters still fit with the zero, while 260 would
  // cut into the XXXXXX that mkstemp needs.
  if (n < 0 || n >= static_cast<int>(sizeof(name))) return kPlatNoFile;
  int fd = mkstemp(name);
  if (fd < 0) return kPlatNoFile;
  // Unlinked at once: the data lives until the descriptor is closed, also
  // when the process ends abnormally.
  unlink(name);
  // The caller gets the name for information only, since no file can be opened by it any more.
  if (pathOut) {
    std::strncpy(pathOut, name, kPlatMaxPath - 1);
    pathOut[kPlatMaxPath - 1] = 0;
  }
  return fd;
}

uint32_t PlatFileReadAt(PlatFile file, uint64_t offset, void* buffer, uint32_t bytes) {
  if (file == kPlatNoFile) return 0;
  uint32_t total = 0;
  // One pread may deliver less than asked: if 100 bytes at offset 1000 yield 60, the next round
  // asks for 40 at 1060.
  while (total < bytes) {
    ssize_t got = pread(static_cast<int>(file), static_cast<char*>(buffer) + total, bytes - total,
                        static_cast<off_t>(offset + total));
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file, so a short total means either that or an error.
    if (got <= 0) break;
    total += static_cast<uint32_t>(got);
  }
  return total;
}

uint32_t PlatFileWriteAt(PlatFile file, uint64_t offset, const void* buffer, uint32_t bytes) {
  if (file == kPlatNoFile) return 0;
  uint32_t total = 0;
  while (total < bytes) {
    ssize_t put = pwrite(static_cast<int>(file), static_cast<const char*>(buffer) + total,
                         bytes - total, static_cast<off_t>(offset + total));
    if (put < 0 && errno == EINTR) continue;
    // Stopping on zero as well keeps a write that makes no progress from looping forever.
    if (put <= 0) break;
    total += static_cast<uint32_t>(put);
  }
  return total;
}

bool PlatFileSetLength(PlatFile file, uint64_t length) {
  return file != kPlatNoFile && ftruncate(static_cast<int>(file), static_cast<off_t>(length)) == 0;
}

uint64_t PlatFileGetLength(PlatFile file) {
  if (file == kPlatNoFile) return 0;
  // This moves the file position, which pread and pwrite ignore.
  off_t end = lseek(static_cast<int>(file), 0, SEEK_END);
  return end < 0 ? 0 : static_cast<uint64_t>(end);
}

void PlatFileClose(PlatFile file) {
  if (file != kPlatNoFile) close(static_cast<int>(file));
}

bool PlatFileDelete(const char* path) { return unlink(path) == 0; }

bool PlatFileFlush(PlatFile file) { return file != kPlatNoFile && fsync(static_cast<int>(file)) == 0; }

bool PlatFileReplace(const char* from, const char* to) {
  return rename(from, to) == 0;
}

// Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005, matching
// kPlatWriteTimePerSecond.
bool PlatFileWriteTime(const char* path, uint64_t* stamp) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  *stamp = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  return true;
}

bool PlatFolderCreate(const char* path) {
  if (mkdir(path, 0755) == 0) return true;
  struct stat st;
  // mkdir also fails when the name exists; a folder there counts as success, a plain file does
  // not.
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatTempFolder(char* out, size_t capacity) {
  if (capacity == 0) return false;
  const char* dir = std::getenv("TMPDIR");
  // An empty value must be replaced too, or dir[n - 1] below would read before the string.
  if (!dir || !*dir) dir = "/tmp";
  size_t n = std::strlen(dir);
  bool slash = dir[n - 1] == '/';
  // Room for the name, a missing slash and the zero: "/tmp" needs 4 + 1 + 1 = 6 bytes.
  if (n + (slash ? 0 : 1) + 1 > capacity) {
    out[0] = 0;
    return false;
  }
  std::memcpy(out, dir, n);
  if (!slash) out[n++] = '/';
  out[n] = 0;
  return true;
}

void PlatVolumeRoot(const char* path, char* out, size_t capacity) {
  // statvfs takes any path on the volume.
  if (capacity == 0) return;
  std::strncpy(out, path, capacity - 1);
  // strncpy writes no zero when it cuts a long path.
  out[capacity - 1] = 0;
}

bool PlatFreeDiskSpace(const char* root, uint64_t* freeBytes) {
  struct statvfs st;
  if (statvfs(root, &st) != 0) return false;
  *freeBytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return true;
}

uint32_t PlatSectorSize(const char* root) {
  struct statvfs st;
  // The call only tests that the volume can be asked; its block size is not the sector size.
  if (statvfs(root, &st) != 0) return 0;
  return 512;  // the logical sector size of every Linux block device
}

uint64_t PlatPhysicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

bool PlatIsNt() { return true; }

// The lead-byte ranges of code page 932 as Windows defines them.
bool PlatIsLeadByte932(unsigned char byte) {
  // 0x83 opens a pair, while 0xB1, a half-width katakana in the gap between the ranges, stands
  // alone.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

PlatWaitCursor::PlatWaitCursor() {}
PlatWaitCursor::~PlatWaitCursor() {}

// The environment is looked up once, at the first trace, so later changes have no effect; the
// variable counts even when empty.
void PlatDebugWriteSystem(const char* text) {
  // Silent unless asked for, as OutputDebugString is without a debugger.
  static const bool enabled = std::getenv("LUMIVO_DEBUG_TRACE") != nullptr;
  if (enabled) std::fputs(text, stderr);
}
