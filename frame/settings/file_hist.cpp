/*
 * Keeps the recent paths in fixed slots of a global array, newest in slot 0, and mirrors them to a
 * file of fixed-size records. No count is stored: it is found by walking to the first empty slot,
 * so inserting, loading and the menu code all rely on the used slots having no gap. A slot in
 * memory is wider than its record, which leaves room for a zero after a path that fills the
 * record.
 */
#include "frame/settings/file_hist.h"

#include <cstring>

#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_file.h"

FileHist g_FileHist;

namespace {

const char kFileHistFile[] = "fhist.dat";

bool Used(int i) { return g_FileHist.path[i][0] != 0; }

// Runs from the high slot to the low one, so each entry is read before it is overwritten.
void MoveDown(int from, int to) {
  // Entry k takes entry k - 1, from `from` down to `to`.
  for (int k = from; k >= to; --k) std::memcpy(g_FileHist.path[k], g_FileHist.path[k - 1], kFileHistEntryBytes);
}

}  // namespace

int FileHistCount() {
  int n = 0;
  while (n < kFileHistCount && Used(n)) ++n;
  return n;
}

int FileHistInsert(const char* path) {
  const size_t length = strnlen(path, kFileHistPathMax + 1);
  if (length == 0 || length > static_cast<size_t>(kFileHistPathMax)) return 0;
  // Copied out first because the path may point into the list, which MoveDown overwrites.
  char copy[kFileHistEntryBytes] = {};
  std::memcpy(copy, path, length);

  int n = FileHistCount();
  if (n > kFileHistCount - 1) n = kFileHistCount - 1;
  int found = -1;
  for (int j = 0; j <= n && found < 0; ++j)
    if (Used(j) && CompareNoCase(g_FileHist.path[j], copy) == 0) found = j;
  if (found >= 0) {
    // A match in slot 3 moves slots 2, 1 and 0 down over it; a match in slot 0 moves nothing.
    MoveDown(found, 1);
  } else {
    // On a full list n is 7, so slot 7 takes slot 6 and the oldest path is lost.
    MoveDown(n + 1 < kFileHistCount - 1 ? n + 1 : kFileHistCount - 1, 1);
  }
  std::memcpy(g_FileHist.path[0], copy, kFileHistEntryBytes);
  return 1;
}

void FileHistEmpty() { std::memset(&g_FileHist, 0, sizeof(g_FileHist)); }

int FileHistLoad() {
  char path[kPathMax];
  char bytes[kFileHistFileBytes];
  uint32_t got = 0;
  if (!SettingsPath(path, g_AppState.programFolder, kFileHistFile) ||
      !SettingsFileRead(path, bytes, sizeof(bytes), &got)) {
    FileHistEmpty();
    return 1;
  }
  // A short file fills the records it reaches (the last one perhaps in
  // part) and leaves the other entries as they were.
  for (uint32_t i = 0; i < kFileHistCount && i * kFileHistRecordBytes < got; ++i) {
    const uint32_t take = got - i * kFileHistRecordBytes;
    std::memcpy(g_FileHist.path[i], bytes + i * kFileHistRecordBytes,
                take < kFileHistRecordBytes ? take : kFileHistRecordBytes);
  }
  for (int i = 0; i < kFileHistCount; ++i) g_FileHist.path[i][kFileHistRecordBytes] = 0;
  for (int i = FileHistCount(); i < kFileHistCount; ++i) std::memset(g_FileHist.path[i], 0, kFileHistEntryBytes);
  return 1;
}

int FileHistSave() {
  char path[kPathMax];
  char bytes[kFileHistFileBytes];
  for (int i = 0; i < kFileHistCount; ++i)
    std::memcpy(bytes + i * kFileHistRecordBytes, g_FileHist.path[i], kFileHistRecordBytes);
  return SettingsPath(path, g_AppState.programFolder, kFileHistFile) &&
                 SettingsFileWrite(path, bytes, sizeof(bytes))
             ? 1
             : 0;
}
