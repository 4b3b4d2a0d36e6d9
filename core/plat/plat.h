// The few operating-system services that the image core and the file-format
// code need, kept behind one small interface so that this code also builds
// natively on Linux, where its tests run under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Global memory: moveable, zero-filled blocks kept locked for their whole life
// and freed from the pointer back through their handle. A request that does
// not fit the address space is refused rather than truncated.
void* PlatGlobalAlloc(uint64_t bytes);
void PlatGlobalFree(void* block);  // null is ignored

// Frees the block and nulls the caller's pointer, so freeing twice is harmless.
template <typename T>
inline void PlatGlobalFreePtr(T** block) {
  if (block && *block) {
    PlatGlobalFree(static_cast<void*>(*block));
    *block = nullptr;
  }
}

// Virtual memory reserved and committed in one piece (the page cache).
void* PlatMemReserve(uint64_t bytes);
void PlatMemRelease(void* memory, uint64_t bytes);

// Largest address-space reservation a 32-bit process can hope for.
constexpr uint64_t kPlatMaxBlock = 0x7FFF0000u;

// ---------------------------------------------------------------------------
// A re-entrant lock (a critical section on Windows).
class PlatLock {
 public:
  PlatLock();
  ~PlatLock();
  PlatLock(const PlatLock&) = delete;
  PlatLock& operator=(const PlatLock&) = delete;

  void Enter();
  void Leave();
  bool TryEnter();

 private:
  alignas(8) unsigned char m_storage[48];
};

// Holds a lock for one scope.
class PlatLockHold {
 public:
  explicit PlatLockHold(PlatLock& lock) : m_lock(lock) { m_lock.Enter(); }
  ~PlatLockHold() { m_lock.Leave(); }
  PlatLockHold(const PlatLockHold&) = delete;
  PlatLockHold& operator=(const PlatLockHold&) = delete;

 private:
  PlatLock& m_lock;
};

// ---------------------------------------------------------------------------
// Files with 64-bit offsets. Paths are ANSI (code page 932 on Windows).
typedef intptr_t PlatFile;
constexpr PlatFile kPlatNoFile = -1;
constexpr size_t kPlatMaxPath = 260;

PlatFile PlatFileOpenRead(const char* path);  // shared for reading
PlatFile PlatFileCreate(const char* path);    // new or truncated, exclusive
// Makes a new file with a unique name in the folder (which ends with a
// separator), open for reading and writing, shared with nobody and deleted
// when it is closed, also when the process ends abnormally. The full path is
// written to pathOut (kPlatMaxPath bytes).
PlatFile PlatFileCreateTemp(const char* folder, const char* prefix, char* pathOut);
uint32_t PlatFileReadAt(PlatFile file, uint64_t offset, void* buffer, uint32_t bytes);
uint32_t PlatFileWriteAt(PlatFile file, uint64_t offset, const void* buffer, uint32_t bytes);
// Sets the length also while other threads move bytes of the file.
bool PlatFileSetLength(PlatFile file, uint64_t length);
uint64_t PlatFileGetLength(PlatFile file);
void PlatFileClose(PlatFile file);
bool PlatFileDelete(const char* path);
// Writes the file's data through to the disk.
bool PlatFileFlush(PlatFile file);
// Puts the file `from` in the place of `to` in one step: a reader sees the
// old file or the new one, never none. Both lie in the same folder.
bool PlatFileReplace(const char* from, const char* to);
// The time the file was last written, as a count that grows with it (its
// unit is the system's); false when the file cannot be asked.
bool PlatFileWriteTime(const char* path, uint64_t* stamp);
// The count of PlatFileWriteTime in one second.
#ifdef _WIN32
constexpr uint64_t kPlatWriteTimePerSecond = 10000000;  // 100 ns
#else
constexpr uint64_t kPlatWriteTimePerSecond = 1000000000;
#endif
// Makes a folder; true when it exists afterwards.
bool PlatFolderCreate(const char* path);

// The separator between the folders of a path.
#ifdef _WIN32
constexpr char kPlatPathSeparator = '\\';
#else
constexpr char kPlatPathSeparator = '/';
#endif

// ---------------------------------------------------------------------------
// System facts.

// The system temporary folder with a trailing separator; false when unknown.
bool PlatTempFolder(char* out, size_t capacity);
// The part of a path that names its volume for the free-space queries
// (the drive root such as C:\ on Windows).
void PlatVolumeRoot(const char* path, char* out, size_t capacity);
// Free bytes available to this process on the volume; false when unknown.
bool PlatFreeDiskSpace(const char* root, uint64_t* freeBytes);
// Bytes per sector of the volume; 0 when it cannot be asked.
uint32_t PlatSectorSize(const char* root);
// Physical memory in bytes as the system reports it.
uint64_t PlatPhysicalMemory();
// True on Windows NT and its successors (and on every native build).
bool PlatIsNt();
// True when the byte opens a double-byte character of code page 932, the
// program's text encoding (whatever the system's own code page is).
bool PlatIsLeadByte932(unsigned char byte);

// ---------------------------------------------------------------------------
// Shows the wait cursor for one scope (the hourglass, shown even where the
// mouse cursor is hidden) and puts the previous cursor back at its end. The
// native build has no cursor and does nothing.
class PlatWaitCursor {
 public:
  PlatWaitCursor();
  ~PlatWaitCursor();
  PlatWaitCursor(const PlatWaitCursor&) = delete;
  PlatWaitCursor& operator=(const PlatWaitCursor&) = delete;

 private:
  void* m_previous = nullptr;
};

// ---------------------------------------------------------------------------
// Diagnostic traces (OutputDebugString on Windows). Tests may redirect them.
typedef void (*PlatDebugSink)(const char* text);
void PlatDebugWrite(const char* text);
PlatDebugSink PlatSetDebugSink(PlatDebugSink sink);  // returns the previous sink
