// Writes the seed corpus of the .CRC fuzz target into a folder: a default
// curve, a straight eight-point curve, a file cut after the curve, one of
// each refused kind (point count, point beyond the graph, method, channel),
// an empty file and one too long.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}

std::vector<uint8_t> Curve(int count, int method, int channel) {
  std::vector<uint8_t> b(764, 0);
  const int q = 256 / (count - 1);
  for (int i = 0; i < count; ++i) {
    const int v = i * q > 255 ? 255 : i * q;
    PutInt(b, i * 8, v);
    PutInt(b, i * 8 + 4, v);
  }
  for (int i = 0; i < 256; ++i) b[80 + i] = static_cast<uint8_t>(i);
  PutInt(b, 680, method);
  PutInt(b, 684, channel);
  PutInt(b, 688, count);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crc_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto seed = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", name);
      std::exit(1);
    }
  };
  seed("default", Curve(5, 0, 9));
  seed("straight8", Curve(8, 1, 1));
  std::vector<uint8_t> cut = Curve(3, 0, 6);
  cut.resize(708);
  seed("cut", cut);
  std::vector<uint8_t> nine = Curve(8, 0, 9);
  PutInt(nine, 688, 9);
  seed("nine_points", nine);
  std::vector<uint8_t> wide = Curve(4, 0, 9);
  PutInt(wide, 16, 300);
  seed("x300", wide);
  std::vector<uint8_t> method = Curve(5, 0, 9);
  PutInt(method, 680, 2);
  seed("method2", method);
  std::vector<uint8_t> channel = Curve(5, 0, 9);
  PutInt(channel, 684, 20);
  seed("channel20", channel);
  seed("empty", {});
  seed("long", std::vector<uint8_t>(1000, 3));
  return 0;
}
