// Writes the seed corpus of the bitmap class library's fuzz target into a
// folder: info blocks of every depth and row order, with bit fields and
// short palettes, the run-length fixtures of the tests, and cut blocks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/rig/dib_blocks.h"

// Builds each block in memory and writes it at once as its own .dib file, so a failed write ends
// the run with status 1 and leaves the earlier seeds in place. A wrong argument count returns 2
// before the folder is touched.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dib_info_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // The error code is not checked: if the folder can't be made, the first write fails and reports
  // it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int count = 0;
  auto seed = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!WriteBytes((folder / (name + ".dib")).string(), bytes)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
    ++count;
  };
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (int height : {5, -5}) {
      BmpLayout layout;
      layout.width = 9;
      layout.height = height;
      layout.bits = bits;
      layout.ppmX = layout.ppmY = 3779;
      std::vector<uint32_t> masks;
      // Five bits per channel with the top bit unused; the 32-bit masks below take ten each and
      // leave the top two.
      if (bits == 16) masks = {0x7C00, 0x03E0, 0x001F};
      if (bits == 32) masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
      if (!masks.empty()) layout.compression = 3;
      const BmpPixels pattern = [bits](int x, int y) { return BmpPattern(bits, x, y); };
      // Height 5 at 8 bits gives "b8", height -5 gives "b8-top".
      const std::string name = "b" + std::to_string(bits) + (height < 0 ? "-top" : "");
      seed(name, PackedBlock(layout, pattern, masks));
      if (bits <= 8) {
        layout.clrUsed = 3;
        seed(name + "-short-palette", PackedBlock(layout, pattern));
      }
      // Same pixels, but without masks or the bit-field compression set above.
      if (bits == 32) {
        layout.compression = 0;
        seed(name + "-plain", PackedBlock(layout, pattern));
      }
    }
  }
  BmpLayout zero;
  zero.bits = 16;
  zero.compression = 3;
  // Every pixel bit is set while the middle mask selects none.
  seed("zero-mask", PackedBlock(zero, [](int, int) { return 0xFFFFu; }, {0xF800, 0, 0x001F}));
  std::vector<uint8_t> cut = PackedBlock(BmpLayout(), [](int x, int y) { return BmpPattern(24, x, y); });
  // The headers still describe the full rows, so the last one ends five bytes early.
  cut.resize(cut.size() - 5);
  seed("cut-rows", cut);
  int k = 0;
  for (const RleCase& c : RleCases()) {
    std::vector<uint8_t> block = RleBlock(c);
    // Numbers follow the order of RleCases, so inserting a case renames the later seeds.
    seed("rle-" + std::to_string(k++), block);
  }
  std::printf("wrote %d seeds\n", count);
  return 0;
}
