// Writes the seed corpus of the BMP fuzz target into a folder: small files of
// every depth and header kind, both row orders, short palettes, and the
// malformed shapes the readers must refuse.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/rig/bmp_builder.h"

// Passes every seed through one lambda, which builds the bytes from a layout, writes them as a
// .bmp file, counts them, and exits with code 1 if the write fails. Nested loops give the regular
// mix of depth, header and row order, then single layouts give the odd and damaged files.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmp_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int count = 0;
  auto seed = [&](const std::string& name, const BmpLayout& layout) {
    const BmpPixels pattern = [&layout](int x, int y) { return BmpPattern(layout.bits, x, y); };
    if (!WriteBytes((folder / (name + ".bmp")).string(), BuildBmp(layout, pattern))) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
    ++count;
  };
  for (int bits : {1, 4, 8, 24, 32}) {
    for (uint32_t header : {12u, 40u, 124u}) {
      // The 12-byte header format has no 32-bit depth, and its height is unsigned, so a negative
      // height for top-down rows is skipped below too.
      if (header == 12 && bits == 32) continue;
      for (bool topDown : {false, true}) {
        if (header == 12 && topDown) continue;
        BmpLayout layout;
        layout.width = 9;
        layout.height = topDown ? -5 : 5;
        layout.bits = bits;
        layout.headerSize = header;
        layout.ppmX = layout.ppmY = 2835;
        seed("b" + std::to_string(bits) + "-h" + std::to_string(header) + (topDown ? "-top" : ""), layout);
      }
    }
  }
  BmpLayout layout;
  layout.width = 6;
  layout.height = 4;
  layout.bits = 8;
  layout.clrUsed = 20;
  seed("short-palette", layout);
  layout.clrUsed = 0;
  layout.magic = false;
  seed("no-magic", layout);
  layout.magic = true;
  // 1078 is 14 + 40 + 256 * 4, the headers and a full palette. Six pixels pad to an 8-byte row, so
  // the file ends 3 bytes into the third of four rows.
  layout.truncateTo = 1078 + 8 * 2 + 3;
  seed("short-rows", layout);
  layout.truncateTo = -1;
  layout.offBits = 5000;
  layout.truncateTo = 3000;
  seed("offset-beyond", layout);
  layout = BmpLayout();
  // The pixels would take 40000 * 40000 * 4 = 6400000000 bytes, more than a 32-bit size can hold.
  layout.width = 40000;
  layout.height = 40000;
  layout.bits = 32;
  layout.truncateTo = 300;
  seed("huge", layout);
  layout = BmpLayout();
  layout.width = 436207674;
  layout.bits = 1;
  layout.truncateTo = 200;
  seed("wide-without-a-row", layout);
  layout = BmpLayout();
  layout.bits = 16;
  seed("sixteen", layout);
  layout = BmpLayout();
  layout.compression = 1;
  seed("compressed", layout);
  std::printf("wrote %d seeds\n", count);
  return 0;
}
