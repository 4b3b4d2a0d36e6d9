/*
 * Answers questions about a path from its text alone and builds the paths of the program's own
 * plug-in files. The extension tests all go through PlugPathExt, which looks for the last dot only
 * within the file name that FileNameOf finds. The two builders share PlugProgramFile and report a
 * text that does not fit instead of passing on a cut one.
 */
#include "io/plugin/plug_paths.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "io/plugin/plug_abi.h"
#include "io/plugin/plug_module.h"

namespace {

// The start of the file name: after the last separator, found by walking
// the characters so that a trail byte 0x5C is no separator.
const char* FileNameOf(const char* path) {
  // A path without separators is all file name; the colon counts too, so "C:a.psd" gives "a.psd".
  const char* name = path;
  for (const char* p = path; *p; p = DbcsNext(p))
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

bool ExtIn(const char* path, std::initializer_list<const char*> extensions) {
  return PlugPathExtIs(path, extensions.begin(), extensions.size());
}

}  // namespace

bool PlugPathExt(const char* path, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = 0;
  if (!path) return false;
  const char* dot = nullptr;
  for (const char* p = FileNameOf(path); *p; p = DbcsNext(p))
    if (*p == '.') dot = p;
  if (!dot) return false;
  // A name ending in a dot gives an empty extension but still true, while a name without a dot
  // gives false.
  DbcsCopy(out, capacity, dot + 1);
  return true;
}

bool PlugPathExtIs(const char* path, const char* const* extensions, size_t count) {
  char ext[kPathMax];
  if (!PlugPathExt(path, ext, sizeof(ext))) return false;
  for (size_t i = 0; i < count; ++i)
    if (CompareNoCase(ext, extensions[i]) == 0) return true;
  return false;
}

bool PlugExtListHas(const char* list, const char* extension) {
  if (!list || !extension || !*extension) return false;
  const size_t length = std::strlen(extension);
  const char* item = list;
  for (;;) {
    const char* end = item;
    while (*end && *end != ';') ++end;  // ';' is never a trail byte
    const size_t itemLength = static_cast<size_t>(end - item);
    // Comparing lengths first rules out partial matches: for "JPEG" in "jpg;jpeg" the first item
    // fails with 3 against 4, and the second is compared ignoring case.
    if (itemLength == length) {
      char text[256];
      // The item has no zero of its own, so it is copied to get one; an extension of 256 bytes or
      // more matches nothing.
      if (length < sizeof(text)) {
        std::memcpy(text, item, length);
        text[length] = 0;
        if (CompareNoCase(text, extension) == 0) return true;
      }
    }
    if (!*end) return false;
    item = end + 1;
  }
}

int PlugEntriesFor(const char* path) {
  return ExtIn(path, {"psd", "ico"}) ? PLUG_ENTRIES_LARGE : PLUG_ENTRIES_SMALL;
}

bool PlugIsLayeredExt(const char* path) { return ExtIn(path, {"zka", "lmv", "psd"}); }

bool PlugKeepsAlphaExt(const char* path) { return ExtIn(path, {"png", "tif", "tiff"}); }

bool PlugIsFamilyExt(const char* path) { return ExtIn(path, {"zka", "lmv"}); }

int PlugExifKind(const char* path) {
  if (ExtIn(path, {"jpg", "jpeg"})) return 1;
  if (ExtIn(path, {"tif", "tiff"})) return 2;
  if (ExtIn(path, {"orf"})) return 3;
  if (ExtIn(path, {"png"})) return 4;
  return 0;
}

bool PlugProgramFile(char* out, size_t capacity, const char* programFolder, const char* folder, const char* name) {
  if (capacity == 0) return false;
  const char separator[2] = {kPlatPathSeparator, 0};
  // No separator is put after programFolder, so it must bring its own. One follows folder only
  // when folder is not empty.
  const int n = std::snprintf(out, capacity, "%s%s%s%s", programFolder, folder, *folder ? separator : "", name);
  // snprintf returns the length the whole text needs, so a result equal to capacity already means
  // that the last character was lost.
  if (n < 0 || static_cast<size_t>(n) >= capacity) {
    out[0] = 0;
    return false;
  }
  return true;
}

bool PlugProgramModule(char* out, size_t capacity, const char* programFolder, const char* folder, const char* name) {
  char file[kPathMax];
  const int n = std::snprintf(file, sizeof(file), "%s%s", name, kPlugModuleSuffix);
  if (n < 0 || static_cast<size_t>(n) >= sizeof(file)) {
    if (capacity) out[0] = 0;
    return false;
  }
  return PlugProgramFile(out, capacity, programFolder, folder, file);
}
