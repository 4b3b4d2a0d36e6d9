/*
 * Asks Windows about folders and files and creates missing folders. PathReadCurDir stores the
 * process's current folder in the path text code; PathExists and PathCreateTree complete relative
 * paths from that stored text, so it has to run first, and again after the current folder changes.
 * Both then test the disk through Attributes, while PathLongName works on the path as given.
 */
#include "core/base/path_fs.h"

#include <windows.h>

#include "core/base/dbcs_scan.h"
#include "core/base/path_text.h"

namespace {
bool HasWildcard(const std::string& text) {
  return StrFindChar(text.c_str(), '*') >= 0 || StrFindChar(text.c_str(), '?') >= 0;
}

DWORD Attributes(const std::string& path) {
  if (path.empty() || HasWildcard(path)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesA(path.c_str());
}

bool IsFolder(const std::string& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Length of the prefix that names a volume: "C:\" (or "C:"), "\\server\share\"
// (or without the last backslash), a leading "\"; 0 for a relative path.
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && !IsLeadByte(static_cast<unsigned char>(path[0])))
    return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  if (path.compare(0, 2, "\\\\") == 0) {
    int slash = StrFindChar(path.c_str() + 2, '\\');
    if (slash < 0) return path.size();
    size_t server = 2 + static_cast<size_t>(slash);
    int share = StrFindChar(path.c_str() + server + 1, '\\');
    // For "\\srv\pic\a" server is 5, the backslash after "srv", share is 3, and the result 10
    // covers "\\srv\pic\".
    return share < 0 ? path.size() : server + 1 + static_cast<size_t>(share) + 1;
  }
  return !path.empty() && path[0] == '\\' ? 1 : 0;
}
}  // namespace

void PathReadCurDir() {
  char folder[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryA(MAX_PATH + 1, folder);
  // A buffer too short yields the size needed, above MAX_PATH, and a failure yields 0; both store
  // an empty text.
  PathSetCurDir(length == 0 || length > MAX_PATH ? std::string() : std::string(folder, length));
}

std::string PathLongName(const std::string& path) {
  size_t at = RootLength(path);
  std::string result = path.substr(0, at);
  while (at < path.size()) {
    int slash = StrFindChar(path.c_str() + at, '\\');
    size_t end = slash < 0 ? path.size() : at + static_cast<size_t>(slash);
    std::string name = path.substr(at, end - at);
    if (!name.empty() && name != "." && name != "..") {
      WIN32_FIND_DATAA found;
      HANDLE search = HasWildcard(name) ? INVALID_HANDLE_VALUE : FindFirstFileA((result + name).c_str(), &found);
      // The search yields the long name of the last component only, hence one search per level;
      // from the first component not found, the rest is kept as given.
      if (search == INVALID_HANDLE_VALUE) return result + path.substr(at);
      FindClose(search);
      name = found.cFileName;
    }
    result += name;
    if (end < path.size()) result += '\\';
    at = end + 1;
  }
  return result;
}

int PathCreateTree(const std::string& path) {
  std::string folder = PathMakeAbsolute(path);
  if (HasWildcard(folder)) return 0;
  RemoveTrailingBackslash(folder);
  if (IsFolder(folder)) return 1;
  if (Attributes(folder) != INVALID_FILE_ATTRIBUTES) return 0;  // a file
  if (CreateDirectoryA(folder.c_str(), nullptr)) return 1;
  size_t root = RootLength(folder);
  int slash = StrFindLastChar(folder.c_str(), '\\');
  // The recursion ends at the root: "C:\a" has its backslash at 2, below root 3.
  if (slash < 0 || static_cast<size_t>(slash) < root) return 0;
  if (!PathCreateTree(folder.substr(0, static_cast<size_t>(slash)))) return 0;
  // IsFolder covers a folder that someone else created in the meantime.
  return CreateDirectoryA(folder.c_str(), nullptr) || IsFolder(folder) ? 1 : 0;
}

int PathExists(const std::string& path) { return Attributes(PathMakeAbsolute(path)) != INVALID_FILE_ATTRIBUTES; }
