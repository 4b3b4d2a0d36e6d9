/*
 * Builds paths in buffers the caller owns and reads a file's leading bytes. Both path builders
 * walk the text with EachChar, which steps over a two-byte character whole, so its second byte is
 * not mistaken for a separator or a dot. They measure the result before copying, so one that does
 * not fit gives an empty string, not a cut one.
 */
#include "plugins/filter/kernel/filter_path.h"

#include <cstdio>
#include <cstring>

namespace {
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Calls each(i) at the start of every character.
template <typename Each>
void EachChar(const char* text, Each each) {
  for (size_t i = 0; text[i];) {
    each(i);
    // A lead byte just before the terminator counts as one byte, so the walk cannot step past the
    // end.
    i += IsLead(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
  }
}

int Fail(char* out, size_t capacity) {
  if (capacity) out[0] = 0;
  return 0;
}
}  // namespace

int FilterJoinPath(char* out, size_t capacity, const char* folder, const char* name) {
  if (!out || !folder || !name) return Fail(out, capacity);
  bool endsWithSeparator = false;
  EachChar(folder, [&](size_t i) { endsWithSeparator = IsSeparator(folder[i]); });
  const size_t folderLength = std::strlen(folder), nameLength = std::strlen(name);
  const size_t glue = folderLength && !endsWithSeparator ? 1 : 0;
  // The last 1 is the terminator: "C:\a" and "b.dat" need 4 + 1 + 5 + 1 = 11 bytes.
  if (folderLength + glue + nameLength + 1 > capacity) return Fail(out, capacity);
  std::memcpy(out, folder, folderLength);
  if (glue) out[folderLength] = '\\';
  std::memcpy(out + folderLength + glue, name, nameLength + 1);
  return 1;
}

int FilterReplaceExtension(char* out, size_t capacity, const char* path, const char* extension) {
  if (!out || !path || !extension) return Fail(out, capacity);
  const size_t length = std::strlen(path);
  size_t dot = length;
  // A separator cancels an earlier dot: in "a.b\c" dot goes to 1, then back to the length 5, so
  // the extension is appended.
  EachChar(path, [&](size_t i) {
    if (path[i] == '.')
      dot = i;
    else if (IsSeparator(path[i]))
      dot = length;
  });
  const size_t extensionLength = std::strlen(extension);
  if (dot + extensionLength + 1 > capacity) return Fail(out, capacity);
  std::memcpy(out, path, dot);
  std::memcpy(out + dot, extension, extensionLength + 1);
  return 1;
}

int32_t FilterReadFile(const char* path, uint8_t* buffer, size_t capacity) {
  if (!path || !path[0]) return -1;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return -1;
  const size_t got = capacity ? std::fread(buffer, 1, capacity, file) : 0;
  std::fclose(file);
  return static_cast<int32_t>(got);
}
