// Writes the seed corpus of the colmatch.ini fuzz target into a folder: a
// record as the set-up dialog leaves it, the same cut short and made longer,
// and one whose texts fill their fields and whose intents are out of range.
#include <cstring>
#include <vector>

#include "io/icm/icm_settings.h"
#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  IcmSettings plain;
  std::memset(&plain, 0, sizeof(plain));
  plain.flags = kIcmMatching | kIcmProofing;
  plain.renderIntent = 2;
  plain.proofIntent = 3;
  std::strcpy(plain.monitorName, "Display 1");
  std::strcpy(plain.monitorProfile, "sRGB Color Space Profile.icm");
  std::strcpy(plain.printerProfile, "C:\\profiles\\printer.icc");
  std::strcpy(plain.targetProfile, "\x95\x5c\\target.icm");
  seeds.Write("colmatch-plain", SeedBytesOf(&plain));
  std::vector<uint8_t> cut = SeedBytesOf(&plain);
  cut.resize(3100);
  seeds.Write("colmatch-cut", cut);
  std::vector<uint8_t> longer = SeedBytesOf(&plain);
  longer.resize(7000, 'x');
  seeds.Write("colmatch-long", longer);
  seeds.Write("colmatch-empty", std::vector<uint8_t>());

  IcmSettings full;
  std::memset(&full, 'a', sizeof(full));
  full.renderIntent = -1;
  full.proofIntent = 4;
  full.repaintWindow = 0x12345678u;
  full.monitorProfile[sizeof(full.monitorProfile) - 1] = static_cast<char>(0x82);
  seeds.Write("colmatch-full", SeedBytesOf(&full));
  return 0;
}
