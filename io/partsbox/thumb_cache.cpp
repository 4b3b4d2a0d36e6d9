/*
 * Keeps thumbnails as files whose names are computed from the picture's path and time stamp, so no
 * index is held in memory. Store, load, test and delete all go through EntryName and therefore
 * agree on the file. Opening empties the folder, and callers pass the same cache number
 * throughout.
 */
#include "io/partsbox/thumb_cache.h"

#include <windows.h>

#include <cstdio>

#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "frame/controls/files.h"
#include "io/partsbox/thumb_names.h"

namespace {

constexpr int kClearLimit = 1000;

// The stamp is read afresh at each call, so a picture whose stamp has changed no longer finds its
// old thumbnail.
bool EntryName(const char* picturePath, int number, char* out, size_t capacity) {
  return ThumbCacheFileName(out, capacity, g_AppState.programFolder, picturePath, GetFileStamp(picturePath),
                            number) != 0;
}

}  // namespace

int ThumbCacheOpen(int number) {
  char folder[kPathMax];
  if (!ThumbCacheFolderName(folder, sizeof(folder), g_AppState.programFolder, number)) return 0;
  CreateSharedDir(folder);
  ThumbCacheClear(number);
  // Tests the folder itself, so one that already existed counts as success.
  return IsDirectory(folder) == 1;
}

void ThumbCacheClear(int number) {
  char folder[kPathMax];
  char pattern[kPathMax + 8];
  if (!ThumbCacheFolderName(folder, sizeof(folder), g_AppState.programFolder, number)) return;
  std::snprintf(pattern, sizeof(pattern), "%s\\*.tmp", folder);
  for (int i = 0; i < kClearLimit; ++i) {
    // The search restarts after each deletion, so the first match is always a file still present.
    // A failed deletion must end the loop, or the same file would come up again.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return;
    FindClose(find);
    char path[kPathMax + 8];
    const int n = std::snprintf(path, sizeof(path), "%s\\%s", folder, found.cFileName);
    // A name that does not fit would name another file.
    if (n < 0 || n >= static_cast<int>(sizeof(path)) || !DeleteFileA(path)) return;
  }
}

int ThumbCacheStore(const char* picturePath, const uint8_t* thumbnail, uint64_t size, int number) {
  char name[kPathMax];
  char partial[kPathMax + 4];
  if (!thumbnail || !EntryName(picturePath, number, name, sizeof(name))) return 0;
  // Written under a name no entry has, then renamed: the interface thread
  // reads entries while the loader writes, and must never find one half
  // written. The partial name still matches "*.tmp", so a clear removes it.
  std::snprintf(partial, sizeof(partial), "%s.tmp", name);
  if (!PackedDibSaveBmp(partial, thumbnail, size)) return 0;
  // Replacing matters when a picture is listed twice and its thumbnail is stored a second time.
  if (MoveFileExA(partial, name, MOVEFILE_REPLACE_EXISTING)) return 1;
  DeleteFileA(partial);
  return 0;
}

PackedDib ThumbCacheLoad(const char* picturePath, int number, uint64_t* size) {
  char name[kPathMax];
  if (!EntryName(picturePath, number, name, sizeof(name)) || !FileExists(name)) return nullptr;
  // The caller owns the bitmap and releases it with PackedDibFree.
  return PackedDibLoadBmp(name, size);
}

int ThumbCacheHas(const char* picturePath, int number) {
  char name[kPathMax];
  return EntryName(picturePath, number, name, sizeof(name)) && FileExists(name);
}

void ThumbCacheDeleteEntry(const char* picturePath, int number) {
  char name[kPathMax];
  if (EntryName(picturePath, number, name, sizeof(name))) DeleteFileA(name);
}
