/*
 * Creates temporary files and cleans them up in two ways. Files made while running are kept in a
 * list of paths, which TempFileMake extends, TempFileRemove shortens and TempFileDeleteAll
 * empties. Files with fixed names are never listed; TempFileDeleteStale finds them by name alone,
 * since a list in memory does not outlive the run that made them.
 */
#include "frame/controls/temp_files.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/str_util.h"
#include "core/model/app_state.h"

namespace {

// The names of the temporaries the program writes under fixed names in its
// work folder: the three text passes and the scanner's picture.
const char* const kFixedNames[] = {"temp.tmp", "temp2.tmp", "temp3.tmp", "twain.tmp"};
// "~~initcanv" and the five digits of a canvas's serial number.
constexpr size_t kInitCanvStem = 15;

// The list is built at the first call, so it is ready however early a caller needs it.
std::vector<std::string>& Made() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

int TempFileMake(const char* folder, const char* prefix, char* path) {
  path[0] = 0;
  // GetTempFileNameA needs 14 bytes beyond the folder for its name.
  if (!folder || std::strlen(folder) + 14 > static_cast<size_t>(kPathMax)) return 0;
  // With 0 as the number the system looks for an unused name and creates the file at once, which
  // reserves the name.
  if (!GetTempFileNameA(folder, prefix, 0, path)) {
    path[0] = 0;
    return 0;
  }
  Made().push_back(path);
  return 1;
}

void TempFileRemove(const char* path) {
  auto& files = Made();
  for (size_t i = 0; i < files.size(); ++i) {
    // Only a remembered path is deleted; for any other path the call does nothing.
    if (CompareNoCase(files[i].c_str(), path) == 0) {
      DeleteFileA(files[i].c_str());
      // Erasing shifts the later entries, so the loop is left right after it.
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

int TempFileDeleteAll() {
  int deleted = 0;
  for (const std::string& file : Made())
    if (DeleteFileA(file.c_str())) ++deleted;
  // A file that could not be deleted, perhaps because it is still open, is forgotten as well and
  // not tried again.
  Made().clear();
  // With an empty folder the bare names would refer to the current directory. The folder has to
  // end with a backslash, as the name is simply appended.
  if (g_AppState.workFolder[0])
    for (const char* name : kFixedNames) {
      const std::string path = std::string(g_AppState.workFolder) + name;
      if (DeleteFileA(path.c_str())) ++deleted;
    }
  return deleted;
}

bool TempFileIsOwnFixed(const char* name) {
  if (!name) return false;
  for (const char* fixed : kFixedNames)
    if (CompareNoCase(name, fixed) == 0) return true;
  // "~~initcanv" + five digits + ".tmp" or ".fn".
  const size_t length = std::strlen(name);
  // The shortest match, such as "~~initcanv00012.fn", has 18 characters. This test also keeps the
  // digit loop and the extension below inside the string.
  if (length < kInitCanvStem + 3 || CompareNoCase(std::string(name, 10).c_str(), "~~initcanv") != 0) return false;
  for (size_t i = 10; i < kInitCanvStem; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  const char* ext = name + kInitCanvStem;
  return CompareNoCase(ext, ".tmp") == 0 || CompareNoCase(ext, ".fn") == 0;
}

int TempFileDeleteStale(const char* folder, const char* const* keep, int keepCount) {
  if (!folder || !folder[0]) return 0;
  // The stems of the kept files: an initial-content file keeps its side file.
  std::vector<std::string> kept;
  for (int i = 0; i < keepCount; ++i) {
    if (!keep[i]) continue;
    std::string path = keep[i];
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    // A dot counts only after the last slash, so a dot in a folder name cuts nothing. A kept
    // "~~initcanv00012.tmp" is stored without ".tmp" and so protects "~~initcanv00012.fn" too.
    kept.push_back(dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path);
  }
  const std::string pattern = std::string(folder) + "*";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  // Names are collected first and deleted after the search is closed, so that the folder does not
  // change while it is being listed.
  std::vector<std::string> stale;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!TempFileIsOwnFixed(found.cFileName)) continue;
    const std::string path = std::string(folder) + found.cFileName;
    // Every name that passed the test above has an extension, so a dot is found.
    const std::string stem = path.substr(0, path.find_last_of('.'));
    bool wanted = false;
    for (const std::string& k : kept)
      if (CompareNoCase(k.c_str(), stem.c_str()) == 0) wanted = true;
    if (!wanted) stale.push_back(path);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  int deleted = 0;
  for (const std::string& path : stale)
    if (DeleteFileA(path.c_str())) ++deleted;
  return deleted;
}
