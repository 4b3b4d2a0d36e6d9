// Packed bitmaps: measuring, resolution, access, conversion and the
// run-averaging shrink.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/packed_dib.h"
#include "tests/core/dib_fixture.h"
#include "tests/core/dib_reference.h"
#include "tests/core/vms_fixture.h"

namespace {
// A block of the program's own making and its length, freed at the end.
struct Dib {
  // Owned by this object and released in its destructor, so a plain PackedDib taken from it must
  // not outlive it.
  PackedDib dib = nullptr;
  // The block's length in bytes, which the packed-bitmap calls take beside the pointer to bound
  // their access.
  uint64_t size = 0;
  Dib() = default;
  // The source's pointer is cleared so that just one of the two destructors frees the block.
  // Copying is deleted for the same reason.
  Dib(Dib&& other) noexcept : dib(other.dib), size(other.size) { other.dib = nullptr; }
  Dib(const Dib&) = delete;
  ~Dib() { PackedDibFree(&dib); }
  // Lets a Dib be passed straight to the functions under test. Ownership stays here.
  operator PackedDib() const { return dib; }
};
// The block a maker returns through its length argument.
template <typename Maker>
Dib Made(Maker make) {
  // The maker writes the length into the same object that receives the pointer, so the two cannot
  // drift apart.
  Dib d;
  d.dib = make(&d.size);
  return d;
}
Dib Create(int w, int h, int bits) {
  return Made([&](uint64_t* n) { return PackedDibCreate(w, h, bits, n); });
}

// Writes a 4 by 2 header at the start of the block, which must have room for it. The size argument
// is only the value declared in biSize; the bytes written are the same whatever it says. Fields
// not set here become 0.
void SetHeader(uint8_t* block, uint32_t size, int bits, uint32_t clrUsed) {
  BmpInfoHeader h = {};
  h.biSize = size;
  h.biWidth = 4;
  h.biHeight = 2;
  h.biBitCount = static_cast<uint16_t>(bits);
  h.biClrUsed = clrUsed;
  std::memcpy(block, &h, sizeof(h));
}

// Writes the picture row by row through PackedDibPutRun32, so callers give colours by picture
// position and need not know the stored row order. The run's last column is inclusive, hence w -
// 1.
Dib Filled32(int w, int h, const PixelFn& pixel) {
  Dib dib = Create(w, h, 32);
  std::vector<uint32_t> row(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    PackedDibPutRun32(dib, dib.size, y, 0, w - 1, row.data());
  }
  return dib;
}

// The width starts at 0 because PackedDibGetDims leaves its outputs alone when it refuses a block;
// the row is then empty.
std::vector<uint32_t> Row32(const Dib& dib, int y) {
  int w = 0, h, bits;
  PackedDibGetDims(dib, dib.size, &w, &h, &bits);
  std::vector<uint32_t> row(w);
  PackedDibGetRun32(dib, dib.size, y, 0, w - 1, row.data());
  return row;
}

// Takes the header and any palette along with the rows, so comparing two results compares the
// complete blocks.
std::vector<uint8_t> Bytes(const Dib& dib) { return std::vector<uint8_t>(dib.dib, dib.dib + dib.size); }
}  // namespace

// The size is entries times bytes per entry: four bytes after a 40-byte or longer header, three
// after the 12-byte one. With clrUsed at 0 the depth sets the number, so 8 bits give 256 * 4 =
// 1024 or 256 * 3 = 768; a clrUsed of 16 gives 64.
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
    // Smaller than the palettes measured here, and than the declared 124-byte header: the answer
    // comes from the header fields without requiring the palette to be present.
    uint8_t block[64] = {};
    if (c.size == 12) {
      BmpCoreHeader core = {12, 4, 2, 1, static_cast<uint16_t>(c.bits)};
      std::memcpy(block, &core, sizeof(core));
    } else {
      SetHeader(block, c.size, c.bits, c.clrUsed);
    }
    EXPECT_EQ(PackedDibPaletteBytes(block, sizeof(block)), c.want) << c.size << " " << c.bits << " " << c.clrUsed;
  }
}

TEST(PackedDibTest, CreateAndMeasure) {
  // A request for 24 bits makes a 32-bit block, so the rows take 3 * 2 * 4 = 24 bytes and the
  // depth reads back as 32.
  Dib wide = Create(3, 2, 24);
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(wide.size, 40u + 24u);
  EXPECT_EQ(PackedDibTotalSize(wide, wide.size), 40u + 24u);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(wide, wide.size, &w, &h, &bits);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bits, 32);
  Dib eight = Create(5, 3, 8);
  // Five 8-bit pixels are padded to a row of 8 bytes, and three rows make 24. The palette holds
  // 256 entries of 4 bytes.
  EXPECT_EQ(PackedDibTotalSize(eight, eight.size), 40u + 1024u + 24u);
  EXPECT_EQ(eight.size, 40u + 1024u + 24u);
  // The palette is a grey ramp, so entry 9 holds 9.
  EXPECT_EQ(eight.dib[40 + 4 * 9], 9);
  Dib four = Create(5, 3, 4);
  // With 16 entries the ramp is spread over the full range, so the last entry, 15, reaches 255.
  EXPECT_EQ(four.dib[40 + 4 * 15 + 1], 255);
  EXPECT_EQ(PackedDibCreate(0, 3, 8), nullptr);
  EXPECT_EQ(PackedDibCreate(3, 3, 16), nullptr);
  EXPECT_EQ(PackedDibCreate(1 << 20, 1 << 12, 32), nullptr);  // 16 GB: refused, never truncated
  PackedDibGetDims(nullptr, 0, &w, &h, &bits);               // harmless
  PackedDibGetDims(wide, 39, &w, &h, &bits);                  // shorter than a header: nothing read
  EXPECT_EQ(w, 3);
}

TEST(PackedDibTest, TotalSizeNeverWraps) {
  uint8_t block[40] = {};
  BmpInfoHeader h = {};
  h.biSize = 40;
  h.biWidth = INT32_MAX;
  h.biHeight = INT32_MAX;
  h.biBitCount = 65535;
  std::memcpy(block, &h, sizeof(h));
  // A row is about 2^44 bytes and there are about 2^31 rows, far beyond 64 bits, so the result
  // stops at the largest value.
  EXPECT_EQ(PackedDibTotalSize(block, sizeof(block)), UINT64_MAX);
  h.biBitCount = 32;
  h.biHeight = -INT32_MAX;  // rows counted whatever their order
  std::memcpy(block, &h, sizeof(h));
  // This product lies just below 2^64, so it must come out exact and not be cut to the maximum.
  EXPECT_EQ(PackedDibTotalSize(block, sizeof(block)), 40 + uint64_t(INT32_MAX) * 4 * INT32_MAX);
  EXPECT_EQ(PackedDibTotalSize(block, 39), 0u);
  EXPECT_EQ(PackedDibPaletteBytes(block, 39), 0);
  // Three bytes cannot even hold the header's own size field.
  EXPECT_EQ(PackedDibPaletteBytes(block, 3), 0);
}

TEST(PackedDibTest, CheckAcceptsOnlyWhatFitsTheBlock) {
  // A 4 by 2 picture of 8 bits with a full palette: 40 + 1024 + 2 * 4 bytes.
  struct Case {
    const char* name;
    // Edits a header that is valid as it stands, so each case differs from an accepted one by the
    // named change and the block length.
    std::function<void(BmpInfoHeader&)> change;
    int64_t sizeChange;  // bytes added to or taken from the block
    bool accepted;
  } cases[] = {
      {"as made", [](BmpInfoHeader&) {}, 0, true},
      {"a byte short", [](BmpInfoHeader&) {}, -1, false},
      {"longer block", [](BmpInfoHeader&) {}, 100, true},
      {"short palette", [](BmpInfoHeader& h) { h.biClrUsed = 2; }, 0, true},
      {"palette beyond the depth", [](BmpInfoHeader& h) { h.biClrUsed = 257; }, 4, false},
      {"1 bit with three entries", [](BmpInfoHeader& h) { h.biBitCount = 1, h.biClrUsed = 3; }, 0, false},
      {"24 bits with a palette", [](BmpInfoHeader& h) { h.biBitCount = 24, h.biClrUsed = 16; }, 0, true},
      {"24 bits with a huge palette", [](BmpInfoHeader& h) { h.biBitCount = 24, h.biClrUsed = 0x40000000; }, 0, false},
      {"header size 39", [](BmpInfoHeader& h) { h.biSize = 39; }, 0, false},
      {"core header", [](BmpInfoHeader& h) { h.biSize = 12; }, 0, false},
      {"header of 124", [](BmpInfoHeader& h) { h.biSize = 124; }, 84, true},
      {"header beyond the block", [](BmpInfoHeader& h) { h.biSize = 124; }, 0, false},
      {"no width", [](BmpInfoHeader& h) { h.biWidth = 0; }, 0, false},
      {"top-down", [](BmpInfoHeader& h) { h.biHeight = -2; }, 0, false},
      {"30,000 wide", [](BmpInfoHeader& h) { h.biWidth = 30000, h.biHeight = 1; }, 30000 - 8, true},
      {"30,001 wide", [](BmpInfoHeader& h) { h.biWidth = 30001, h.biHeight = 1; }, 30004 - 8, false},
      {"30,001 high", [](BmpInfoHeader& h) { h.biWidth = 1, h.biHeight = 30001; }, 30001 * 4 - 8, false},
      {"2 bits", [](BmpInfoHeader& h) { h.biBitCount = 2; }, 0, false},
      {"run-length rows", [](BmpInfoHeader& h) { h.biCompression = 1; }, 0, false},
      {"16-bit fields", [](BmpInfoHeader& h) { h.biBitCount = 16, h.biCompression = 3; }, 12 + 16 - 1024 - 8, true},
      {"32-bit fields", [](BmpInfoHeader& h) { h.biBitCount = 32, h.biCompression = 3; }, 32 - 1024 - 8, false},
  };
  for (const Case& c : cases) {
    // Starts as an exact fit of 1072 bytes. The length changes then isolate the rule under test: a
    // row of 30,001 pixels is padded to 30,004 bytes and the block grows to hold it, so the
    // refusal comes from the width limit and not from missing bytes.
    std::vector<uint8_t> block(40 + 1024 + 8);
    BmpInfoHeader h = {};
    h.biSize = 40;
    h.biWidth = 4;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 8;
    // The header is changed before it is copied in, and the copy comes after the resize so that it
    // lands in the final buffer.
    c.change(h);
    block.resize(static_cast<size_t>(static_cast<int64_t>(block.size()) + c.sizeChange));
    std::memcpy(block.data(), &h, sizeof(h));
    PackedDibLayout layout = {};
    EXPECT_EQ(PackedDibCheck(block.data(), block.size(), &layout), c.accepted ? 1 : 0) << c.name;
    if (c.accepted) {
      // Not an equality, because a block may be longer than its picture needs, as in the case with
      // 100 extra bytes.
      EXPECT_LE(layout.totalBytes, block.size()) << c.name;
    }
  }
  // A claimed length does not make a null block acceptable.
  EXPECT_EQ(PackedDibCheck(nullptr, 100, nullptr), 0);
}

TEST(PackedDibTest, EveryReaderRefusesABlockShorterThanItsRows) {
  // Each reader is handed the block with its length, then the same bytes in
  // an allocation one byte shorter, so that a read past it would be caught.
  c_VmsMgr vms(SmallVmsConfig(8));
  // The paged-image reader allocates through vms. As ops is declared after it, ops is destroyed
  // first.
  c_Dib ops(vms);
  using Reader = std::function<bool(const uint8_t*, uint64_t)>;
  // Turns a maker's result into a plain yes or no and frees the block, so the makers can share the
  // Reader signature without leaking.
  auto keeps = [](PackedDib made) {
    const bool ok = made != nullptr;
    PackedDibFree(&made);
    return ok;
  };
  struct Case {
    const char* name;
    int bits;
    Reader read;
  } cases[] = {
      {"to 32 bits", 8, [&](const uint8_t* d, uint64_t n) { return keeps(PackedDibTo32(d, n)); }},
      {"resize", 32, [&](const uint8_t* d, uint64_t n) { return keeps(PackedDibResize(d, n, 2, 1)); }},
      {"resize 8", 8, [&](const uint8_t* d, uint64_t n) { return keeps(PackedDibResize8(d, n, 2, 1)); }},
      {"smooth", 32, [&](const uint8_t* d, uint64_t n) { return keeps(PackedDibResizeSmooth(d, n, 5, 3)); }},
      {"fit box", 32, [&](const uint8_t* d, uint64_t n) { return keeps(PackedDibFitBox(d, n, 3, 3)); }},
      {"shrink", 32,
       [&](const uint8_t* d, uint64_t n) {
         // A valid target of its own, so a refusal can come only from the source block under test.
         Dib target = Create(2, 1, 32);
         return PackedDibShrinkAverage(target, target.size, d, n) == 1;
       }},
      {"shrink into", 32,
       [&](const uint8_t* d, uint64_t n) {
         // Here the block under test is the destination and the source is sound. The cast is
         // needed because the destination is written; the bytes belong to the test's own vectors,
         // which are not const.
         Dib source = Create(9, 4, 32);
         return PackedDibShrinkAverage(const_cast<uint8_t*>(d), n, source, source.size) == 1;
       }},
      {"halve", 32,
       [&](const uint8_t* d, uint64_t n) {
         // PackedDibHalve takes the pointer and length by address and updates both, so it works on
         // a heap copy that PackedDibFree can release, not on the vector's memory. The copy has
         // exactly n bytes, which keeps the short case short.
         PackedDib block = static_cast<PackedDib>(PlatGlobalAlloc(n));
         std::memcpy(block, d, static_cast<size_t>(n));
         uint64_t size = n;
         const bool ok = PackedDibHalve(&block, &size) == 1;
         PackedDibFree(&block);
         return ok;
       }},
      {"run", 32,
       [&](const uint8_t* d, uint64_t n) {
         // Columns 0 to 3 inclusive are four pixels, the full width of the picture.
         uint32_t row[4];
         return PackedDibGetRun32(d, n, 0, 0, 3, row) == 1;
       }},
      {"pixel", 8,
       [&](const uint8_t* d, uint64_t n) {
         // Row 0 is stored last, so pixel (3, 0) is the final byte of the block: 1064 + 4 + 3 =
         // 1071. It is exactly the byte the shortened copy lacks.
         int v;
         return PackedDibGetPixel8(d, n, 3, 0, &v) == 1;
       }},
      {"paged image", 24,
       [&](const uint8_t* d, uint64_t n) {
         // The result is an image of the manager's and not a packed block, so it goes back through
         // vms.VmsFree.
         c_Vms* image = ops.ConvertToVms(d, n);
         const bool ok = image != nullptr;
         vms.VmsFree(&image);
         return ok;
       }},
  };
  for (const Case& c : cases) {
    uint64_t size = 0;
    PackedDib made = PackedDibMakeBlock(4, 2, c.bits, &size);
    ASSERT_NE(made, nullptr) << c.name;
    std::vector<uint8_t> whole(made, made + size);
    PackedDibFree(&made);
    // The full block must be accepted first; the refusal below then rests on the one missing byte
    // alone.
    EXPECT_TRUE(c.read(whole.data(), whole.size())) << c.name;
    // The header is unchanged and still describes the full picture, so a reader has to compare it
    // with the length it was given.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
    cut.shrink_to_fit();
    EXPECT_FALSE(c.read(cut.data(), cut.size())) << c.name;
  }
}

TEST(PackedDibTest, ResolutionConversions) {
  struct Case {
    // Reading rounds to the nearest: 2834 * 0.0254 is 71.98 and gives 72, and 39 gives 1 from
    // 0.99.
    int ppm, dpi;
  } reads[] = {{3780, 96}, {2835, 72}, {2834, 72}, {13779, 350}, {0, 0}, {39, 1}};
  for (const Case& c : reads) EXPECT_EQ(PpmToDpi(c.ppm), c.dpi) << c.ppm;
  struct Write {
    // Writing rounds down: 72 / 0.0254 is 2834.6 and gives 2834. Because reading rounds to the
    // nearest, 350 still survives the trip there and back as 13779.
    int dpi, ppm;
  } writes[] = {{72, 2834}, {350, 13779}, {96, 3779}, {0, 0}};
  for (const Write& c : writes) EXPECT_EQ(DpiToPpm(c.dpi), c.ppm) << c.dpi;
  EXPECT_EQ(PpmToDpi(DpiToPpm(350)), 350);
  EXPECT_GT(PpmToDpi(INT32_MAX), 0);  // no overflow on hostile headers
  Dib dib = Create(2, 2, 32);
  // Different values for the two axes show that they are not swapped or shared.
  PackedDibSetDpi(dib, dib.size, 72, 300);
  int x = 0, y = 0;
  PackedDibGetDpi(dib, dib.size, &x, &y);
  EXPECT_EQ(x, 72);
  EXPECT_EQ(y, 300);
}

TEST(PackedDibTest, RunsAndPixels) {
  std::vector<uint8_t> buffer(16, 0);
  // Without a block the read reports 0 but still fills the run with 255, so the caller's zeros do
  // not survive. The write below just reports 0.
  EXPECT_EQ(PackedDibGetRun32Sized(nullptr, 4, 2, 16, 0, 0, 3, buffer.data()), 0);
  EXPECT_EQ(buffer, std::vector<uint8_t>(16, 255));
  EXPECT_EQ(PackedDibPutRun32Sized(nullptr, 4, 2, 16, 0, 0, 3, buffer.data()), 0);

  Dib dib = Create(4, 2, 32);
  const uint32_t row[4] = {1, 2, 3, 4};
  EXPECT_EQ(PackedDibPutRun32(dib, dib.size, 1, 0, 3, row), 1);
  EXPECT_EQ(Row32(dib, 1), (std::vector<uint32_t>{1, 2, 3, 4}));
  uint32_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(PackedDibGetRun32(dib, dib.size, 1, 3, 1, out), 1);  // an empty run moves nothing
  EXPECT_EQ(out[0], 9u);
  // The output is indexed from the requested start and not from the picture's edge: columns -2, -1
  // and 0 map to out[0], out[1] and out[2], so column 0 with its value 1 arrives in out[2].
  EXPECT_EQ(PackedDibGetRun32(dib, dib.size, 1, -2, 0, out), 1);
  EXPECT_EQ(out[2], 1u);
  EXPECT_EQ(PackedDibGetRun8(dib, dib.size, 0, 0, 3, out), 0);  // a 32-bit block is not read as 8 bits
  int r, g, b;
  EXPECT_EQ(PackedDibPutRgb(dib, dib.size, 2, 0, 10, 20, 30), 1);
  EXPECT_EQ(PackedDibGetRgb(dib, dib.size, 2, 0, &r, &g, &b), 1);
  // Packs the three channels into one number, so a swapped or wrong channel fails a single
  // comparison.
  EXPECT_EQ(r * 65536 + g * 256 + b, 10 * 65536 + 20 * 256 + 30);
  // Columns run from 0 to 3, so 4 is the first one outside.
  EXPECT_EQ(PackedDibGetRgb(dib, dib.size, 4, 0, &r, &g, &b), 0);

  Dib grey = Create(3, 2, 8);
  EXPECT_EQ(PackedDibPutPixel8(grey, grey.size, 2, 1, 77), 1);
  int v = 0;
  EXPECT_EQ(PackedDibGetPixel8(grey, grey.size, 2, 1, &v), 1);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(grey.dib[1064 + 2], 77);  // row 1 of 2 is the first stored row
  // A short palette moves the rows: the fixed-offset forms do not read them.
  BmpInfoHeader h;
  std::memcpy(&h, grey.dib, sizeof(h));
  // Sixteen entries take 64 bytes, which would put the rows at 104 and not at 1064, so the reader
  // must return 0 instead of using its fixed offset.
  h.biClrUsed = 16;
  std::memcpy(grey.dib, &h, sizeof(h));
  EXPECT_EQ(PackedDibGetPixel8(grey, grey.size, 2, 1, &v), 0);
}

TEST(PackedDibTest, To32ThroughThePalette) {
  Dib four = Create(3, 1, 4);
  // The pixels follow the 40-byte header and 16 entries of 4 bytes. The high half of a byte is the
  // left pixel, so 0x1F is entries 1 and 15 and the 3 in 0x30 is the third pixel; its low half is
  // padding.
  four.dib[40 + 64] = 0x1F;
  four.dib[40 + 65] = 0x30;
  // Entries are stored blue, green, red, so offset 2 is the red. Entry 1 was grey 0x11 and now
  // reads 0x551111, which would expose swapped channels.
  four.dib[40 + 4 * 1 + 2] = 0x55;  // entry 1 gets a red of its own
  Dib wide = Made([&](uint64_t* n) { return PackedDibTo32(four, four.size, n); });
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(Row32(wide, 0), (std::vector<uint32_t>{0x551111u, 0xFFFFFFu, 0x333333u}));

  Dib deep = Filled32(5, 3, [](int x, int y) { return Noise(x, y) & 0xFFFFFF; });
  Dib copy = Made([&](uint64_t* n) { return PackedDibTo32(deep, deep.size, n); });
  ASSERT_NE(copy.dib, nullptr);
  // A 32-bit source must come through unchanged, header included.
  EXPECT_EQ(Bytes(copy), Bytes(deep));

  // An 8-bit block with a short palette: indexes beyond it come out black, never read past the block.
  std::vector<uint8_t> shortPalette(40 + 8 + 4, 0);
  // SetHeader writes a 4 by 2 picture, so the size is patched to 1 by 1 below to suit the single
  // 4-byte row. The block holds 40 header bytes, two entries of 4 bytes and that row.
  SetHeader(shortPalette.data(), 40, 8, 2);
  BmpInfoHeader h;
  std::memcpy(&h, shortPalette.data(), sizeof(h));
  h.biWidth = 1;
  h.biHeight = 1;
  std::memcpy(shortPalette.data(), &h, sizeof(h));
  shortPalette[40 + 4 + 1] = 200;  // entry 1: green
  shortPalette[48] = 200;          // the pixel's index
  Dib fromShort = Made([&](uint64_t* n) { return PackedDibTo32(shortPalette.data(), shortPalette.size(), n); });
  EXPECT_EQ(Row32(fromShort, 0)[0], 0u);
  // The same block with an index inside the two-entry palette now gives entry 1, showing that the
  // black result came from the index and not from the short palette itself.
  shortPalette[48] = 1;
  Dib fromShort1 = Made([&](uint64_t* n) { return PackedDibTo32(shortPalette.data(), shortPalette.size(), n); });
  EXPECT_EQ(Row32(fromShort1, 0)[0], 200u << 8);
}

TEST(PackedDibTest, ShrinkAverageRunsOfColumns) {
  // The columns hold 10, 20, 30 and 40. The expected 20 and 40 are not the pair means of 15 and
  // 35, so they pin down how the columns are cut into runs.
  Dib source = Filled32(4, 1, [](int x, int) { return 0x00010101u * static_cast<uint32_t>(10 * (x + 1)); });
  Dib target = Create(2, 1, 32);
  const std::vector<uint8_t> before = Bytes(source);
  ASSERT_EQ(PackedDibShrinkAverage(target, target.size, source, source.size), 1);
  EXPECT_EQ(Row32(target, 0), (std::vector<uint32_t>{0x141414u, 0x282828u}));  // 20, 40
  EXPECT_EQ(Bytes(source), before);
}

TEST(PackedDibTest, ShrinkAverageMatchesTheInPlaceVersion) {
  // Source width and height, then target width and height. Beside plain shrinking, the list has an
  // equal size, targets one larger in one direction, and single-pixel results.
  const int sizes[][4] = {{37, 23, 10, 7}, {16, 16, 16, 16}, {9, 30, 4, 31}, {50, 5, 51, 2}, {7, 7, 1, 1}, {1, 9, 1, 3}};
  for (const auto& s : sizes) {
    Dib source = Filled32(s[0], s[1], [](int x, int y) { return Noise(x, y, 7); });
    Dib fast = Create(s[2], s[3], 32), slow = Create(s[2], s[3], 32);
    const std::vector<uint8_t> before = Bytes(source);
    ASSERT_EQ(PackedDibShrinkAverage(fast, fast.size, source, source.size), 1);
    ASSERT_EQ(RefShrinkAverage(slow, source, source.size), 1);
    EXPECT_EQ(Bytes(fast), Bytes(slow)) << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3];
    // Checked after both calls, so neither the tested function nor the reference may alter the
    // source.
    EXPECT_EQ(Bytes(source), before);
  }
  Dib eight = Create(4, 1, 8);
  // Written straight into the single row at 1064, after the header and full palette. These are the
  // values of the 32-bit test above and the results must again be 20 and 40.
  for (int x = 0; x < 4; ++x) eight.dib[1064 + x] = static_cast<uint8_t>(10 * (x + 1));
  Dib small = Made([&](uint64_t* n) { return PackedDibResize8(eight, eight.size, 2, 1, n); });
  ASSERT_NE(small.dib, nullptr);
  EXPECT_EQ(small.dib[1064], 20);
  EXPECT_EQ(small.dib[1065], 40);
  Dib colour = Create(4, 1, 32);
  // The raw results are not wrapped in a Dib because null is expected and there is nothing to
  // free.
  EXPECT_EQ(PackedDibResize8(colour, colour.size, 2, 2), nullptr);  // 8-bit sources only
  EXPECT_EQ(PackedDibResize(eight, eight.size, 2, 2), nullptr);    // 32-bit sources only
}

TEST(PackedDibTest, BilinearHalvingAndBoxes) {
  Dib ramp = Filled32(3, 1, [](int x, int) { return 0x00010101u * static_cast<uint32_t>(x * 100); });
  Dib wide = Made([&](uint64_t* n) { return PackedDibResizeSmooth(ramp, ramp.size, 5, 2, n); });
  ASSERT_NE(wide.dib, nullptr);
  // The end columns of source and target coincide, so target column x reads source position x * 2
  // / 4. Column 1 falls halfway between 0 and 100 and gives 50, which is 0x32; the last column
  // gives 200 exactly.
  EXPECT_EQ(Row32(wide, 0), (std::vector<uint32_t>{0, 0x323232u, 0x646464u, 0x969696u, 0xC8C8C8u}));
  EXPECT_EQ(Row32(wide, 1), Row32(wide, 0));

  // Both sides are odd. Halving makes 2 by 1, so the fifth column and third row take no part. The
  // means of 5.5 and 25.5 are rounded down to 5 and 25.
  Dib half = Filled32(5, 3, [](int x, int y) { return 0x00010101u * static_cast<uint32_t>(x * 10 + y); });
  ASSERT_EQ(PackedDibHalve(&half.dib, &half.size), 1);
  int w, h, bits;
  PackedDibGetDims(half, half.size, &w, &h, &bits);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  // The length is updated along with the block: two 32-bit pixels after the header.
  EXPECT_EQ(half.size, 40u + 8u);
  EXPECT_EQ(Row32(half, 0), (std::vector<uint32_t>{0x050505u, 0x191919u}));  // (0+10+1+11)/4, (20+30+21+31)/4

  Dib wideSource = Filled32(40, 10, [](int, int) { return 0x808080u; });
  // The 40 by 10 picture is scaled by one half to fit the width, giving 20 by 5. The 15 spare rows
  // are split as 7 above and 8 below.
  Dib box = Made([&](uint64_t* n) { return PackedDibFitBox(wideSource, wideSource.size, 20, 20, n); });
  ASSERT_NE(box.dib, nullptr);
  PackedDibGetDims(box, box.size, &w, &h, &bits);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(Row32(box, 6)[10], 0u);         // black above the picture
  EXPECT_EQ(Row32(box, 7)[0], 0x808080u);   // the picture: 20 by 5 at rows 7..11
  EXPECT_EQ(Row32(box, 11)[19], 0x808080u);
  EXPECT_EQ(Row32(box, 12)[10], 0u);
}
