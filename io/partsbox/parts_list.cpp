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

// Room for more entries: the block doubles, up to kPartsMaxFiles slots,
// and everything after the last entry stays zero. 0 when memory runs out.
int Grow(PartsList* list) {
  const int capacity = std::min(std::max(2 * list->capacity, 64), kPartsMaxFiles);
  const size_t used = static_cast<size_t>(list->capacity) * kPartsSlotBytes;
  const size_t bytes = static_cast<size_t>(capacity) * kPartsSlotBytes + kPartsListSpare;
  char* block = static_cast<char*>(std::realloc(list->block, bytes));
  if (!block) return 0;
  std::memset(block + used, 0, bytes - used);
  list->block = block;
  list->capacity = capacity;
  return 1;
}

// The files of folder with one extension, appended to the list while it
// holds fewer than kPartsMaxFiles; the appended run is sorted ignoring case.
// 0 when memory runs out.
int CollectExt(PartsList* list, const char* folder, const char* extension, PartsSearch& search) {
  char pattern[kPartsSlotBytes * 2];
  const int n = std::snprintf(pattern, sizeof(pattern), "%s*.%s", folder, extension);
  if (n < 0 || n >= static_cast<int>(sizeof(pattern))) return 1;
  const int first = list->count;
  char name[kPartsSlotBytes * 2] = "";
  char previous[kPartsSlotBytes * 2] = "";
  bool more = search.First(pattern, name, sizeof(name));
  // A search that hands the same name again has nothing more to give.
  while (more && std::strcmp(name, previous) != 0) {
    if (list->count < kPartsMaxFiles) {
      if (list->count == list->capacity && !Grow(list)) {
        search.Close();
        return 0;
      }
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
  if (list->count - first > 1) {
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
  return 1;
}

// Every extension of a ";"-separated list; 0 when memory runs out.
int CollectExtList(PartsList* list, const char* folder, const char* extensions, PartsSearch& search,
                   int* badExtension) {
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
      if (!CollectExt(list, folder, extension, search)) return 0;
    }
    if (!end) break;
    p = end + 1;
  }
  return 1;
}

int Collect(PartsList* list, const char* folder, const char* filter, const char* const* readerLists,
            int readerCount, PartsSearch& search, int* badExtension) {
  if (std::strcmp(filter, "*") != 0) return CollectExtList(list, folder, filter, search, badExtension);
  for (int i = 0; i < readerCount; ++i)
    if (readerLists[i] && !CollectExtList(list, folder, readerLists[i], search, badExtension)) return 0;
  return 1;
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
  // One pass over the folder: the block grows as the names come.
  if (!Collect(list, folder, filter, readerLists, readerCount, search, badExtension)) {
    PartsListFree(list);
    return 0;
  }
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
