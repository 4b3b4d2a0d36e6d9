/*
 * Turns a library name into a full path, loads it, calls its version entry and packs the answer
 * into one int. An empty path from LibraryPath means refusal and ends in version 0, like the other
 * failures.
 */
#include "core/base/dll_version.h"

#include <windows.h>

#include <shlwapi.h>

#include <string>

#include "core/base/dbcs_scan.h"

static_assert(sizeof(DLLVERSIONINFO) == 20, "DLLVERSIONINFO is 20 bytes");

namespace {
// The path to load, or empty when the name is refused.
std::string LibraryPath(const char* fileName) {
  if (!fileName || !*fileName) return std::string();
  const std::string name = fileName;
  const bool full = (name.size() >= 3 && name[1] == ':' && name[2] == '\\' &&
                     !IsLeadByte(static_cast<unsigned char>(name[0]))) ||
                    name.compare(0, 2, "\\\\") == 0;
  if (full) return name;
  // StrFindChar skips trail bytes, so a double-byte name containing 0x5C is not mistaken for a
  // path. The colon test also refuses drive-relative names such as C:name.dll.
  if (StrFindChar(fileName, '\\') >= 0 || StrFindChar(fileName, '/') >= 0 || StrFindChar(fileName, ':') >= 0)
    return std::string();
  char system[MAX_PATH + 1];
  UINT length = GetSystemDirectoryA(system, MAX_PATH + 1);
  // When the buffer is too small the call returns the size it needs, not a length.
  if (length == 0 || length > MAX_PATH) return std::string();
  std::string path(system, length);
  if (path.back() != '\\') path += '\\';
  return path + name;
}
}  // namespace

int GetDllVersion(const char* fileName) {
  const std::string path = LibraryPath(fileName);
  if (path.empty()) return 0;
  // Its own dependencies are looked for beside it first.
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return 0;
  int version = 0;
  auto entry = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
  if (entry) {
    DLLVERSIONINFO info = {};
    // The callee reads cbSize to learn which structure it was given, so it is set before the call.
    info.cbSize = sizeof(info);
    // Version 6.10 gives 6 * 65,536 + 10 = 393,226.
    if (SUCCEEDED(entry(&info))) version = static_cast<int>((info.dwMajorVersion << 16) + (info.dwMinorVersion & 0xFFFF));
  }
  FreeLibrary(library);
  return version;
}
