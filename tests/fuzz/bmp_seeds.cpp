// Writes the seed corpus of the BMP fuzz target into a folder: small files of
// every depth and header kind, both row orders, short palettes, and the
// malformed shapes the readers must refuse.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/rig/bmp_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmp_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int count = 0;
  auto seed = [&](const std::string& name, const BmpSpec& spec) {
    const BmpPixels pattern = [&spec](int x, int y) { return BmpPattern(spec.bits, x, y); };
    if (!WriteBytes((folder / (name + ".bmp")).string(), BuildBmp(spec, pattern))) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
    ++count;
  };
  for (int bits : {1, 4, 8, 24, 32}) {
    for (uint32_t header : {12u, 40u, 124u}) {
      if (header == 12 && bits == 32) continue;
      for (bool topDown : {false, true}) {
        if (header == 12 && topDown) continue;
        BmpSpec spec;
        spec.width = 9;
        spec.height = topDown ? -5 : 5;
        spec.bits = bits;
        spec.headerSize = header;
        spec.ppmX = spec.ppmY = 2835;
        seed("b" + std::to_string(bits) + "-h" + std::to_string(header) + (topDown ? "-top" : ""), spec);
      }
    }
  }
  BmpSpec spec;
  spec.width = 6;
  spec.height = 4;
  spec.bits = 8;
  spec.clrUsed = 20;
  seed("short-palette", spec);
  spec.clrUsed = 0;
  spec.magic = false;
  seed("no-magic", spec);
  spec.magic = true;
  spec.truncateTo = 1078 + 8 * 2 + 3;
  seed("short-rows", spec);
  spec.truncateTo = -1;
  spec.offBits = 5000;
  spec.truncateTo = 3000;
  seed("offset-beyond", spec);
  spec = BmpSpec();
  spec.width = 40000;
  spec.height = 40000;
  spec.bits = 32;
  spec.truncateTo = 300;
  seed("huge", spec);
  spec = BmpSpec();
  spec.width = 436207674;
  spec.bits = 1;
  spec.truncateTo = 200;
  seed("wide-without-a-row", spec);
  spec = BmpSpec();
  spec.bits = 16;
  seed("sixteen", spec);
  spec = BmpSpec();
  spec.compression = 1;
  seed("compressed", spec);
  std::printf("wrote %d seeds\n", count);
  return 0;
}
