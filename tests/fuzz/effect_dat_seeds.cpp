// Writes the seed corpus of the effect-template fuzz target into a folder:
// templates shorter than the planned offsets, as long as them, of the whole
// 500 bytes and longer, and an empty one.
#include <vector>

#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  for (size_t size : {0, 1, 3, 50, 85, 200, 499, 500, 501, 2000}) {
    std::vector<uint8_t> bytes(size);
    for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(k * 13 + 7);
    seeds.Write("flt-" + std::to_string(size) + ".dat", bytes);
  }
  return 0;
}
