#include "frame/main/drop_list_parse.h"

#include <cstring>

#include "core/base/str_util.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool DropListParse(const uint8_t* data, size_t size, std::vector<std::string>* names) {
  names->clear();
  if (!data || size < kDropListHeaderBytes) return false;
  uint32_t offset = ReadU32(data);
  uint32_t wide = ReadU32(data + 16);
  if (offset < kDropListHeaderBytes || offset > size || wide != 0) return false;
  size_t at = offset;
  while (at < size && data[at] != 0) {
    const void* end = std::memchr(data + at, 0, size - at);
    if (!end) break;
    size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + at));
    if (length >= static_cast<size_t>(kPathMax)) break;
    names->emplace_back(reinterpret_cast<const char*>(data + at), length);
    at += length + 1;
    continue;
  }
  if (at < size && data[at] != 0) {  // a name that runs past the end or is too long
    names->clear();
    return false;
  }
  return true;
}
