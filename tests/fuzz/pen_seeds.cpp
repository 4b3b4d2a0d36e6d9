// Writes the seed corpus of the pen.dat fuzz target into a folder: a whole
// table of every shape, the same cut inside a record and made longer, and
// records with radii that are not numbers, negative or too large.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/model/paint_records.h"
#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  PenPreset table[kPenPresetCount];
  std::memset(table, 0, sizeof(table));
  for (int k = 0; k < kPenPresetCount; ++k) {
    table[k].radiusX = 1.0 + k % 20;
    table[k].radiusY = 1.0 + (k * 7) % 30;
    table[k].shape = k % 5;
    table[k].rimColor = 0x00102030u * static_cast<uint32_t>(k);
  }
  seeds.Write("pen-whole", SeedBytesOf(table, kPenPresetCount));
  std::vector<uint8_t> cut = SeedBytesOf(table, 3);
  cut.resize(cut.size() - 10);
  seeds.Write("pen-cut", cut);
  std::vector<uint8_t> longer = SeedBytesOf(table, kPenPresetCount);
  longer.resize(longer.size() + 300, 0x7F);
  seeds.Write("pen-long", longer);

  PenPreset odd[4];
  std::memset(odd, 0, sizeof(odd));
  odd[0].radiusX = std::numeric_limits<double>::quiet_NaN();
  odd[0].radiusY = std::numeric_limits<double>::infinity();
  odd[0].shape = -3;
  odd[1].radiusX = -50.0;
  odd[1].radiusY = 1e308;
  odd[1].shape = 77;
  odd[2].radiusX = 127.0;
  odd[2].radiusY = 126.5;
  odd[2].shape = 4;
  odd[2].rimColor = 0xFFFFFFFFu;
  odd[3].radiusX = 0.5;
  odd[3].radiusY = 1.0;
  odd[3].shape = 3;
  seeds.Write("pen-odd", SeedBytesOf(odd, 4));
  // A start folder as initdir.dat keeps it, one that fills all 265 bytes
  // with a double-byte character cut at the end.
  std::vector<uint8_t> folder(265, 'a');
  folder[264] = 0x82;
  seeds.Write("pen-initdir-full", folder);
  seeds.Write("pen-initdir", std::string("C:\\pictures\\", 13));
  return 0;
}
