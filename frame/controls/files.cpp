/*
 * Wraps Win32 calls on files, folders, the system version, global memory and text width in
 * functions with plain results. Nothing is kept between calls, and the public functions close the
 * file and search handles they open on every path. The time functions form a chain, GetFileStamp
 * over GetFileLocalTime over OpenForTimes, and the two width conversions share MapWidth.
 * CopyFileBlocks and EmptyFolder delete files: the first its target, the second what lies directly
 * in a folder.
 */
#include "frame/controls/files.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/plat/plat.h"

namespace {

// Backup semantics let CreateFileA open a folder too, and sharing for writing admits a file that
// another handle is still writing. The caller closes the handle.
HANDLE OpenForTimes(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// A folder gives 0 as well, since CreateFileA opens one only with backup semantics.
int FileExists(const char* path) {
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(h);
  return 1;
}

// Sharing is for reading only, so a file that another handle holds open for writing gives 0
// although it exists.
int FileCanRead(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(h);
  return 1;
}

// The result has three values and -1 counts as true in a condition, so compare it with 1 or 0.
int IsDirectory(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int GetFileLocalTime(const char* path, SYSTEMTIME* time) {
  HANDLE h = OpenForTimes(path);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FILETIME written, local;
  BOOL ok = GetFileTime(h, nullptr, nullptr, &written);
  CloseHandle(h);
  if (!ok || !FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, time)) return 0;
  return 1;
}

int32_t GetFileStamp(const char* path) {
  SYSTEMTIME t;
  if (!GetFileLocalTime(path, &t)) return 0;
  return FileStampFromTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

int GetSpecialFolderPath(int id, char* path) {
  char buffer[MAX_PATH + 1] = {0};
  BOOL ok = SHGetSpecialFolderPathA(nullptr, buffer, id, FALSE);
  // Emptied before the test, so that a failed call leaves an empty string and not the caller's old
  // bytes.
  path[0] = 0;
  if (ok) std::snprintf(path, kPathMax, "%s", buffer);
  return ok ? 1 : 0;
}

int GetMyDocumentsPath(char* path) { return GetSpecialFolderPath(CSIDL_PERSONAL, path); }

int CreateSharedDir(const char* path) {
  // No access list of its own: granting everyone full control over the
  // program's folders would let any user of the machine replace its files.
  CreateDirectoryA(path, nullptr);
  return 1;
}

int IsWinNT() { return PlatIsNt() ? 1 : 0; }

int IsWinVersionAtLeast(int major, int minor) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
  // Major and minor go into one number so that a single comparison orders them: 6.1 is 6 * 256 + 1
  // = 1537, which is at least 5.2, or 1282.
  const int have = static_cast<int>(info.dwMajorVersion) * 256 + static_cast<int>(info.dwMinorVersion);
  return have >= major * 256 + minor ? 1 : 0;
}

void* DupGlobalBlock(const void* block) {
  if (!block) return nullptr;
  HGLOBAL handle = GlobalHandle(block);
  if (!handle) return nullptr;
  // GlobalSize may exceed the size once asked for; the copy takes the whole block, rounding
  // included.
  const SIZE_T size = GlobalSize(handle);
  void* copy = PlatGlobalAlloc(size);
  if (copy) std::memcpy(copy, block, size);
  return copy;
}

namespace {
// Maps the text with the Japanese locale's width conversion, then copies the
// result cut at a character boundary.
int MapWidth(const char* text, char* out, int capacity, DWORD flag) {
  if (capacity <= 0) return 0;
  out[0] = 0;
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0) return 0;
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
  // This first call only measures. The length is passed without the zero, so the mapped text comes
  // back unterminated; hence the extra byte in the allocation and the zero set by hand below.
  const int need = LCMapStringA(japanese, flag, text, length, nullptr, 0);
  if (need <= 0) return 0;
  char* mapped = static_cast<char*>(PlatGlobalAlloc(static_cast<uint64_t>(need) + 1));
  if (!mapped) return 0;
  const int got = LCMapStringA(japanese, flag, text, length, mapped, need);
  mapped[got > 0 ? got : 0] = 0;
  // The full result is mapped first and cut afterwards, because widths change: three letters widen
  // to 6 bytes, of which a capacity of 4 keeps one 2-byte character and the zero.
  const int written = static_cast<int>(DbcsCopy(out, static_cast<size_t>(capacity), mapped));
  PlatGlobalFree(mapped);
  return written;
}
}  // namespace

int ToFullWidth(const char* text, char* out, int capacity) { return MapWidth(text, out, capacity, LCMAP_FULLWIDTH); }

int ToHalfWidth(const char* text, char* out, int capacity) { return MapWidth(text, out, capacity, LCMAP_HALFWIDTH); }

// The source is opened before the target is deleted, so a missing source leaves the old target
// alone. After a failed read or write the part already written stays on disk, and the 0 tells the
// caller.
int CopyFileBlocks(const char* source, const char* target) {
  HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
  if (in == INVALID_HANDLE_VALUE) return 0;
  DeleteFileA(target);
  HANDLE out = CreateFileA(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return 0;
  }
  char block[32000];
  int ok = 1;
  for (;;) {
    DWORD got = 0, put = 0;
    if (!ReadFile(in, block, 30000, &got, nullptr)) {
      ok = 0;
      break;
    }
    // A successful read of 0 bytes is the end of the file: 65,000 bytes come as 30,000, 30,000,
    // 5,000 and then 0.
    if (got == 0) break;
    if (!WriteFile(out, block, got, &put, nullptr) || put != got) {
      ok = 0;
      break;
    }
  }
  CloseHandle(in);
  CloseHandle(out);
  return ok;
}

void EmptyFolder(const char* folder) {
  char pattern[kPathMax + 8];
  if (std::snprintf(pattern, sizeof(pattern), "%s*.*", folder) >= static_cast<int>(sizeof(pattern))) return;
  // One file a pass, until none is left or one cannot be deleted.
  for (;;) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return;
    bool deleted = false;
    do {
      // Subfolders, with "." and "..", are passed over; continue goes on to FindNextFileA in the
      // loop condition.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      char path[kPathMax + 8];
      // A name that does not fit would name another file: stop instead.
      if (std::snprintf(path, sizeof(path), "%s%s", folder, found.cFileName) >= static_cast<int>(sizeof(path)))
        break;
      deleted = DeleteFileA(path) != 0;
      break;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // Without this exit a file that cannot be deleted would be found again on every pass, for
    // ever.
    if (!deleted) return;
  }
}
