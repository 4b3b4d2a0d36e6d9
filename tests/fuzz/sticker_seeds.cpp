// Writes the seed corpus of the Sticker.dll fuzz target into a folder:
// blocks for each pass, frame and warp of a small sticker, a short block and
// one full of ones.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/text/sticker_abi.h"

namespace {

// Only the first line takes the style asked for and the later ones take style 1, so a seed differs
// from its neighbours in one line.
StickerParam Block(int lines, int style, int frameFlag, int thickness, int paper, int ink) {
  StickerParam b;
  // Zeroing comes first, so the fields not set below and the line slots from lineCount on hold 0
  // instead of leftover memory.
  std::memset(&b, 0, sizeof(b));
  b.one4 = b.one8 = 1;
  b.width = 40;
  b.height = 24;
  // 39 and 23 are the last column and row of the 40 by 24 sticker.
  b.clip = {0, 0, 39, 23};
  b.lineCount = lines;
  b.frameFlag = frameFlag;
  b.frameThickness = thickness;
  b.paper = paper;
  b.ink = ink;
  for (int i = 0; i < lines; ++i) {
    std::strcpy(b.lines[i], i % 2 ? "\x95\xb6\x8e\x9a" : "Ab c");
    b.lineStyle[i] = i ? 1 : style;
    b.lineSize[i] = 80;
    b.lineOn[i] = 1;
    // An ink of 255 gives -1 here, an ink of 0 or -1 gives 0.
    b.lineFill[i] = ink > 0 ? -1 : 0;
    b.lineBand[i] = paper;
    std::strcpy(b.font1[i].faceName, "Latin");
    std::strcpy(b.font2[i].faceName, "Japanese");
  }
  b.warpP[0] = 2.0;
  b.warpQ[0] = 1.0;
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sticker_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The stream is tested after the write, so a file that could not be opened ends the program here
  // too.
  auto seed = [&](const std::string& name, const void* bytes, size_t size) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      std::exit(1);
    }
  };
  const int styles[] = {1, 10, 11, 12, 13, 14, 15, 16, 17, 100, 101, 102};
  for (int style : styles) {
    const StickerParam b = Block(2, style, 0, 0, 0, 255);
    seed("letters-" + std::to_string(style), &b, sizeof(b));
  }
  const struct {
    const char* name;
    int frameFlag, thickness, paper, ink;
  } passes[] = {{"rim", 0, 3, 0, -1}, {"ring", 1, 4, 0, -1}, {"border", 1, 0, 0, -1}, {"paper-ring", 1, 4, -1, 0},
                {"paper-round", 0, 2, -1, 0}};
  for (const auto& p : passes) {
    const StickerParam b = Block(3, 1, p.frameFlag, p.thickness, p.paper, p.ink);
    seed(p.name, &b, sizeof(b));
  }
  const StickerParam b = Block(1, 1, 0, 0, 0, 255);
  // Only the first 200 bytes are written; the fuzz target pads the rest with zeros.
  seed("short", &b, 200);
  StickerParam ones;
  // Every byte is 1, so a 32-bit side reads 0x01010101, above the target's limit of 48, and is
  // reduced to 1 + 16843009 % 48 = 2.
  std::memset(&ones, 1, sizeof(ones));
  seed("ones", &ones, sizeof(ones));
  return 0;
}
