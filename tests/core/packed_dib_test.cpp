// Packed bitmaps: measuring, resolution, access, conversion and the
// run-averaging shrink.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/dib/packed_dib.h"
#include "tests/core/dib_fixture.h"
#include "tests/core/dib_reference.h"

namespace {
struct Dib {
  PackedDib dib;
  explicit Dib(PackedDib d) : dib(d) {}
  ~Dib() { PackedDibFree(&dib); }
  operator PackedDib() const { return dib; }
};

void SetHeader(uint8_t* block, uint32_t size, int bits, uint32_t clrUsed) {
  BmpInfoHeader h = {};
  h.biSize = size;
  h.biWidth = 4;
  h.biHeight = 2;
  h.biBitCount = static_cast<uint16_t>(bits);
  h.biClrUsed = clrUsed;
  std::memcpy(block, &h, sizeof(h));
}

PackedDib Filled32(int w, int h, const PixelFn& pixel) {
  PackedDib dib = PackedDibCreate(w, h, 32);
  std::vector<uint32_t> row(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    PackedDibPutRun32(dib, y, 0, w - 1, row.data());
  }
  return dib;
}

std::vector<uint32_t> Row32(const uint8_t* dib, int y) {
  int w, h, bits;
  PackedDibGetDims(dib, &w, &h, &bits);
  std::vector<uint32_t> row(w);
  PackedDibGetRun32(dib, y, 0, w - 1, row.data());
  return row;
}
}  // namespace

TEST(PackedDibTest, PaletteBytesFromTheHeader) {
  struct Case {
    uint32_t size;
    int bits;
    uint32_t clrUsed;
    int want;
  } cases[] = {
      {40, 8, 16, 64}, {40, 16, 0, 12}, {40, 1, 0, 8}, {40, 4, 0, 64}, {40, 8, 0, 1024},
      {40, 24, 0, 0},  {40, 32, 0, 0},  {124, 8, 0, 1024}, {12, 8, 0, 768}, {12, 4, 0, 48}, {12, 24, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t block[64] = {};
    if (c.size == 12) {
      BmpCoreHeader core = {12, 4, 2, 1, static_cast<uint16_t>(c.bits)};
      std::memcpy(block, &core, sizeof(core));
    } else {
      SetHeader(block, c.size, c.bits, c.clrUsed);
    }
    EXPECT_EQ(PackedDibPaletteBytes(block), c.want) << c.size << " " << c.bits << " " << c.clrUsed;
  }
}

TEST(PackedDibTest, CreateAndMeasure) {
  Dib wide(PackedDibCreate(3, 2, 24));
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(PackedDibTotalSize(wide), 40u + 24u);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(wide, &w, &h, &bits);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bits, 32);
  Dib eight(PackedDibCreate(5, 3, 8));
  EXPECT_EQ(PackedDibTotalSize(eight), 40u + 1024u + 24u);
  EXPECT_EQ(eight.dib[40 + 4 * 9], 9);
  Dib four(PackedDibCreate(5, 3, 4));
  EXPECT_EQ(four.dib[40 + 4 * 15 + 1], 255);
  EXPECT_EQ(PackedDibCreate(0, 3, 8), nullptr);
  EXPECT_EQ(PackedDibCreate(3, 3, 16), nullptr);
  EXPECT_EQ(PackedDibCreate(1 << 20, 1 << 12, 32), nullptr);  // 16 GB: refused, never truncated
  PackedDibGetDims(nullptr, &w, &h, &bits);  // harmless
}

TEST(PackedDibTest, ResolutionConversions) {
  struct Case {
    int ppm, dpi;
  } reads[] = {{3780, 96}, {2835, 72}, {2834, 72}, {13779, 350}, {0, 0}, {39, 1}};
  for (const Case& c : reads) EXPECT_EQ(PpmToDpi(c.ppm), c.dpi) << c.ppm;
  struct Write {
    int dpi, ppm;
  } writes[] = {{72, 2834}, {350, 13779}, {96, 3779}, {0, 0}};
  for (const Write& c : writes) EXPECT_EQ(DpiToPpm(c.dpi), c.ppm) << c.dpi;
  EXPECT_EQ(PpmToDpi(DpiToPpm(350)), 350);
  EXPECT_GT(PpmToDpi(INT32_MAX), 0);  // no overflow on hostile headers
  Dib dib(PackedDibCreate(2, 2, 32));
  PackedDibSetDpi(dib, 72, 300);
  int x = 0, y = 0;
  PackedDibGetDpi(dib, &x, &y);
  EXPECT_EQ(x, 72);
  EXPECT_EQ(y, 300);
}

TEST(PackedDibTest, RunsAndPixels) {
  std::vector<uint8_t> buffer(16, 0);
  EXPECT_EQ(PackedDibGetRun32Sized(nullptr, 4, 2, 16, 0, 0, 3, buffer.data()), 0);
  EXPECT_EQ(buffer, std::vector<uint8_t>(16, 255));
  EXPECT_EQ(PackedDibPutRun32Sized(nullptr, 4, 2, 16, 0, 0, 3, buffer.data()), 0);

  Dib dib(PackedDibCreate(4, 2, 32));
  const uint32_t row[4] = {1, 2, 3, 4};
  EXPECT_EQ(PackedDibPutRun32(dib, 1, 0, 3, row), 1);
  EXPECT_EQ(Row32(dib, 1), (std::vector<uint32_t>{1, 2, 3, 4}));
  uint32_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(PackedDibGetRun32(dib, 1, 3, 1, out), 1);  // an empty run moves nothing
  EXPECT_EQ(out[0], 9u);
  EXPECT_EQ(PackedDibGetRun32(dib, 1, -2, 0, out), 1);
  EXPECT_EQ(out[2], 1u);
  EXPECT_EQ(PackedDibGetRun8(dib, 0, 0, 3, out), 0);  // a 32-bit block is not read as 8 bits
  int r, g, b;
  EXPECT_EQ(PackedDibPutRgb(dib, 2, 0, 10, 20, 30), 1);
  EXPECT_EQ(PackedDibGetRgb(dib, 2, 0, &r, &g, &b), 1);
  EXPECT_EQ(r * 65536 + g * 256 + b, 10 * 65536 + 20 * 256 + 30);
  EXPECT_EQ(PackedDibGetRgb(dib, 4, 0, &r, &g, &b), 0);

  Dib grey(PackedDibCreate(3, 2, 8));
  EXPECT_EQ(PackedDibPutPixel8(grey, 2, 1, 77), 1);
  int v = 0;
  EXPECT_EQ(PackedDibGetPixel8(grey, 2, 1, &v), 1);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(grey.dib[1064 + 2], 77);  // row 1 of 2 is the first stored row
}

TEST(PackedDibTest, To32ThroughThePalette) {
  Dib four(PackedDibCreate(3, 1, 4));
  four.dib[40 + 64] = 0x1F;
  four.dib[40 + 65] = 0x30;
  four.dib[40 + 4 * 1 + 2] = 0x55;  // entry 1 gets a red of its own
  Dib wide(PackedDibTo32(four));
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(Row32(wide, 0), (std::vector<uint32_t>{0x551111u, 0xFFFFFFu, 0x333333u}));

  Dib deep(Filled32(5, 3, [](int x, int y) { return Noise(x, y) & 0xFFFFFF; }));
  Dib copy(PackedDibTo32(deep));
  ASSERT_NE(copy.dib, nullptr);
  EXPECT_EQ(std::memcmp(copy.dib, deep.dib, static_cast<size_t>(PackedDibTotalSize(deep))), 0);

  // An 8-bit block with a short palette: indexes beyond it come out black, never read past the block.
  std::vector<uint8_t> shortPalette(40 + 8 + 4, 0);
  SetHeader(shortPalette.data(), 40, 8, 2);
  BmpInfoHeader h;
  std::memcpy(&h, shortPalette.data(), sizeof(h));
  h.biWidth = 1;
  h.biHeight = 1;
  std::memcpy(shortPalette.data(), &h, sizeof(h));
  shortPalette[40 + 4 + 1] = 200;  // entry 1: green
  shortPalette[48] = 200;          // the pixel's index
  Dib fromShort(PackedDibTo32(shortPalette.data()));
  EXPECT_EQ(Row32(fromShort, 0)[0], 0u);
  shortPalette[48] = 1;
  Dib fromShort1(PackedDibTo32(shortPalette.data()));
  EXPECT_EQ(Row32(fromShort1, 0)[0], 200u << 8);
}

TEST(PackedDibTest, ShrinkAverageRunsOfColumns) {
  Dib source(Filled32(4, 1, [](int x, int) { return 0x00010101u * static_cast<uint32_t>(10 * (x + 1)); }));
  Dib target(PackedDibCreate(2, 1, 32));
  std::vector<uint8_t> before(source.dib, source.dib + PackedDibTotalSize(source));
  ASSERT_EQ(PackedDibShrinkAverage(target, source), 1);
  EXPECT_EQ(Row32(target, 0), (std::vector<uint32_t>{0x141414u, 0x282828u}));  // 20, 40
  EXPECT_EQ(std::vector<uint8_t>(source.dib, source.dib + PackedDibTotalSize(source)), before);
}

TEST(PackedDibTest, ShrinkAverageMatchesTheInPlaceVersion) {
  const int sizes[][4] = {{37, 23, 10, 7}, {16, 16, 16, 16}, {9, 30, 4, 31}, {50, 5, 51, 2}, {7, 7, 1, 1}, {1, 9, 1, 3}};
  for (const auto& s : sizes) {
    Dib source(Filled32(s[0], s[1], [](int x, int y) { return Noise(x, y, 7); }));
    Dib fast(PackedDibCreate(s[2], s[3], 32)), slow(PackedDibCreate(s[2], s[3], 32));
    std::vector<uint8_t> before(source.dib, source.dib + PackedDibTotalSize(source));
    ASSERT_EQ(PackedDibShrinkAverage(fast, source), 1);
    ASSERT_EQ(RefShrinkAverage(slow, source), 1);
    EXPECT_EQ(std::memcmp(fast.dib, slow.dib, static_cast<size_t>(PackedDibTotalSize(fast))), 0)
        << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3];
    EXPECT_EQ(std::vector<uint8_t>(source.dib, source.dib + before.size()), before);
  }
  Dib eight(PackedDibCreate(4, 1, 8));
  for (int x = 0; x < 4; ++x) eight.dib[1064 + x] = static_cast<uint8_t>(10 * (x + 1));
  Dib small(PackedDibResize8(eight, 2, 1));
  ASSERT_NE(small.dib, nullptr);
  EXPECT_EQ(small.dib[1064], 20);
  EXPECT_EQ(small.dib[1065], 40);
  Dib colour(PackedDibCreate(4, 1, 32));
  EXPECT_EQ(PackedDibResize8(colour, 2, 2), nullptr);  // 8-bit sources only
  EXPECT_EQ(PackedDibResize(eight, 2, 2), nullptr);    // 32-bit sources only
}

TEST(PackedDibTest, BilinearHalvingAndBoxes) {
  Dib ramp(Filled32(3, 1, [](int x, int) { return 0x00010101u * static_cast<uint32_t>(x * 100); }));
  Dib wide(PackedDibResizeSmooth(ramp, 5, 2));
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(Row32(wide, 0), (std::vector<uint32_t>{0, 0x323232u, 0x646464u, 0x969696u, 0xC8C8C8u}));
  EXPECT_EQ(Row32(wide, 1), Row32(wide, 0));

  PackedDib half = Filled32(5, 3, [](int x, int y) { return 0x00010101u * static_cast<uint32_t>(x * 10 + y); });
  ASSERT_EQ(PackedDibHalve(&half), 1);
  int w, h, bits;
  PackedDibGetDims(half, &w, &h, &bits);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(Row32(half, 0), (std::vector<uint32_t>{0x050505u, 0x191919u}));  // (0+10+1+11)/4, (20+30+21+31)/4
  PackedDibFree(&half);

  Dib wideSource(Filled32(40, 10, [](int, int) { return 0x808080u; }));
  Dib box(PackedDibFitBox(wideSource, 20, 20));
  ASSERT_NE(box.dib, nullptr);
  PackedDibGetDims(box, &w, &h, &bits);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(Row32(box, 6)[10], 0u);         // black above the picture
  EXPECT_EQ(Row32(box, 7)[0], 0x808080u);   // the picture: 20 by 5 at rows 7..11
  EXPECT_EQ(Row32(box, 11)[19], 0x808080u);
  EXPECT_EQ(Row32(box, 12)[10], 0u);
}
