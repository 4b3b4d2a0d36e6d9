// Writes the seed corpus of the plug-in host's fuzz target: calls of every
// kind into each target, in range and out of it.
// Usage: plug_host_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seed {
  std::vector<uint8_t> bytes;
  void Header(int target, int depth, int width, int height, int layers, int masks, int mode, int flags) {
    bytes = {static_cast<uint8_t>(target), static_cast<uint8_t>(depth), static_cast<uint8_t>(width - 1),
             static_cast<uint8_t>(height - 1), static_cast<uint8_t>(layers - 1), static_cast<uint8_t>(masks),
             static_cast<uint8_t>(mode), static_cast<uint8_t>(flags)};
    // A report: count 1, then four entries of width, height (two bytes
    // each) and depth.
    bytes.push_back(1);
    for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {5, 0, 4, 0, 4});
  }
  void Call(int kind, int y, int x0, int x1, int layer, int plane, int channel, int value) {
    bytes.insert(bytes.end(), {static_cast<uint8_t>(kind), static_cast<uint8_t>(y), static_cast<uint8_t>(x0 & 0xFF),
                               static_cast<uint8_t>((x0 >> 8) & 0xFF), static_cast<uint8_t>(x1 & 0xFF),
                               static_cast<uint8_t>((x1 >> 8) & 0xFF), static_cast<uint8_t>(layer),
                               static_cast<uint8_t>(plane), static_cast<uint8_t>(channel), static_cast<uint8_t>(value),
                               0, 0});
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string folder = std::string(argv[1]) + "/";
  std::string command = "mkdir -p '" + folder + "'";
  if (std::system(command.c_str()) != 0) return 1;
  int made = 0;
  for (int target = 0; target < 3; ++target)
    for (int depth = 0; depth < 8; ++depth) {
      Seed s;
      s.Header(target, depth, 12, 9, 3, 2, depth & 1, depth * 37);
      for (int kind = 0; kind < 7; ++kind) {
        s.Call(kind, 2, 0, 11, 0, 1, 0, 50 + kind);       // in range
        s.Call(kind, 8, -3, 4, 1, 0, 2, 90);              // cut at the left
        s.Call(kind, 3, 9, 20, 2, 6, 3, 120);             // cut at the right
        s.Call(kind, -1, 0, 3, 0, 1, 1, 7);               // row above
        s.Call(kind, 9, 0, 3, 0, 1, 1, 7);                // row below
        s.Call(kind, 1, 5, 2, 0, 1, 1, 7);                // x0 > x1
        s.Call(kind, 1, -30000, 30000, 0, 1, 1, 7);       // longer than any row
        s.Call(kind, 1, 0, 3, -1, -1, -1, 7);             // layer, plane, channel below range
        s.Call(kind, 1, 0, 3, 9, 7, 4, 7);                // above range
      }
      char name[32];
      std::snprintf(name, sizeof(name), "calls-%d-%d", target, depth);
      FILE* f = std::fopen((folder + name).c_str(), "wb");
      if (!f) return 1;
      made += std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size();
      std::fclose(f);
    }
  std::printf("%d seeds\n", made);
  return made > 0 ? 0 : 1;
}
