// The folder a seeds program writes its corpus into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SeedFolder {
 public:
  // Takes the folder from the command line (usage: PROGRAM FOLDER) and makes
  // it; ends the program with a message when there is none.
  SeedFolder(int argc, char** argv);
  // Writes one seed; ends the program when it cannot.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::string m_folder;  // with its trailing separator
};

// The raw bytes of count records, as the program writes them to a file.
template <typename T>
std::vector<uint8_t> SeedBytesOf(const T* records, size_t count = 1) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(records);
  return std::vector<uint8_t>(p, p + sizeof(T) * count);
}

// Appends the value's bytes, little-endian.
void SeedPut(std::vector<uint8_t>* bytes, uint64_t value, int count);
