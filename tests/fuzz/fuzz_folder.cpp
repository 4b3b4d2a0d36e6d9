#include "tests/fuzz/fuzz_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

const std::string& FuzzFolder() {
  static const bool made = [] {
    char pattern[] = "/tmp/lumivo-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    g_folder = std::string(pattern) + "/";
    std::atexit(RemoveFolder);
    return true;
  }();
  (void)made;
  return g_folder;
}

bool FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
  if (FuzzFolder().empty()) return false;
  FILE* file = std::fopen((FuzzFolder() + name).c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
