// Writes the seed corpus of the pocket-file fuzz target into a folder:
// files shorter than, as long as and longer than the 120 bytes of the file,
// some ending inside a word.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pocket_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (size_t size : {0, 1, 3, 4, 79, 80, 83, 119, 120, 121, 200, 1000}) {
    std::vector<unsigned char> bytes(size);
    for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<unsigned char>(k * 37 + (k / 4) * 11);
    const std::string name = (folder / ("coldlg-" + std::to_string(size) + ".dat")).string();
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    if (size) std::fwrite(bytes.data(), 1, size, f);
    std::fclose(f);
  }
  return 0;
}
