// The BMP reader on every kind of BMP file Windows shows: each depth, header
// kind, row order, bit-field masks (with alpha), run-length streams with
// deltas and cut-off ends; and the kinds it must refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/plugins/bmp_bytes.h"
#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
// Sixteen entries, the most that Indexed may ask for. The indexed and run-length cases take both
// their file palette and their expected colours from here.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080,
                                        0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x112233, 0x445566, 0x778899};

// Used for the stored data and for the expected colours alike, so the two agree by construction.
// With 16 colours, (2, 1) gives 11; with 2 colours the picture is a checkerboard.
uint32_t Index(int x, int y, int colours) { return static_cast<uint32_t>(x * 3 + y * 5) % colours; }

// One channel of a bit-field pixel at 8 bits, as Windows scales it.
int Channel(uint32_t pixel, uint32_t mask) {
  // Without this the search for the lowest set bit would find none and shift too far.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t max = mask >> shift;
  // Rounds to the nearest value: mask 0x7C00 has max 31, so a field of 16 gives (16 * 255 + 15) /
  // 31 = 132. The product is 64 bits wide because a wide mask would overflow 32.
  return static_cast<int>((static_cast<uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// What the reader must deliver, with y counted from the top whatever the stored row order. The
// height is positive, and bits is the depth delivered, which can differ from the depth in the
// file.
struct Expected {
  int width, height, bits;
  bool alpha;
  std::function<uint32_t(int x, int y)> rgb;  // 0xRRGGBB
  // Null when no alpha values are to be compared.
  std::function<int(int x, int y)> alphaAt;
};

// One file and its expected picture. Both are made from separate arguments, so size, depth and
// masks must be kept in step between the two.
struct Case {
  const char* name;
  BmpFields fields;
  Expected want;
};

// A palette picture. A negative height is stored as given and makes the rows top-down; the packing
// itself needs the positive count.
BmpFields Indexed(int bits, int width, int height, uint32_t headerSize, int colours) {
  BmpFields s;
  s.headerSize = headerSize;
  s.width = width;
  s.height = height;
  s.bits = static_cast<uint16_t>(bits);
  s.palette.assign(kPalette.begin(), kPalette.begin() + colours);
  // A full palette leaves the count at 0, as for 16 colours at 4 bits; 16 colours at 8 bits must
  // be declared.
  if (colours < (1 << bits)) s.clrUsed = static_cast<uint32_t>(colours);
  const int h = height < 0 ? -height : height;
  s.data = PackBmpRows(width, h, bits, height < 0, [colours](int x, int y) { return Index(x, y, colours); });
  return s;
}

Expected IndexedWant(int bits, int width, int height, int colours) {
  return {width, height < 0 ? -height : height, bits, false,
          [colours](int x, int y) { return kPalette[Index(x, y, colours)]; }, nullptr};
}

// Scrambled but repeatable pixel values that also fill bits outside the masks, so a reader that
// lets those leak into a colour shows wrong pixels. The arithmetic is unsigned and may wrap.
uint32_t Packed(int x, int y) { return static_cast<uint32_t>(x * 2654435761u + y * 40503u) ^ 0x5A5A5A5Au; }

// A picture without a palette. Masks are optional and at most four, in the order red, green, blue,
// alpha; those not given stay 0.
BmpFields Direct(int bits, int width, int height, uint32_t headerSize, uint32_t compression,
               std::vector<uint32_t> masks) {
  BmpFields s;
  s.headerSize = headerSize;
  s.width = width;
  s.height = height;
  s.bits = static_cast<uint16_t>(bits);
  s.compression = compression;
  for (size_t c = 0; c < masks.size(); ++c) s.masks[c] = masks[c];
  const int h = height < 0 ? -height : height;
  // At 24 bits nothing is masked here: PackBmpRows stores just the low three bytes, and the masks
  // used for the expected colours ignore the fourth.
  const uint32_t keep = bits == 16 ? 0xFFFF : 0xFFFFFFFF;
  s.data = PackBmpRows(width, h, bits, height < 0, [keep](int x, int y) { return Packed(x, y) & keep; });
  return s;
}

// The masks are those the reader should apply, which for a plain file are the implied ones and not
// found in its header. A 16-bit file is expected as 24 bits, and so is a 24-bit one; 32 stays 32.
Expected DirectWant(int bits, int width, int height, std::vector<uint32_t> masks) {
  // A missing alpha mask becomes 0, which means no alpha plane is expected.
  masks.resize(4, 0);
  const uint32_t keep = bits == 16 ? 0xFFFF : 0xFFFFFFFF;
  Expected e{width, height < 0 ? -height : height, bits == 32 ? 32 : 24, masks[3] != 0,
             [masks, keep](int x, int y) {
               const uint32_t p = Packed(x, y) & keep;
               return static_cast<uint32_t>(Channel(p, masks[0]) << 16 | Channel(p, masks[1]) << 8 |
                                            Channel(p, masks[2]));
             },
             nullptr};
  if (masks[3]) e.alphaAt = [masks, keep](int x, int y) { return Channel(Packed(x, y) & keep, masks[3]); };
  return e;
}

const std::vector<uint32_t> k555 = {0x7C00, 0x03E0, 0x001F};
const std::vector<uint32_t> k565 = {0xF800, 0x07E0, 0x001F};
const std::vector<uint32_t> k4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
const std::vector<uint32_t> k888 = {0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<uint32_t> k8888 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
const std::vector<uint32_t> k101010 = {0x3FF00000, 0x000FFC00, 0x000003FF};

// Run-length streams of a 6 x 4 picture (rows from the bottom): runs, an
// absolute run with its padding byte, end of line, a delta, end of picture.
const std::vector<uint8_t> kRle8 = {3,    5,    0, 3, 1, 2, 3, 0, 0, 0,  2,  7,  0,  2,  2, 1,
                                    2,    9,    0, 0, 0, 4, 10, 11, 12, 13, 0, 1};
// Top row first, while the stream starts at the bottom. After the two sevens the delta moves 2
// right and 1 up, to x = 4 of the next row, where the nines go. Skipped pixels are expected as
// index 0.
const uint8_t kRle8Want[4][6] = {{10, 11, 12, 13, 0, 0}, {0, 0, 0, 0, 9, 9}, {7, 7, 0, 0, 0, 0}, {5, 5, 5, 1, 2, 3}};
// The same stream cut off after the second row's first run.
const uint8_t kRle8CutWant[4][6] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {7, 7, 0, 0, 0, 0}, {5, 5, 5, 1, 2, 3}};
// A 5 x 2 picture in nibbles: a run of alternating indexes, then an absolute
// run of three.
const std::vector<uint8_t> kRle4 = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
// The byte 0x12 alternates 1 and 2 over five pixels. The absolute run takes 3, 4 and 5 from 0x34
// 0x50; its last nibble is filler, and two bytes need no padding.
const uint8_t kRle4Want[2][5] = {{3, 4, 5, 0, 0}, {1, 2, 1, 2, 1}};

// Compression 1 is the 8-bit run-length form and 2 the 4-bit one. The stream is stored as it is,
// whether or not it fills the picture.
BmpFields Rle(int bits, int width, int height, std::vector<uint8_t> stream) {
  BmpFields s;
  s.width = width;
  s.height = height;
  s.bits = static_cast<uint16_t>(bits);
  s.compression = bits == 8 ? 1 : 2;
  s.palette = kPalette;
  s.clrUsed = 16;
  s.data = std::move(stream);
  return s;
}

template <int W, int H>
Expected GridWant(int bits, const uint8_t (&grid)[H][W]) {
  // Keeps a reference to the grid, so the array must outlive the returned object; the ones used
  // here are namespace constants.
  return {W, H, bits, false, [&grid](int x, int y) { return kPalette[grid[y][x]]; }, nullptr};
}

// Each entry varies a depth, header kind, row order or mask layout, with the same size passed to
// both builders.
std::vector<Case> Cases() {
  std::vector<Case> c;
  c.push_back({"1 bit", Indexed(1, 13, 5, 40, 2), IndexedWant(1, 13, 5, 2)});
  c.push_back({"4 bits", Indexed(4, 7, 4, 40, 16), IndexedWant(4, 7, 4, 16)});
  c.push_back({"8 bits top-down", Indexed(8, 9, -6, 40, 16), IndexedWant(8, 9, -6, 16)});
  c.push_back({"8 bits short palette", Indexed(8, 5, 3, 40, 5), IndexedWant(8, 5, 3, 5)});
  c.push_back({"8 bits core header", Indexed(8, 6, 4, 12, 16), IndexedWant(8, 6, 4, 16)});
  c.push_back({"4 bits OS/2 2.x header", Indexed(4, 6, 4, 64, 16), IndexedWant(4, 6, 4, 16)});
  c.push_back({"24 bits", Direct(24, 7, 5, 40, 0, {}), DirectWant(24, 7, 5, k888)});
  c.push_back({"24 bits core header", Direct(24, 5, 3, 12, 0, {}), DirectWant(24, 5, 3, k888)});
  c.push_back({"24 bits short OS/2 2.x header", Direct(24, 5, 3, 16, 0, {}), DirectWant(24, 5, 3, k888)});
  c.push_back({"24 bits v5 top-down", Direct(24, 5, -3, 124, 0, {}), DirectWant(24, 5, -3, k888)});
  // No masks are in the file; the expected colours use five bits per channel.
  c.push_back({"16 bits plain is 555", Direct(16, 7, 3, 40, 0, {}), DirectWant(16, 7, 3, k555)});
  c.push_back({"16 bits 565 fields", Direct(16, 7, 3, 40, 3, k565), DirectWant(16, 7, 3, k565)});
  c.push_back({"16 bits v4 4444 with alpha", Direct(16, 5, 4, 108, 3, k4444), DirectWant(16, 5, 4, k4444)});
  // The fourth byte of each pixel is filled, yet no alpha may be reported.
  c.push_back({"32 bits plain has no alpha", Direct(32, 5, 3, 40, 0, {}), DirectWant(32, 5, 3, k888)});
  c.push_back({"32 bits v5 with alpha", Direct(32, 6, 3, 124, 3, k8888), DirectWant(32, 6, 3, k8888)});
  // Compression 6 puts four masks behind the 40-byte header, where compression 3 would put three.
  c.push_back({"32 bits alpha fields after header", Direct(32, 6, 3, 40, 6, k8888), DirectWant(32, 6, 3, k8888)});
  c.push_back({"32 bits 10-bit fields in a v2 header", Direct(32, 4, 3, 52, 3, k101010),
               DirectWant(32, 4, 3, k101010)});
  c.push_back({"RLE8 with delta", Rle(8, 6, 4, kRle8), GridWant<6, 4>(8, kRle8Want)});
  c.push_back({"RLE8 cut off", Rle(8, 6, 4, std::vector<uint8_t>(kRle8.begin(), kRle8.begin() + 12)),
               GridWant<6, 4>(8, kRle8CutWant)});
  c.push_back({"RLE4", Rle(4, 5, 2, kRle4), GridWant<5, 2>(4, kRle4Want)});
  BmpFields dpi = Direct(24, 3, 2, 40, 0, {});
  // 11811 pixels per metre times 0.0254 is 299.9994 per inch, so the reader has to round to reach
  // 300.
  dpi.ppm = 11811;
  c.push_back({"300 dpi", dpi, DirectWant(24, 3, 2, k888)});
  return c;
}

TEST(BmpReader, ReadsEveryKindWindowsShows) {
  TestFolder folder;
  PlugLib lib(PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), "l_bmp"));
  ASSERT_TRUE(lib.Loaded());
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("case.bmp");
    ASSERT_TRUE(SaveBytes(path, BuildBmpBytes(c.fields)));
    const ReadResult r = ReadWith(lib, path, 1);
    ASSERT_NE(r.sizeResult, 0);
    ASSERT_NE(r.execResult, 0);
    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    const Picture& p = r.pictures[0];
    ASSERT_EQ(p.width, c.want.width);
    ASSERT_EQ(p.height, c.want.height);
    EXPECT_EQ(r.entries[0].bits, c.want.bits);
    EXPECT_EQ(r.planes[0].present[0] != 0, c.want.alpha);
    EXPECT_EQ(r.rowsDelivered[0], p.height);
    EXPECT_EQ(r.head.dpiX, c.fields.ppm ? 300 : 0);
    // Counted rather than checked one by one, so a broken case gives one failure instead of one
    // for each pixel.
    int wrong = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const uint32_t want = c.want.rgb(x, y);
        const uint8_t* got = p.Pixel(x, y);
        if (got[0] != (want >> 16 & 255) || got[1] != (want >> 8 & 255) || got[2] != (want & 255)) ++wrong;
        if (c.want.alphaAt && p.planes[PLUG_PLANE_ALPHA][static_cast<size_t>(y) * p.width + x] != c.want.alphaAt(x, y))
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BmpReader, RefusesWhatWindowsDoesNotShow) {
  TestFolder folder;
  PlugLib lib(PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), "l_bmp"));
  // One way to spoil a good file: change edits the fields before the file is built, bytes edits
  // the finished file. The unused one is null.
  struct Bad {
    const char* name;
    std::function<void(BmpFields&)> change;
    std::function<void(std::vector<uint8_t>&)> bytes;
  };
  const Bad bad[] = {
      {"no BM", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"zero width", [](BmpFields& s) { s.width = 0; }, nullptr},
      {"negative width", [](BmpFields& s) { s.width = -4; }, nullptr},
      {"zero height", [](BmpFields& s) { s.height = 0; }, nullptr},
      {"width over 30000", [](BmpFields& s) { s.width = 30001; }, nullptr},
      {"height over 30000 top-down", [](BmpFields& s) { s.height = -30001; }, nullptr},
      {"huge sides without their data", [](BmpFields& s) { s.width = s.height = 30000; }, nullptr},
      {"2 bits", [](BmpFields& s) { s.bits = 2; }, nullptr},
      {"64 bits", [](BmpFields& s) { s.bits = 64; }, nullptr},
      {"24-bit fields", [](BmpFields& s) { s.compression = 3; }, nullptr},
      {"embedded JPEG", [](BmpFields& s) { s.compression = 4; }, nullptr},
      {"embedded PNG", [](BmpFields& s) { s.compression = 5; }, nullptr},
      {"OS/2 Huffman", [](BmpFields& s) { s.headerSize = 64, s.bits = 1, s.compression = 3; }, nullptr},
      {"header of 8 bytes", [](BmpFields& s) { s.headerSize = 8; }, nullptr},
      {"last row missing", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() - 24); }},
      {"pixel offset past the end", nullptr, [](std::vector<uint8_t>& b) { b[12] = 0x10; }},
      {"file cut in the header", nullptr, [](std::vector<uint8_t>& b) { b.resize(30); }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    // The starting file is a plain one of 174 bytes: 54 of headers and five rows of 24. Cutting 24
    // bytes thus removes exactly one row, and setting byte 12 to 0x10 moves the pixel offset to
    // 0x100036, far past the end.
    BmpFields s = Direct(24, 7, 5, 40, 0, {});
    if (b.change) b.change(s);
    std::vector<uint8_t> bytes = BuildBmpBytes(s);
    if (b.bytes) b.bytes(bytes);
    const std::string path = folder.File("bad.bmp");
    ASSERT_TRUE(SaveBytes(path, bytes));
    const ReadResult r = ReadWith(lib, path, 1);
    EXPECT_EQ(r.sizeResult, 0);
    EXPECT_TRUE(r.faults.empty());
  }
  // A run-length stream is never top-down; its palette may not be cut.
  BmpFields rle = Rle(8, 6, 4, kRle8);
  // The stream is the one accepted above; just the sign of the height differs.
  rle.height = -4;
  ASSERT_TRUE(SaveBytes(folder.File("a.bmp"), BuildBmpBytes(rle)));
  EXPECT_EQ(ReadWith(lib, folder.File("a.bmp"), 1).sizeResult, 0);
  std::vector<uint8_t> cut = BuildBmpBytes(Indexed(8, 4, 4, 40, 16));
  // Leaves 20 bytes after the headers, five of the 16 declared palette entries and no pixels.
  cut.resize(14 + 40 + 20);
  ASSERT_TRUE(SaveBytes(folder.File("b.bmp"), cut));
  EXPECT_EQ(ReadWith(lib, folder.File("b.bmp"), 1).sizeResult, 0);
}
}  // namespace
