// Writes the seed corpus of the clipboard reader's fuzz target into a
// folder: blocks of every depth and row order, with bit fields, short and
// long colour tables, a larger header, the program's own grey blocks, and
// cut blocks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/rig/dib_blocks.h"

// Builds packed blocks from layouts and writes each as a .dib file, exiting with code 1 if a write
// fails. The loops reuse one layout per depth and row order, changing its compression and colour
// count between writes, so the order of the steps matters. Single blocks follow, two of them cut
// short after being built whole.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clip_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto seed = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!WriteBytes((folder / (name + ".dib")).string(), bytes)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
  };
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (int height : {5, -5}) {
      BmpLayout layout;
      layout.width = 11;
      layout.height = height;
      layout.bits = bits;
      layout.ppmX = layout.ppmY = 2834;
      std::vector<uint32_t> masks;
      if (bits == 16) masks = {0xF800, 0x07E0, 0x001F};
      if (bits == 32) masks = {0xFF0000, 0xFF00, 0xFF};
      // Compression 3 means bit fields: the masks 0xF800, 0x07E0 and 0x001F give 5, 6 and 5 bits
      // to red, green and blue.
      if (!masks.empty()) layout.compression = 3;
      const BmpPixels pattern = [bits](int x, int y) { return BmpPattern(bits, x, y); };
      const std::string name = "c" + std::to_string(bits) + (height < 0 ? "-top" : "");
      seed(name, PackedBlock(layout, pattern, masks));
      layout.compression = 0;
      seed(name + "-plain", PackedBlock(layout, pattern));
      if (bits <= 8) {
        // Two entries are the full table at 1 bit, but fall short of the 16 possible at 4 bits and
        // the 256 at 8.
        layout.clrUsed = 2;
        seed(name + "-short-table", PackedBlock(layout, pattern));
      }
      if (bits == 24) {
        layout.clrUsed = 4;
        seed(name + "-display-table", PackedBlock(layout, pattern));
      }
    }
  }
  BmpLayout v5;
  v5.headerSize = 124;
  v5.bits = 8;
  seed("v5-header", PackedBlock(v5, [](int x, int y) { return BmpPattern(8, x, y); }));
  BmpLayout grey;
  grey.width = 6;
  grey.height = 4;
  grey.bits = 8;
  // The largest value is 5 * 40 + 3 = 203, so each one fits in a byte.
  seed("grey8", PackedBlock(grey, [](int x, int y) { return static_cast<uint32_t>(x * 40 + y); }));
  std::vector<uint8_t> cut = PackedBlock(BmpLayout(), [](int x, int y) { return BmpPattern(24, x, y); });
  cut.resize(cut.size() - 3);
  seed("cut-rows", cut);
  std::vector<uint8_t> header = PackedBlock(BmpLayout(), [](int, int) { return 0u; });
  // Keeps just the 40 header bytes, which still announce pixels.
  header.resize(40);
  seed("header-only", header);
  return 0;
}
