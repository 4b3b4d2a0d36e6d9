// Fuzz target of the colour picker's pocket file (coldlg.dat): the input is
// written as the file and read over a set of pockets, as every opening of the
// picker does, and read from memory too. The reader takes whole words only,
// never more than 30, leaves the rest of the pockets alone, and what it
// read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "frame/dialogs/color_pick_calc.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/lumivo-pocket-fuzz-" + std::to_string(getpid()) + ".dat";
  return path;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  uint32_t pockets[kPocketWords];
  for (int i = 0; i < kPocketWords; ++i) pockets[i] = 0xDEAD0000u + static_cast<uint32_t>(i);
  const int taken = PocketLoad(path.c_str(), pockets);
  Check(taken == static_cast<int>(size / 4 < 30 ? size / 4 : 30));
  for (int i = taken; i < kPocketWords; ++i) Check(pockets[i] == 0xDEAD0000u + static_cast<uint32_t>(i));

  uint32_t fromMemory[kPocketWords] = {};
  Check(PocketParse(data, size, fromMemory) == taken);
  Check(std::memcmp(fromMemory, pockets, static_cast<size_t>(taken) * 4) == 0);

  Check(PocketSave(path.c_str(), pockets) == 1);
  uint32_t again[kPocketWords] = {};
  Check(PocketLoad(path.c_str(), again) == kPocketWords);
  Check(std::memcmp(again, pockets, sizeof(pockets)) == 0);
  std::remove(path.c_str());
  return 0;
}
