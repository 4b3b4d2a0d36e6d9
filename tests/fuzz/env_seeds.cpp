// Writes the seed corpus of the env_.env fuzz target into a folder: a block
// of the program's defaults, the same cut short and made longer, one with
// every value at its extremes and one of a pen, a colour and recent files
// as a user leaves them.
#include <cstring>
#include <vector>

#include "core/model/env_data.h"
#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  EnvData plain;
  std::memset(&plain, 0, sizeof(plain));
  plain.newImageWidth = 640;
  plain.newImageHeight = 480;
  plain.tabletCurve = 100;
  plain.savedPen.radiusX = plain.savedPen.radiusY = 4.0;
  plain.savedColor.r = 255;
  seeds.Write("env-plain", SeedBytesOf(&plain));
  std::vector<uint8_t> cut = SeedBytesOf(&plain);
  cut.resize(100);
  seeds.Write("env-cut", cut);
  std::vector<uint8_t> longer = SeedBytesOf(&plain);
  longer.resize(4000, 0x41);
  seeds.Write("env-long", longer);
  seeds.Write("env-empty", std::vector<uint8_t>());

  EnvData wild;
  std::memset(&wild, 0xFF, sizeof(wild));
  wild.savedPen.radiusX = 1e300;
  wild.savedPen.radiusY = -0.0;
  wild.savedPen.tipAngle = 0x7FFFFFFF;
  wild.savedPen.curPreset = 100;
  wild.tabletCurve = 0x7FFFFFFF;
  wild.newImageWidth = -5;
  wild.newImageHeight = 0x7FFFFFFF;
  wild.colorPanelSetting = 4;
  seeds.Write("env-wild", SeedBytesOf(&wild));

  // The recent files share the bytes: paths at the record boundaries of
  // fhist.dat (every 256 bytes), the third one empty.
  EnvData used = plain;
  used.savedPen.curPreset = 7;
  used.savedPen.tipAngle = 45;
  used.savedPen.radiusX = 12.5;
  used.savedColor = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::vector<uint8_t> bytes = SeedBytesOf(&used);
  for (int i = 0; i < 4; ++i) {
    const char path[] = "C:\\pictures\\photo.jpg";
    if (i != 2) std::memcpy(bytes.data() + 256 * i, path, sizeof(path));
  }
  seeds.Write("env-used", bytes);
  return 0;
}
