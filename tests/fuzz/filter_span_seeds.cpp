// Writes the seed corpus of the filter host's callback fuzz target: the
// whole layer, a box inside it, a box beside it and a preview bitmap, each
// with calls inside the run, beyond both ends, reversed, with a huge end,
// on rows outside and on planes that exist and do not, and after the
// plug-in has enlarged its size record.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

std::vector<uint8_t> Calls() {
  struct Call {
    uint8_t op;
    int32_t y, x0, x1, plane;
  } calls[] = {
      {0, 0, 0, 8, 0},          {1, 1, 0, 8, 0},         {2, 2, 0, 8, 0},          {3, 2, 0, 8, 1},
      {1, 0, -50, 60, 0},       {1, 3, 6, 2, 0},         {1, 0, 0, INT32_MAX, 0},  {3, 0, 0, INT32_MAX, 1},
      {1, -1, 0, 8, 0},         {0, 100, 0, 8, 0},       {3, 1, 0, 8, 7},          {2, 1, 0, 8, -5},
      {3, 1, 2, 4, 6},          {1, INT32_MIN, 0, 8, 0}, {0, 2, INT32_MIN, -1, 0}, {1, 4, 8, 8, 0},
      // The plug-in enlarges its size record, then asks for rows of that size.
      {4, 40, 60, 0, 0},        {0, 0, 0, 59, 0},        {1, 20, 0, 59, 0},        {2, 1, 0, 59, 1},
      {3, 30, 0, 59, 1},        {1, 2, -50, 60, 0},
  };
  std::vector<uint8_t> out;
  for (const Call& c : calls) {
    out.push_back(c.op);
    Put(out, c.y);
    Put(out, c.x0);
    Put(out, c.x1);
    Put(out, c.plane);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: filter_span_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct Seed {
    const char* name;
    uint8_t flags;
    int8_t l, t, r, b;
  } seeds[] = {
      {"whole", 0, 0, 0, 23, 15},   {"inside", 0, 7, 4, 10, 6},  {"beside", 0, 16, 0, 23, 15},
      {"alpha", 1, 0, 0, 23, 15},   {"preview", 2, 0, 0, 23, 15}, {"kind11", 4, 6, 3, 12, 8},
      {"reversed", 0, 10, 8, 4, 2},
  };
  const std::vector<uint8_t> calls = Calls();
  for (const Seed& s : seeds) {
    std::vector<uint8_t> bytes = {s.flags, static_cast<uint8_t>(s.l), static_cast<uint8_t>(s.t),
                                  static_cast<uint8_t>(s.r), static_cast<uint8_t>(s.b)};
    bytes.insert(bytes.end(), calls.begin(), calls.end());
    std::ofstream out(folder / s.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", s.name);
      return 1;
    }
  }
  return 0;
}
