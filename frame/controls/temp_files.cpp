#include "frame/controls/temp_files.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/str_util.h"

namespace {

std::vector<std::string>& Made() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

int TempFileMake(const char* folder, const char* prefix, char* path) {
  path[0] = 0;
  // GetTempFileNameA needs 14 bytes beyond the folder for its name.
  if (!folder || std::strlen(folder) + 14 > static_cast<size_t>(kPathMax)) return 0;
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
    if (CompareNoCase(files[i].c_str(), path) == 0) {
      DeleteFileA(files[i].c_str());
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

int TempFileDeleteAll() {
  int deleted = 0;
  for (const std::string& file : Made())
    if (DeleteFileA(file.c_str())) ++deleted;
  Made().clear();
  return deleted;
}
