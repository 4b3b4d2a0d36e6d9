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
    // In memory where the system has such a folder: the settings writers
    // flush every file to the disk, which would be most of a run's time.
    char inMemory[] = "/dev/shm/lumivo-fuzz-XXXXXX";
    char onDisk[] = "/tmp/lumivo-fuzz-XXXXXX";
    const char* made = mkdtemp(inMemory);
    if (!made) made = mkdtemp(onDisk);
    if (!made) return false;
    g_folder = std::string(made) + "/";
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
