// Fuzz target of the tone curve's .CRC files: the input is a file read by
// CrcRead. A refused file leaves the record as it was; an accepted one has
// a point count of 3..8 with its points on the graph, keeps the record's
// run-time bytes, and what is written from it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "effects/crct/crct_data.h"

namespace {

char g_folder[64];  // with its trailing separator; empty when none could be made

void RemoveFolder() {
  for (const char* name : {"in.crc", "out.crc"}) {
    const std::string path = std::string(g_folder) + name;
    std::remove(path.c_str());
  }
  rmdir(g_folder);
}

const char* Folder() {
  static bool made = [] {
    char pattern[] = "/tmp/crcfuzzXXXXXX";
    if (!mkdtemp(pattern)) return false;
    std::snprintf(g_folder, sizeof(g_folder), "%s/", pattern);
    std::atexit(RemoveFolder);
    return true;
  }();
  return made ? g_folder : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!*Folder()) return 0;
  const std::string in = std::string(Folder()) + "in.crc", out = std::string(Folder()) + "out.crc";
  FILE* file = std::fopen(in.c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  CrctData record;
  std::memset(&record, 0xA5, sizeof(record));
  const CrctData before = record;
  if (!CrcRead(in.c_str(), &record)) {
    if (std::memcmp(&record, &before, sizeof(record)) != 0) std::abort();
    return 0;
  }
  if (size < static_cast<size_t>(kCrcCurveBytes) || size > static_cast<size_t>(kCrcFileBytes)) std::abort();
  if (record.pointCount < kCrctPointCountMin || record.pointCount > kCrctPointCountMax) std::abort();
  for (int i = 0; i < record.pointCount; ++i)
    for (int k = 0; k < 2; ++k)
      if (record.points[i][k] < 0 || record.points[i][k] > 255) std::abort();
  if (std::memcmp(&record, data, kCrcCurveBytes) != 0) std::abort();
  if (std::memcmp(record.runtime, before.runtime, sizeof(record.runtime)) != 0) std::abort();
  if (!CrcWrite(out.c_str(), &record)) return 0;
  CrctData again;
  std::memset(&again, 0x3C, sizeof(again));
  if (!CrcRead(out.c_str(), &again) || std::memcmp(&again, &record, kCrcCurveBytes) != 0) std::abort();
  return 0;
}
