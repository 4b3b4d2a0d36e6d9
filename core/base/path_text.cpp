/*
 * Cuts path texts into folder, name and extension and joins them again. NameStart and ExtDot give
 * the offsets at which the part functions cut, so PathDriveDir followed by PathNameExt gives back
 * the whole path. PathMakeAbsolute depends on the stored folder, so PathSetCurDir has to run
 * before relative paths are completed.
 */
#include "core/base/path_text.h"

#include "core/base/dbcs_scan.h"

namespace {
std::string g_curDir;

// Offset of the first byte of the last component: after the last backslash,
// else after a drive's ":" (the second byte), else 0.
size_t NameStart(const std::string& path) {
  int slash = StrFindLastChar(path.c_str(), '\\');
  if (slash >= 0) return static_cast<size_t>(slash) + 1;
  return path.size() >= 2 && path[1] == ':' && !IsLeadByte(static_cast<unsigned char>(path[0])) ? 2 : 0;
}

// Offset of the dot that opens the extension of the last component, or npos.
size_t ExtDot(const std::string& path) {
  size_t start = NameStart(path);
  int dot = StrFindLastChar(path.c_str() + start, '.');
  return dot < 0 ? std::string::npos : start + static_cast<size_t>(dot);
}
}  // namespace

int HasTrailingBackslash(const std::string& text) {
  if (text.size() <= 1) return text == "\\";
  int last = StrFindLastChar(text.c_str(), '\\');
  return last >= 0 && static_cast<size_t>(last) + 1 == text.size();
}

int AddTrailingBackslash(std::string& text) {
  // An empty text counts as having none, so it becomes "\".
  if (HasTrailingBackslash(text)) return 0;
  text += '\\';
  return 1;
}

int RemoveTrailingBackslash(std::string& text) {
  if (!HasTrailingBackslash(text)) return 0;
  text.pop_back();
  return 1;
}

// The reference shows later PathSetCurDir calls too; a caller that needs the former folder must
// copy it.
const std::string& PathCurDir() { return g_curDir; }
void PathSetCurDir(const std::string& folder) { g_curDir = folder; }

std::string PathMakeAbsolute(const std::string& path) {
  if (path.compare(0, 2, "\\\\") == 0 || StrFindChar(path.c_str(), ':') >= 0) return path;
  std::string absolute = g_curDir;
  PathJoin(absolute, path);
  return absolute;
}

void PathJoin(std::string& path, const std::string& name) {
  AddTrailingBackslash(path);
  path += name;
}

std::string PathDriveDir(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string PathNameExt(const std::string& path) { return path.substr(NameStart(path)); }

std::string PathName(const std::string& path) {
  size_t start = NameStart(path), dot = ExtDot(path);
  // For "C:\a\b.tar.gz" start is 5 and dot is 10, so five bytes, "b.tar", remain.
  return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string PathGetExt(const std::string& path) {
  size_t dot = ExtDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// Without a dot ExtDot gives npos, which substr takes as "up to the end".
std::string PathStripExt(const std::string& path) { return path.substr(0, ExtDot(path)); }
