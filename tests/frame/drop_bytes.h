// The bytes of drop lists for the tests: the 20-byte header of the shell's
// DROPFILES layout and the names, in the code page or as UTF-16 units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace droptest {

// Code-page names after a header whose list starts at offset; closed with
// the empty name unless told otherwise.
inline std::vector<uint8_t> DropBytes(const std::vector<std::string>& names, uint32_t offset = 20,
                                      uint32_t wide = 0, bool closed = true) {
  std::vector<uint8_t> bytes(offset, 0);
  bytes[0] = static_cast<uint8_t>(offset);
  bytes[16] = static_cast<uint8_t>(wide);
  for (const std::string& n : names) {
    bytes.insert(bytes.end(), n.begin(), n.end());
    bytes.push_back(0);
  }
  if (closed) bytes.push_back(0);
  return bytes;
}

// Wide names, as the shell hands dragged files over: each unit as two
// little-endian bytes.
inline std::vector<uint8_t> WideDropBytes(const std::vector<std::u16string>& names) {
  std::vector<uint8_t> bytes(20, 0);
  bytes[0] = 20;
  bytes[16] = 1;
  auto put = [&](char16_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  };
  for (const std::u16string& n : names) {
    for (char16_t unit : n) put(unit);
    put(0);
  }
  put(0);
  return bytes;
}

}  // namespace droptest
