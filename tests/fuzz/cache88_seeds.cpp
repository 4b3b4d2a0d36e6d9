// Writes the seed corpus of the thumbnail-cache fuzz target into a folder:
// thumbnails as the parts box stores them (78 by 66, 24 and 32 bits), smaller
// and larger ones, top-down rows, palette bitmaps and the damaged shapes the
// readers must refuse.
#include <string>

#include "tests/fuzz/seed_folder.h"
#include "tests/rig/bmp_builder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  struct Case {
    const char* name;
    BmpLayout layout;
  };
  BmpLayout thumb;
  thumb.width = 78;
  thumb.height = 66;
  const Case cases[] = {
      {"thumb-24", thumb},
      {"thumb-32", [&] { BmpLayout l = thumb; l.bits = 32; return l; }()},
      {"thumb-top-down", [&] { BmpLayout l = thumb; l.height = -66; return l; }()},
      {"thumb-wide", [&] { BmpLayout l = thumb; l.width = 300; l.height = 2; return l; }()},
      {"thumb-tiny", [&] { BmpLayout l = thumb; l.width = 1; l.height = 1; l.bits = 8; return l; }()},
      {"thumb-4bit", [&] { BmpLayout l = thumb; l.bits = 4; l.clrUsed = 5; return l; }()},
      {"thumb-v5", [&] { BmpLayout l = thumb; l.headerSize = 124; return l; }()},
      {"thumb-cut", [&] { BmpLayout l = thumb; l.truncateTo = 700; return l; }()},
      {"thumb-offset", [&] { BmpLayout l = thumb; l.offBits = 3; return l; }()},
      {"thumb-rle", [&] { BmpLayout l = thumb; l.bits = 8; l.compression = 1; return l; }()},
  };
  for (const Case& c : cases) {
    const BmpLayout& l = c.layout;
    seeds.Write(c.name, BuildBmp(l, [&](int x, int y) { return BmpPattern(l.bits, x, y); }));
  }
  return 0;
}
