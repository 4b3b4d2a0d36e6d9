// Windows implementation of the platform layer.
#include "core/plat/plat.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

static_assert(sizeof(CRITICAL_SECTION) <= 48, "PlatLock storage too small");

void* PlatGlobalAlloc(uint64_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kPlatMaxBlock) return nullptr;
  HGLOBAL handle = GlobalAlloc(GHND, static_cast<SIZE_T>(bytes));
  if (!handle) return nullptr;
  void* block = GlobalLock(handle);
  if (!block) GlobalFree(handle);
  return block;
}

void PlatGlobalFree(void* block) {
  if (!block) return;
  HGLOBAL handle = GlobalHandle(block);
  if (!handle) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

void* PlatMemReserve(uint64_t bytes) {
  if (bytes == 0 || bytes > static_cast<uint64_t>(SIZE_MAX)) return nullptr;
  return VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN,
                      PAGE_READWRITE);
}

void PlatMemRelease(void* memory, uint64_t) {
  if (memory) VirtualFree(memory, 0, MEM_RELEASE);
}

PlatLock::PlatLock() {
  InitializeCriticalSectionAndSpinCount(reinterpret_cast<CRITICAL_SECTION*>(m_storage), 4000);
}
PlatLock::~PlatLock() { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
void PlatLock::Enter() { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
void PlatLock::Leave() { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
bool PlatLock::TryEnter() {
  return TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)) != 0;
}

static PlatFile FromHandle(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? kPlatNoFile : reinterpret_cast<PlatFile>(h);
}
static HANDLE ToHandle(PlatFile f) { return reinterpret_cast<HANDLE>(f); }

PlatFile PlatFileOpenRead(const char* path) {
  return FromHandle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

PlatFile PlatFileCreate(const char* path) {
  return FromHandle(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

PlatFile PlatFileCreateTemp(const char* folder, const char* prefix, char* pathOut) {
  char name[MAX_PATH];
  // Unique number 0: the system picks a name nobody uses and creates the file,
  // so another instance's file is never opened or truncated.
  if (!GetTempFileNameA(folder, prefix, 0, name)) return kPlatNoFile;
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileA(name);
    return kPlatNoFile;
  }
  if (pathOut) {
    std::strncpy(pathOut, name, kPlatMaxPath - 1);
    pathOut[kPlatMaxPath - 1] = 0;
  }
  return FromHandle(h);
}

// Every transfer names its offset, so transfers on several threads may run
// at once. The system still leaves the handle's file pointer behind each
// one, so nothing here may rely on that pointer.
static OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

uint32_t PlatFileReadAt(PlatFile file, uint64_t offset, void* buffer, uint32_t bytes) {
  if (file == kPlatNoFile) return 0;
  HANDLE h = ToHandle(file);
  uint32_t total = 0;
  while (total < bytes) {
    DWORD got = 0;
    OVERLAPPED at = At(offset + total);
    if (!ReadFile(h, static_cast<char*>(buffer) + total, bytes - total, &got, &at) || got == 0) break;
    total += got;
  }
  return total;
}

uint32_t PlatFileWriteAt(PlatFile file, uint64_t offset, const void* buffer, uint32_t bytes) {
  if (file == kPlatNoFile) return 0;
  HANDLE h = ToHandle(file);
  uint32_t total = 0;
  while (total < bytes) {
    DWORD put = 0;
    OVERLAPPED at = At(offset + total);
    if (!WriteFile(h, static_cast<const char*>(buffer) + total, bytes - total, &put, &at) || put == 0) break;
    total += put;
  }
  return total;
}

bool PlatFileSetLength(PlatFile file, uint64_t length) {
  // The end is set by value, not at the file pointer: every transfer on a
  // handle opened for plain (not overlapped) I/O moves the pointer behind
  // the bytes it moved, also one that names its offset, so a transfer on
  // another thread between a seek and SetEndOfFile would cut the file there.
  if (file == kPlatNoFile) return false;
  FILE_END_OF_FILE_INFO end = {};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  return SetFileInformationByHandle(ToHandle(file), FileEndOfFileInfo, &end, sizeof(end)) != 0;
}

uint64_t PlatFileGetLength(PlatFile file) {
  LARGE_INTEGER size;
  if (file == kPlatNoFile || !GetFileSizeEx(ToHandle(file), &size)) return 0;
  return static_cast<uint64_t>(size.QuadPart);
}

void PlatFileClose(PlatFile file) {
  if (file != kPlatNoFile) CloseHandle(ToHandle(file));
}

bool PlatFileDelete(const char* path) { return DeleteFileA(path) != 0; }

bool PlatFileFlush(PlatFile file) { return file != kPlatNoFile && FlushFileBuffers(ToHandle(file)) != 0; }

bool PlatFileReplace(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool PlatFileWriteTime(const char* path, uint64_t* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  *stamp = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
  return true;
}

bool PlatFolderCreate(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return true;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PlatTempFolder(char* out, size_t capacity) {
  if (capacity == 0) return false;
  DWORD n = GetTempPathA(static_cast<DWORD>(capacity), out);
  if (n == 0 || n >= capacity) {
    out[0] = 0;
    return false;
  }
  return true;
}

void PlatVolumeRoot(const char* path, char* out, size_t capacity) {
  // The drive root: the first three characters, such as C:\.
  if (capacity == 0) return;
  size_t n = std::strlen(path);
  if (n > 3) n = 3;
  if (n > capacity - 1) n = capacity - 1;
  std::memcpy(out, path, n);
  out[n] = 0;
}

bool PlatFreeDiskSpace(const char* root, uint64_t* freeBytes) {
  ULARGE_INTEGER avail, total, totalFree;
  if (GetDiskFreeSpaceExA(root, &avail, &total, &totalFree)) {
    *freeBytes = avail.QuadPart;
    return true;
  }
  DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root, &spc, &bps, &freeClusters, &clusters)) return false;
  *freeBytes = static_cast<uint64_t>(spc) * bps * freeClusters;
  return true;
}

uint32_t PlatSectorSize(const char* root) {
  DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root, &spc, &bps, &freeClusters, &clusters)) return 0;
  return bps;
}

uint64_t PlatPhysicalMemory() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status)) return status.ullTotalPhys;
  MEMORYSTATUS old;
  GlobalMemoryStatus(&old);
  return old.dwTotalPhys;
}

bool PlatIsNt() {
  OSVERSIONINFOA info;
  std::memset(&info, 0, sizeof(info));
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return true;
#pragma GCC diagnostic pop
  return info.dwPlatformId > 1;
}

bool PlatIsLeadByte932(unsigned char byte) { return IsDBCSLeadByteEx(932, byte) != 0; }

PlatWaitCursor::PlatWaitCursor() {
  m_previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ShowCursor(TRUE);
}

PlatWaitCursor::~PlatWaitCursor() {
  ShowCursor(FALSE);
  SetCursor(static_cast<HCURSOR>(m_previous));
}

// OutputDebugString raises an exception inside the system each time, which
// costs tens of microseconds under Wine; without a debugger nobody listens.
void PlatDebugWriteSystem(const char* text) {
  if (IsDebuggerPresent()) OutputDebugStringA(text);
}
