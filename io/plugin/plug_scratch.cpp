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

namespace {
// The process id of a scratch name and the length of its "~lmv<id>-<n>.tmp"
// part, which the rewrites' names share; false for a name of another form.
bool ParseScratch(const char* name, uint32_t* owner, size_t* stem) {
  if (!name || CompareNoCase(std::string(name).substr(0, 4).c_str(), kScratchPrefix) != 0) return false;
  const char* p = name + 4;
  uint32_t id = 0;
  for (int i = 0; i < 8; ++i, ++p) {
    uint32_t digit = 0;
    if (!HexDigit(*p, &digit)) return false;
    id = id << 4 | digit;
  }
  if (*p++ != '-' || !SkipDigits(&p)) return false;
  // ".tmp", or a rewrite's ".tmp.exf" or ".tmp.xmp" and a number.
  if (std::strlen(p) < 4 || CompareNoCase(std::string(p, 4).c_str(), ".tmp") != 0) return false;
  p += 4;
  const size_t stemLength = static_cast<size_t>(p - name);
  if (*p) {
    if (std::strlen(p) < 4) return false;
    const std::string kind(p, 4);
    if (CompareNoCase(kind.c_str(), ".exf") != 0 && CompareNoCase(kind.c_str(), ".xmp") != 0) return false;
    p += 4;
    if (!SkipDigits(&p) || *p) return false;
  }
  *owner = id;
  *stem = stemLength;
  return true;
}

struct Leftover {
  std::string name, stem;  // stem in lower case: names differ in case alone on Windows
  uint64_t written = 0;
};
}  // namespace

bool PlugSaveScratchOwner(const char* name, uint32_t* owner) {
  size_t stem = 0;
  return ParseScratch(name, owner, &stem);
}

int PlugRemoveSaveLeftovers(const char* folder, const char* present) {
  uint64_t now = 0;
  if (!folder || !present || !PlatFileWriteTime(present, &now)) return 0;
  const uint64_t age = static_cast<uint64_t>(kPlugSaveLeftoverMinutes) * 60 * kPlatWriteTimePerSecond;
  std::vector<std::string> names;
  PlugListFiles(
      folder, kScratchPrefix,
      [](void* context, const char* name) {
        static_cast<std::vector<std::string>*>(context)->push_back(name);
        return true;
      },
      &names);
  const uint32_t self = PlugProcessId();
  std::vector<Leftover> found;
  for (const std::string& name : names) {
    uint32_t owner = 0;
    size_t stem = 0;
    // This process's own saves run one at a time and remove their files.
    if (!ParseScratch(name.c_str(), &owner, &stem) || owner == self || PlugProcessRuns(owner)) continue;
    Leftover file;
    file.name = name;
    file.stem = name.substr(0, stem);
    for (char& c : file.stem)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A file whose time cannot be read counts as written now.
    if (!PlatFileWriteTime((std::string(folder) + name).c_str(), &file.written)) file.written = now;
    found.push_back(file);
  }
  int deleted = 0;
  for (const Leftover& file : found) {
    // A file written after the present one (another machine's clock, or a
    // save writing now) is as fresh as one written just before it.
    bool fresh = false;
    for (const Leftover& other : found)
      if (other.stem == file.stem && (other.written >= now || now - other.written < age)) fresh = true;
    if (!fresh && PlatFileDelete((std::string(folder) + file.name).c_str())) ++deleted;
  }
  return deleted;
}
