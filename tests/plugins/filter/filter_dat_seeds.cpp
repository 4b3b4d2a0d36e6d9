// Writes the seed corpus of the parameter-file fuzz target into a folder:
// every plug-in's file at every level as the dialog writes it, with and
// without the script call's option text, and cut, empty and overlong ones.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/filter/kernel/filter_catalog.h"
#include "tests/plugins/filter/filter_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: filter_dat_seeds FOLDER\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  const std::string folder = std::string(argv[1]) + "/";
  for (int index = 0; index < kFilterPluginCount; ++index) {
    const std::string name = kFilterPlugins[index]->name;
    for (int level = 0; level < 5; ++level) {
      const std::vector<uint8_t> dat = RefDat(name, level);
      std::vector<std::vector<uint8_t>> variants = {dat};
      if (dat.size() > 8) variants.push_back(std::vector<uint8_t>(dat.begin(), dat.begin() + dat.size() / 2));
      std::vector<uint8_t> overlong = dat;
      overlong.resize(dat.size() + 600, 0xFF);
      variants.push_back(overlong);
      for (size_t v = 0; v < variants.size(); ++v) {
        std::vector<uint8_t> seed = {static_cast<uint8_t>(index), static_cast<uint8_t>(level)};
        seed.insert(seed.end(), variants[v].begin(), variants[v].end());
        const std::string path = folder + name + "-" + std::to_string(level) + "-" + std::to_string(v) + ".seed";
        if (!WriteFileBytes(path, seed)) {
          std::fprintf(stderr, "cannot write %s\n", path.c_str());
          return 1;
        }
      }
    }
  }
  const std::vector<uint8_t> text = {3, 9, 'T', 'o', 'u', 'c', 'h', '=', '-', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9'};
  return WriteFileBytes(folder + "option-text.seed", text) ? 0 : 1;
}
