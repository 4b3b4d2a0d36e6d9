/*
 * Makes the folder named on the command line and writes byte blocks or text into it as files,
 * ending the program when a write fails. The constructor does not report a folder that could not
 * be made; the first write into it fails instead.
 */
#include "tests/fuzz/seed_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

SeedFolder::SeedFolder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argc ? argv[0] : "seeds");
    std::exit(2);
  }
  m_folder = std::string(argv[1]) + "/";
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
}

void SeedFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = m_folder + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  if (!file || std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void SeedFolder::Write(const std::string& name, const std::string& text) const {
  Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// count may be at most 8; 0x8000 with a count of 2 appends 00, then 80.
void SeedPut(std::vector<uint8_t>* bytes, uint64_t value, int count) {
  for (int k = 0; k < count; ++k) bytes->push_back(static_cast<uint8_t>(value >> (8 * k)));
}
