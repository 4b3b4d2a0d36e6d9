// Writes the seed corpus of the bezier draft fuzz target into a folder: an
// empty file, a short one, a closed bezier path, an open free-bezier path
// still being drawn, one of another kind, one with counts and coordinates
// far out of range and a whole draft with bytes after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kBytes = 122916, kNodesAt = 20, kCountsAt = 122900;
constexpr int32_t kBezier = 20011, kFreeBezier = 20012;

using Bytes = std::vector<char>;

void Put(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

// A draft of the kind and box with its nodes (six values each) and counts.
Bytes Draft(int32_t kind, std::vector<std::vector<int32_t>> nodes, int32_t count, int32_t closed, int32_t inProgress,
            int32_t selected) {
  Bytes b(kBytes, 0);
  Put(b, 0, kind);
  const int32_t box[4] = {4, 4, 40, 30};
  for (int i = 0; i < 4; ++i) Put(b, 4 + 4 * i, box[i]);
  for (size_t n = 0; n < nodes.size(); ++n)
    for (size_t i = 0; i < 6; ++i) Put(b, kNodesAt + 24 * n + 4 * i, nodes[n][i]);
  const int32_t tail[4] = {count, closed, inProgress, selected};
  for (int i = 0; i < 4; ++i) Put(b, kCountsAt + 4 * i, tail[i]);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drf_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto seed = [&](const char* name, const Bytes& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", name);
      std::exit(1);
    }
  };
  const std::vector<std::vector<int32_t>> triangle = {
      {5, 5, 20, 2, 35, 8}, {40, 10, 44, 20, 38, 30}, {20, 35, 10, 30, 4, 15}};
  const Bytes closed = Draft(kBezier, triangle, 3, 1, 0, 1);
  seed("empty", {});
  seed("short", Bytes(closed.begin(), closed.begin() + 4000));
  seed("closed", closed);
  seed("open", Draft(kFreeBezier, triangle, 3, 0, 2, -1));
  seed("rect-kind", Draft(20001, triangle, 3, 1, 0, 0));
  seed("far", Draft(kBezier, {{-2000000000, 5, 2147483647, -2147483647 - 1, 5, 2000000000}, {40, 10, 44, 20, 38, 30}},
                    99999, 5, -7, 123456));
  Bytes longer = closed;
  longer.resize(kBytes + 500, 'x');
  seed("long", longer);
  return 0;
}
