// Writes the seed corpus of the palette file's fuzz target into a folder:
// no bytes, a file of 100 bytes, a whole palette with colours in range and
// one with channels far outside it, and a file longer than the palette.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/rig/bmp_builder.h"

namespace {
std::vector<uint8_t> Palette(int32_t (*channel)(int k, int c), size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  for (int k = 0; k < 56 && 48 * k + 12 <= static_cast<int>(size); ++k)
    for (int c = 0; c < 3; ++c) {
      const int32_t v = channel(k, c);
      std::memcpy(&bytes[48 * k + 4 * c], &v, 4);
    }
  return bytes;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pal_env_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto seed = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!WriteBytes((folder / (name + ".env")).string(), bytes)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
  };
  seed("empty", {});
  seed("short", Palette([](int k, int c) { return (k * 37 + c * 91) % 256; }, 100));
  seed("whole", Palette([](int k, int c) { return (k * 37 + c * 91) % 256; }, 18560));
  seed("wild", Palette([](int k, int c) { return k % 2 ? -2147483647 - 1 : 2147483647 - c * k; }, 18560));
  seed("long", Palette([](int k, int c) { return 255 - (k + c); }, 20000));
  return 0;
}
