// Writes the seed corpus of the tone.dat fuzz target into a folder: an empty
// file, a short one, a whole one with six paths, a longer one and one whose
// paths never end.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tone_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto seed = [&](const char* name, const std::vector<char>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", name);
      std::exit(1);
    }
  };
  std::vector<char> whole(1536, 0);
  for (int i = 0; i < 6; ++i) {
    const std::string path = "C:\\Lumivo\\ttexture\\t" + std::to_string(i) + ".bmp";
    std::memcpy(&whole[static_cast<size_t>(i) * 256], path.data(), path.size());
  }
  seed("empty", {});
  seed("short", std::vector<char>(whole.begin(), whole.begin() + 300));
  seed("whole", whole);
  std::vector<char> longer = whole;
  longer.resize(5000, 'x');
  seed("long", longer);
  seed("unterminated", std::vector<char>(1536, 'A'));
  return 0;
}
