// Writes the seed corpus of the scanner-strip fuzz target into a folder: for
// every colour mode a source can announce, images handed over in one strip,
// in many strips of the preferred buffer size and in strips whose reports
// are wrong in one field each (rows, offsets, row length, bytes written),
// and sources that stop early or announce palettes of odd lengths.
#include <string>
#include <vector>

#include "io/scan/twain_abi.h"
#include "tests/fuzz/seed_folder.h"

namespace {

struct Image {
  int width, height, bits, pixelType;
  uint32_t preferred;
  int paletteCount;
};

std::vector<uint8_t> Head(const Image& m, int units = TWUN_INCHES, int dpi = 300, int vanilla = 0) {
  std::vector<uint8_t> b;
  SeedPut(&b, static_cast<uint64_t>(m.width), 2);
  SeedPut(&b, static_cast<uint64_t>(m.height), 2);
  SeedPut(&b, static_cast<uint64_t>(m.bits), 1);
  SeedPut(&b, static_cast<uint64_t>(m.pixelType), 1);
  SeedPut(&b, TWCP_NONE, 1);
  SeedPut(&b, 0, 1);
  SeedPut(&b, m.preferred, 3);
  SeedPut(&b, static_cast<uint64_t>(units), 1);
  SeedPut(&b, static_cast<uint64_t>(dpi), 2);
  SeedPut(&b, 0x8000, 2);
  SeedPut(&b, static_cast<uint64_t>(vanilla), 1);
  SeedPut(&b, static_cast<uint64_t>(m.paletteCount), 2);
  return b;
}

// A strip report: 0 a strip, 1 the last; the mask's fields follow raw.
void Strip(std::vector<uint8_t>* b, int rc, int mask = 0, std::vector<uint32_t> raw = {}) {
  SeedPut(b, static_cast<uint64_t>(rc), 1);
  SeedPut(b, static_cast<uint64_t>(mask), 1);
  for (uint32_t v : raw) SeedPut(b, v, 4);
}

}  // namespace

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  const Image images[] = {
      {33, 20, 1, TWPT_BW, 4096, 0},       {17, 9, 4, TWPT_GRAY, 64, 0},      {40, 30, 8, TWPT_GRAY, 100000, 0},
      {21, 13, 8, TWPT_PALETTE, 200, 256}, {9, 7, 4, TWPT_PALETTE, 40, 3},    {25, 16, 24, TWPT_RGB, 300, 0},
      {1, 1, 24, TWPT_RGB, 1, 0},          {50, 40, 8, TWPT_PALETTE, 512, 300},
  };
  int n = 0;
  for (const Image& m : images) {
    const std::string name = "scan-" + std::to_string(n++);
    // Strips of the preferred size, the last one reported as the end, and
    // the same followed by an empty last report.
    const uint32_t stride = (static_cast<uint32_t>(m.bits * m.width) + 31) / 32 * 4;
    const int fit = static_cast<int>(m.preferred / stride);
    const int count = fit > 0 ? (m.height + fit - 1) / fit : 1;
    std::vector<uint8_t> sound = Head(m, n % 2 ? TWUN_INCHES : TWUN_CENTIMETERS, 300, n % 2);
    std::vector<uint8_t> emptyLast = sound;
    for (int k = 0; k + 1 < count; ++k) Strip(&sound, 0);
    Strip(&sound, 1);
    seeds.Write(name + "-strips", sound);
    for (int k = 0; k < count; ++k) Strip(&emptyLast, 0);
    Strip(&emptyLast, 1);
    seeds.Write(name + "-empty-last", emptyLast);
    // All the rows in the last report.
    std::vector<uint8_t> once = Head(m);
    Strip(&once, 1);
    seeds.Write(name + "-once", once);
    // One field of the first report wrong.
    const uint32_t wrong[] = {5, 3, 1000, 0xFFFFFFFFu, 1, 2, 0x7FFFFFFFu};
    for (int field = 0; field < 7; ++field) {
      std::vector<uint8_t> bad = Head(m);
      Strip(&bad, count > 1 ? 0 : 1, 1 << field, {wrong[field]});
      for (int k = 1; k + 1 < count; ++k) Strip(&bad, 0);
      if (count > 1) Strip(&bad, 1);
      seeds.Write(name + "-field" + std::to_string(field), bad);
    }
  }
  // A source that fails after a strip, and one that stops without a report.
  std::vector<uint8_t> fails = Head(images[2]);
  Strip(&fails, 0);
  Strip(&fails, 2);
  seeds.Write("scan-fails", fails);
  seeds.Write("scan-head-only", Head(images[5]));
  // Sizes and depths the plan refuses.
  seeds.Write("scan-huge", Head({30000, 30000, 24, TWPT_RGB, 65536, 0}));
  seeds.Write("scan-planar", [] {
    std::vector<uint8_t> b = Head({4, 4, 24, TWPT_RGB, 64, 0});
    b[7] = 1;
    return b;
  }());
  seeds.Write("scan-no-buffer", Head({4, 4, 8, TWPT_GRAY, 0, 0}));
  return 0;
}
