#include "io/plugin/plug_scratch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/str_util.h"
#include "core/plat/plat.h"
#include "io/plugin/plug_module.h"

namespace {
constexpr char kScratchPrefix[] = "~lmv";

bool HexDigit(char c, uint32_t* value) {
  if (c >= '0' && c <= '9') *value = static_cast<uint32_t>(c - '0');
  else if (c >= 'a' && c <= 'f') *value = static_cast<uint32_t>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F') *value = static_cast<uint32_t>(c - 'A' + 10);
  else return false;
  return true;
}

// Skips one or more decimal digits; false when there is none.
bool SkipDigits(const char** p) {
  const char* start = *p;
  while (**p >= '0' && **p <= '9') ++*p;
  return *p != start;
}
}  // namespace

bool PlugCreateSaveScratch(const char* folder, char* out, size_t capacity) {
  char prefix[32];
  std::snprintf(prefix, sizeof(prefix), "%s%08lx-", kScratchPrefix, static_cast<unsigned long>(PlugProcessId()));
  return PlugCreateUniqueFile(folder, prefix, ".tmp", out, capacity);
}

bool PlugSaveScratchOwner(const char* name, uint32_t* owner) {
  if (!name || CompareNoCase(std::string(name).substr(0, 4).c_str(), kScratchPrefix) != 0) return false;
  const char* p = name + 4;
  uint32_t id = 0;
  for (int i = 0; i < 8; ++i, ++p) {
    uint32_t digit = 0;
    if (!HexDigit(*p, &digit)) return false;
    id = id << 4 | digit;
  }
  if (*p++ != '-' || !SkipDigits(&p)) return false;
  // ".tmp", or the Exif rewrite's ".tmp.exf" and a number.
  if (std::strlen(p) < 4 || CompareNoCase(std::string(p, 4).c_str(), ".tmp") != 0) return false;
  p += 4;
  if (*p) {
    if (std::strlen(p) < 4 || CompareNoCase(std::string(p, 4).c_str(), ".exf") != 0) return false;
    p += 4;
    if (!SkipDigits(&p) || *p) return false;
  }
  *owner = id;
  return true;
}

int PlugRemoveSaveLeftovers(const char* folder) {
  if (!folder) return 0;
  std::vector<std::string> names;
  PlugListFiles(
      folder, kScratchPrefix,
      [](void* context, const char* name) {
        static_cast<std::vector<std::string>*>(context)->push_back(name);
        return true;
      },
      &names);
  int deleted = 0;
  const uint32_t self = PlugProcessId();
  for (const std::string& name : names) {
    uint32_t owner = 0;
    // This process's own saves run one at a time and remove their files.
    if (!PlugSaveScratchOwner(name.c_str(), &owner) || owner == self || PlugProcessRuns(owner)) continue;
    if (PlatFileDelete((std::string(folder) + name).c_str())) ++deleted;
  }
  return deleted;
}
