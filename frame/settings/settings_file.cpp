/*
 * Gives the settings code its file access: joining paths, reading or replacing a file as one
 * block, and taking a text file apart into lines and integer pairs. The reader refills its block
 * only when NextLine has used it up, so a line may run across blocks.
 */
#include "frame/settings/settings_file.h"

#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/plat/plat.h"

int SettingsPath(char* out, const char* folder, const char* name) {
  const int n = std::snprintf(out, kPathMax, "%s%s", folder, name);
  // snprintf returns the length it needed, so a result equal to kPathMax already means a lost
  // character.
  if (n < 0 || n >= kPathMax) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

int SettingsFileRead(const char* path, void* buffer, uint32_t capacity, uint32_t* got) {
  *got = 0;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return 0;
  *got = PlatFileReadAt(file, 0, buffer, capacity);
  PlatFileClose(file);
  return 1;
}

int SettingsFileWrite(const char* path, const void* data, uint32_t bytes) {
  char scratch[kPathMax];
  const int n = std::snprintf(scratch, sizeof(scratch), "%s.tmp", path);
  if (n < 0 || n >= static_cast<int>(sizeof(scratch))) return 0;
  PlatFile file = PlatFileCreate(scratch);
  if (file == kPlatNoFile) return 0;
  // A short write counts as a failure and skips the replacement, leaving the old file in place.
  const bool written = PlatFileWriteAt(file, 0, data, bytes) == bytes && PlatFileFlush(file);
  // Closed before the move or deletion, which Windows can refuse while a file is open.
  PlatFileClose(file);
  if (written && PlatFileReplace(scratch, path)) return 1;
  PlatFileDelete(scratch);
  return 0;
}

SettingsTextReader::SettingsTextReader(const char* path) : m_file(PlatFileOpenRead(path)) {}

SettingsTextReader::~SettingsTextReader() { PlatFileClose(m_file); }

bool SettingsTextReader::IsOpen() const { return m_file != kPlatNoFile; }

bool SettingsTextReader::Fill() {
  if (m_file == kPlatNoFile) return false;
  m_have = PlatFileReadAt(m_file, m_offset, m_block, sizeof(m_block));
  m_offset += m_have;
  m_at = 0;
  return m_have > 0;
}

bool SettingsTextReader::NextLine(char* line) {
  int length = 0;
  // Tells an empty line from the end of the file: a lone LF gives an empty line and true, and a
  // last line without LF is still returned.
  bool any = false;
  for (;;) {
    if (m_at == m_have && !Fill()) break;
    any = true;
    const char c = m_block[m_at++];
    if (c == '\n') break;
    if (length < kLineMax) line[length++] = c;
  }
  line[length] = 0;
  return any;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One "%d": blanks, a sign, at least one digit. Advances text past it.
bool ScanInt(const char** text, int32_t* value) {
  const char* p = *text;
  while (IsBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*p - '0');
  if (negative) magnitude = -magnitude;
  if (magnitude > INT32_MAX) magnitude = INT32_MAX;
  if (magnitude < INT32_MIN) magnitude = INT32_MIN;
  *value = static_cast<int32_t>(magnitude);
  *text = p;
  return true;
}

}  // namespace

int ScanIntPair(const char* text, int32_t* first, int32_t* second) {
  int32_t a = 0, b = 0;
  // Scanned into locals so that a line such as "12 x" leaves the caller's pair untouched, which
  // the size lists rely on to repeat an entry.
  if (!ScanInt(&text, &a) || !ScanInt(&text, &b)) return 0;
  *first = a;
  *second = b;
  return 1;
}
