/*
 * Builds the cache's folder and file names as plain text, without touching the disk.
 */
#include "io/partsbox/thumb_names.h"

#include <cstdio>

#include "core/base/dbcs.h"

namespace {

// snprintf returns the length it needed, so a cut name is reported as failure.
bool Fits(int n, size_t capacity) { return n >= 0 && static_cast<size_t>(n) < capacity; }

}  // namespace

int ThumbCacheFolderName(char* out, size_t capacity, const char* programFolder, int number) {
  return Fits(std::snprintf(out, capacity, "%scache%02d", programFolder, number), capacity);
}

int ThumbCacheFileName(char* out, size_t capacity, const char* programFolder, const char* picturePath,
                       int32_t stamp, int number) {
  const char* name = nullptr;
  for (const char* p = picturePath; *p; p = DbcsNext(p))
    if (*p == '\\') name = p + 1;
  if (!name) return 0;
  // Folder "C:\app\", picture "C:\pics\a.jpg", stamp 1234 and number 3 give
  // "C:\app\cache03\a.jpg0000001234.tmp".
  return Fits(std::snprintf(out, capacity, "%scache%02d\\%s%010d.tmp", programFolder, number, name,
                            static_cast<int>(stamp)),
              capacity);
}
