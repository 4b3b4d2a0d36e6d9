// The function names of a program file, read from its COFF symbol table, so
// that the addresses on a stack can be told by name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CoffSymbols {
 public:
  // Reads the file's symbol table; empty when the file has none or cannot
  // be read.
  explicit CoffSymbols(const std::string& path);
  bool Empty() const { return m_functions.empty(); }
  // The function holding the address, given relative to the image base, as
  // "name+0xoffset"; empty when none does.
  std::string At(uint32_t rva) const;
  // Whether the address, relative to the image base, follows a call
  // instruction of the program's code: a return address, when a stack
  // holds it.
  bool FollowsCall(uint32_t rva) const;

 private:
  struct Section {
    uint32_t rva, size, file;
  };
  // The file's byte at the address; -1 outside the sections.
  int ByteAt(uint32_t rva) const;

  std::vector<char> m_file;
  std::vector<Section> m_sections;
  std::vector<std::pair<uint32_t, std::string>> m_functions;  // start, name, by start
};
