/*
 * Reads a whole PE image into memory and builds from its COFF symbol table a list of functions
 * sorted by start address. An address is named by a binary search in that list, then checked
 * against the section ranges, which also locate its byte in the kept file. The test for a call
 * needs both: a name for the address, and call bytes before it. The constructor fills all the
 * state; the lookups only read it.
 */
#include "coff_symbols.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A read past the end gives 0 instead of failing. memcpy is used because the 18-byte symbol
// records put fields at unaligned offsets.
uint32_t U32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

uint16_t U16(const std::vector<char>& b, size_t at) {
  uint16_t v = 0;
  if (at + 2 <= b.size()) std::memcpy(&v, b.data() + at, 2);
  return v;
}

// "__Z3fooi@4" becomes "_Z3fooi" and then "foo(int)". A name the demangler refuses comes back as
// it was, underscore and suffix included.
std::string Demangled(const std::string& name) {
  // Symbols of 32-bit Windows carry a leading underscore, and a function
  // of the stdcall convention its argument bytes ("@16").
  std::string bare = name.size() > 1 && name[0] == '_' && name[1] == '_' ? name.substr(1) : name;
  const size_t at = bare.rfind('@');
  if (at != std::string::npos && at + 1 < bare.size() &&
      bare.find_first_not_of("0123456789", at + 1) == std::string::npos)
    bare.erase(at);
  int status = 0;
  char* plain = abi::__cxa_demangle(bare.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !plain) return name;
  std::string out = plain;
  std::free(plain);
  return out;
}

}  // namespace

CoffSymbols::CoffSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::vector<char>& b = m_file;
  const uint32_t pe = U32(b, 0x3C);
  if (b.size() < 0x40 || pe + 24 > b.size() || std::memcmp(b.data() + pe, "PE\0\0", 4) != 0) return;
  const size_t header = pe + 4;
  const uint16_t sections = U16(b, header + 2);
  const uint32_t table = U32(b, header + 8), count = U32(b, header + 12);
  const uint16_t optional = U16(b, header + 16);
  const size_t sectionHeaders = header + 20 + optional;
  for (uint16_t k = 0; k < sections; ++k) {
    const size_t at = sectionHeaders + static_cast<size_t>(k) * 40;
    m_sections.push_back({U32(b, at + 12), U32(b, at + 16), U32(b, at + 20)});
  }
  const size_t strings = static_cast<size_t>(table) + static_cast<size_t>(count) * 18;
  if (table == 0 || strings > b.size()) return;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = table + static_cast<size_t>(i) * 18;
    const int16_t section = static_cast<int16_t>(U16(b, at + 12));
    const uint16_t type = U16(b, at + 14);
    const uint8_t storage = static_cast<uint8_t>(b[at + 16]);
    const uint8_t aux = static_cast<uint8_t>(b[at + 17]);
    // Functions, external or of one file, in a section of the image.
    if (section > 0 && section <= sections && (type & 0xF0) == 0x20 && (storage == 2 || storage == 3)) {
      std::string name;
      // Four zero bytes mean a longer name kept in the string table; otherwise up to 8 bytes stand
      // here, with no terminator when all 8 are used.
      if (U32(b, at) == 0) {
        const size_t offset = strings + U32(b, at + 4);
        if (offset < b.size()) name = std::string(b.data() + offset, strnlen(b.data() + offset, b.size() - offset));
      } else {
        name = std::string(b.data() + at, strnlen(b.data() + at, 8));
      }
      const uint32_t base = U32(b, sectionHeaders + static_cast<size_t>(section - 1) * 40 + 12);
      m_functions.emplace_back(base + U32(b, at + 8), name);
    }
    // Auxiliary records are counted in the table but have another layout, so they are stepped
    // over.
    i += aux;
  }
  std::sort(m_functions.begin(), m_functions.end());
}

std::string CoffSymbols::At(uint32_t rva) const {
  // The "\xff" sorts after ordinary names, so a function starting exactly at the address is still
  // found by the step back. With starts 0x1000 and 0x1040, 0x1040 gives the second at +0x0 and
  // 0x103f the first at +0x3f.
  auto it = std::upper_bound(m_functions.begin(), m_functions.end(), std::make_pair(rva, std::string("\xff")));
  if (it == m_functions.begin()) return "";
  --it;
  // Only within the section of the function found.
  bool inside = false;
  for (const Section& s : m_sections)
    inside = inside || (it->first >= s.rva && it->first - s.rva < s.size && rva - s.rva < s.size);
  if (!inside) return "";
  char offset[16];
  std::snprintf(offset, sizeof(offset), "+0x%x", static_cast<unsigned>(rva - it->first));
  return Demangled(it->second) + offset;
}

int CoffSymbols::ByteAt(uint32_t rva) const {
  for (const Section& s : m_sections)
    if (rva >= s.rva && rva - s.rva < s.size && s.file + (rva - s.rva) < m_file.size())
      return static_cast<uint8_t>(m_file[s.file + (rva - s.rva)]);
  return -1;
}

bool CoffSymbols::FollowsCall(uint32_t rva) const {
  // The longest form tried below is 7 bytes, so this keeps the subtractions from wrapping.
  if (rva < 7 || At(rva).empty()) return false;
  if (ByteAt(rva - 5) == 0xE8) return true;  // call rel32
  // call r/m32 (FF /2) of 2, 3, 6 or 7 bytes
  for (int length : {2, 3, 6, 7}) {
    // Bits 3 to 5 of ModRM pick the operation: in FF 15 with four address bytes, length 6, 0x15 >>
    // 3 is 2, a call.
    const int modrm = ByteAt(rva - length + 1);
    if (ByteAt(rva - length) == 0xFF && modrm >= 0 && ((modrm >> 3) & 7) == 2) return true;
  }
  return false;
}
