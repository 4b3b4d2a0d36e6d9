#include "io/partsbox/parts_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"

namespace {

char* Slot(const PartsList& list, int index) {
  return list.block + static_cast<size_t>(index) * kPartsSlotBytes;
}

// The files of folder with one extension, appended to the list when it has
// a block (counted only otherwise); the appended run is sorted ignoring
// case. The number of files found (stored or not).
int CollectExt(PartsList* list, const char* folder, const char* extension, PartsSearch& search) {
  char pattern[kPartsSlotBytes * 2];
  const int n = std::snprintf(pattern, sizeof(pattern), "%s*.%s", folder, extension);
  if (n < 0 || n >= static_cast<int>(sizeof(pattern))) return 0;
  const int first = list->count;
  int found = 0;
  char name[kPartsSlotBytes * 2] = "";
  char previous[kPartsSlotBytes * 2] = "";
  bool more = search.First(pattern, name, sizeof(name));
  // A search that hands the same name again has nothing more to give.
  while (more && std::strcmp(name, previous) != 0) {
    ++found;
    if (list->block && list->count < list->capacity) {
      char* slot = Slot(*list, list->count);
      const int length = std::snprintf(slot, kPartsSlotBytes, "%s%s", folder, name);
      if (length >= 0 && length < kPartsSlotBytes)
        ++list->count;
      else
        std::memset(slot, 0, kPartsSlotBytes);
    }
    std::memcpy(previous, name, sizeof(previous));
    more = search.Next(name, sizeof(name));
  }
  search.Close();
  if (list->block && list->count - first > 1) {
    const int run = list->count - first;
    char* base = Slot(*list, first);
    std::qsort(base, static_cast<size_t>(run), kPartsSlotBytes,
               [](const void* a, const void* b) {
                 const char* left = static_cast<const char*>(a);
                 const char* right = static_cast<const char*>(b);
                 const int order = CompareNoCase(left, right);
                 return order ? order : std::strcmp(left, right);
               });
  }
  return found;
}

// Every extension of a ";"-separated list.
int CollectExtList(PartsList* list, const char* folder, const char* extensions, PartsSearch& search,
                   int* badExtension) {
  int found = 0;
  const char* p = extensions;
  while (*p) {
    const char* end = std::strchr(p, ';');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (length > static_cast<size_t>(kPartsMaxExtension)) {
      *badExtension = 1;
    } else if (length > 0) {
      char extension[kPartsMaxExtension + 1];
      std::memcpy(extension, p, length);
      extension[length] = 0;
      found += CollectExt(list, folder, extension, search);
    }
    if (!end) break;
    p = end + 1;
  }
  return found;
}

int Collect(PartsList* list, const char* folder, const char* filter, const char* const* readerLists,
            int readerCount, PartsSearch& search, int* badExtension) {
  if (std::strcmp(filter, "*") != 0) return CollectExtList(list, folder, filter, search, badExtension);
  int found = 0;
  for (int i = 0; i < readerCount; ++i)
    if (readerLists[i]) found += CollectExtList(list, folder, readerLists[i], search, badExtension);
  return found;
}

}  // namespace

const char* PartsListPath(const PartsList& list, int index) {
  if (!list.block || index < 0 || index >= list.count) return "";
  return Slot(list, index);
}

void PartsListFree(PartsList* list) {
  std::free(list->block);
  *list = PartsList{nullptr, 0, 0};
}

int PartsListBuild(PartsList* list, const char* folder, const char* filter, const char* const* readerLists,
                   int readerCount, PartsSearch& search, int* badExtension) {
  PartsListFree(list);
  *badExtension = 0;
  const int found = std::min(Collect(list, folder, filter, readerLists, readerCount, search, badExtension),
                             kPartsMaxFiles);
  const size_t bytes = static_cast<size_t>(found) * kPartsSlotBytes + kPartsListSpare;
  list->block = static_cast<char*>(std::calloc(1, bytes));
  if (!list->block) return 0;
  list->capacity = found;
  Collect(list, folder, filter, readerLists, readerCount, search, badExtension);
  return 1;
}

int PartsBoxFolderOf(const char* folder, int (*isDirectory)(const char* path), char* out, size_t capacity) {
  char path[kPartsSlotBytes * 2];
  const size_t length = std::strlen(folder);
  if (length == 0 || length >= sizeof(path)) return 0;
  std::memcpy(path, folder, length - 1);
  path[length - 1] = 0;
  if (isDirectory(path) != 1) {
    // The part up to the last backslash, stepping over double-byte
    // characters whose trail byte looks like one.
    const char* last = nullptr;
    for (const char* p = path; *p; p = DbcsNext(p))
      if (*p == '\\') last = p;
    if (!last) return 0;
    path[last - path] = 0;
  }
  const int n = std::snprintf(out, capacity, "%s\\", path);
  return n >= 0 && static_cast<size_t>(n) < capacity;
}

int PartsBoxFilterOf(const char* pattern, char* out, size_t capacity) {
  if (std::strlen(pattern) < 3) return 0;
  const int n = std::snprintf(out, capacity, "%s", pattern + 2);
  return n >= 0 && static_cast<size_t>(n) < capacity;
}
