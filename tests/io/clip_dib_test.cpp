// The clipboard's bitmap blocks: what a block from any program must hold
// before it is read, the 24-bit rows of every depth, the BMP file a paste
// goes through, and the blocks a copy builds from a canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/packed_dib.h"
#include "core/vms/vms.h"
#include "io/clip/clip_dib.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dib_blocks.h"
#include "tests/rig/test_folder.h"

namespace {

// The blocks of these cases are the program's own and whole, so their
// calls take the length from the header.
constexpr uint64_t kWhole = UINT64_MAX;

// Writes little-endian, as the header stores its fields; at + 3 must still lie inside the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// pixel is asked for the raw stored value at x, y: a palette index up to 8 bits, a packed colour
// above. The default layout is 4 by 3 with its rows at byte 40.
std::vector<uint8_t> Block(BmpLayout layout, const BmpPixels& pixel, const std::vector<uint32_t>& masks = {},
                           const std::vector<uint32_t>& palette = {}) {
  return PackedBlock(layout, pixel, masks, palette);
}

// Blue, green, red of pixel x of stored row k.
Bgr Row24(const std::vector<uint8_t>& block, int k, int x) {
  ClipDibLayout l;
  // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
  EXPECT_EQ(ClipDibParse(block.data(), block.size(), &l), 1);
  std::vector<uint8_t> row(3 * static_cast<size_t>(l.width));
  ClipDibRow24(block.data(), l, k, row.data());
  return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

TEST(ClipDibParse, RefusesBlocksThatDoNotHoldWhatTheirHeaderSays) {
  const std::vector<uint8_t> good = Block({}, [](int, int) { return 0x102030u; });
  struct Case {
    const char* what;
    size_t at;       // header byte to change (or SIZE_MAX)
    uint32_t value;  // 32-bit value written there
    size_t keep;     // bytes of the block handed in
  } cases[] = {
      {"a header below 40 bytes", 0, 12, good.size()},
      {"a header larger than the block", 0, 4000, good.size()},
      {"no width", 4, 0, good.size()},
      {"a width beyond the largest picture", 4, 30001, good.size()},
      {"no height", 8, 0, good.size()},
      {"a height beyond the largest picture", 8, 30001, good.size()},
      {"the most negative height", 8, 0x80000000u, good.size()},
      {"a depth of 2 bits", 14, 2, good.size()},
      {"run-length rows", 16, 1, good.size()},
      {"rows cut short", SIZE_MAX, 0, good.size() - 1},
      {"only the header", SIZE_MAX, 0, 40},
      {"less than a header", SIZE_MAX, 0, 39},
      {"a colour table that reaches past the end", 32, 0x40000000u, good.size()},
  };
  // Each case spoils one field of a good block or hands in fewer bytes of it. The colour table
  // case needs care with overflow: 0x40000000 entries of 4 bytes are 2^32 bytes, which is 0 in
  // 32-bit arithmetic and would look like no table at all. The most negative height has no
  // positive counterpart in 32 bits.
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    // The depth is a 16-bit field, so just two bytes are changed; a 32-bit write at 14 would also
    // overwrite the compression at 16.
    if (c.at == 14) b[14] = static_cast<uint8_t>(c.value), b[15] = 0;
    else if (c.at != SIZE_MAX) Put32(b, c.at, c.value);
    ClipDibLayout l;
    EXPECT_EQ(ClipDibParse(b.data(), c.keep, &l), 0) << c.what;
  }
  ClipDibLayout l;
  // A null block is refused whatever length comes with it.
  EXPECT_EQ(ClipDibParse(nullptr, 100, &l), 0);
  ASSERT_EQ(ClipDibParse(good.data(), good.size(), &l), 1);
  EXPECT_EQ(l.width, 4);
  EXPECT_EQ(l.height, 3);
  EXPECT_EQ(l.bitsOffset, 40u);
}

TEST(ClipDibRows, EveryDepthGivesBlueGreenRed) {
  // 8 bits with a 16-entry table: the rows follow those 16 entries, and an
  // index past them is black rather than a byte of the rows.
  BmpLayout eight;
  eight.bits = 8;
  // Three colours are given but the header announces 16, so the rows must start after 16 * 4
  // bytes, at 104. Pixel 3 holds index 200, past the table.
  eight.clrUsed = 16;
  const std::vector<uint32_t> palette = {0x000000, 0x112233, 0x445566};
  auto b8 = Block(eight, [](int x, int) { return x == 3 ? 200u : static_cast<uint32_t>(x); }, {}, palette);
  ClipDibLayout l8;
  ASSERT_EQ(ClipDibParse(b8.data(), b8.size(), &l8), 1);
  EXPECT_EQ(l8.bitsOffset, 40u + 16 * 4);
  EXPECT_EQ(Row24(b8, 0, 1), (Bgr{0x33, 0x22, 0x11}));
  EXPECT_EQ(Row24(b8, 0, 2), (Bgr{0x66, 0x55, 0x44}));
  EXPECT_EQ(Row24(b8, 0, 3), (Bgr{0, 0, 0}));

  BmpLayout one;
  one.bits = 1;
  // Nine pixels need a second byte: pixel 0 is the highest bit of the first byte and pixel 8 the
  // highest bit of the next.
  one.width = 9;
  auto b1 = Block(one, [](int x, int) { return x == 0 || x == 8 ? 1u : 0u; }, {}, {0x000000, 0xFFFFFF});
  EXPECT_EQ(Row24(b1, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(Row24(b1, 0, 1), (Bgr{0, 0, 0}));
  EXPECT_EQ(Row24(b1, 0, 8), (Bgr{255, 255, 255}));

  BmpLayout four;
  four.bits = 4;
  // Palette values are written as 0xRRGGBB, so entry 1, 0x0000FF, is blue and comes out as 255, 0,
  // 0. Pixels 1 and 3 are both the low half of their byte.
  auto b4 = Block(four, [](int x, int) { return static_cast<uint32_t>(x); }, {}, {0, 0x0000FF, 0x00FF00, 0xFF0000});
  EXPECT_EQ(Row24(b4, 0, 1), (Bgr{255, 0, 0}));
  EXPECT_EQ(Row24(b4, 0, 3), (Bgr{0, 0, 255}));

  // 16 bits: 5-6-5 bit fields and the 5-5-5 rows without masks.
  BmpLayout sixteen;
  sixteen.bits = 16;
  sixteen.compression = 3;
  // A field with all its bits set must reach 255, whether it has the six bits of green or the five
  // of red.
  auto b565 = Block(sixteen, [](int x, int) { return x == 0 ? 0x07E0u : 0xF800u; }, {0xF800, 0x07E0, 0x001F});
  EXPECT_EQ(Row24(b565, 0, 0), (Bgr{0, 255, 0}));
  EXPECT_EQ(Row24(b565, 0, 1), (Bgr{0, 0, 255}));
  // The same depth without masks falls back to five bits a colour: 0x7FFF sets all fifteen and is
  // white.
  sixteen.compression = 0;
  auto b555 = Block(sixteen, [](int x, int) { return x == 0 ? 0x7FFFu : 0x001Fu; });
  EXPECT_EQ(Row24(b555, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(Row24(b555, 0, 1), (Bgr{255, 0, 0}));
  // A mask without bits gives 0; bits beyond 16 are not in the pixel.
  sixteen.compression = 3;
  // Red has an empty mask and green one wholly above bit 15, so both give 0; blue's mask keeps the
  // low byte of 0xFFFF and gives 255.
  auto odd = Block(sixteen, [](int, int) { return 0xFFFFu; }, {0, 0xFFFF0000u, 0x00FF});
  EXPECT_EQ(Row24(odd, 0, 0), (Bgr{255, 0, 0}));

  BmpLayout wide;
  wide.bits = 24;
  EXPECT_EQ(Row24(Block(wide, [](int, int) { return 0x123456u; }), 0, 2), (Bgr{0x56, 0x34, 0x12}));
  wide.bits = 32;
  // The fourth byte, 0xFF here, must not leak into the colours, with or without masks.
  EXPECT_EQ(Row24(Block(wide, [](int, int) { return 0xFF123456u; }), 0, 2), (Bgr{0x56, 0x34, 0x12}));
  wide.compression = 3;
  EXPECT_EQ(Row24(Block(wide, [](int, int) { return 0xFF123456u; }, {0xFF0000, 0xFF00, 0xFF}), 0, 1),
            (Bgr{0x56, 0x34, 0x12}));
}

TEST(ClipDibRows, LargerHeadersPlaceThePaletteAfterThemselves) {
  BmpLayout v5;
  // The table is found through the header's own size field: 124 bytes and two entries of 4 put the
  // rows at 132. A reader that assumed 40 bytes would take header bytes for colours.
  v5.headerSize = 124;
  v5.bits = 8;
  v5.clrUsed = 2;
  auto b = Block(v5, [](int x, int) { return static_cast<uint32_t>(x & 1); }, {}, {0x0000FF, 0xFF0000});
  ClipDibLayout l;
  ASSERT_EQ(ClipDibParse(b.data(), b.size(), &l), 1);
  EXPECT_EQ(l.bitsOffset, 124u + 8);
  EXPECT_EQ(Row24(b, 0, 0), (Bgr{255, 0, 0}));
  EXPECT_EQ(Row24(b, 0, 1), (Bgr{0, 0, 255}));
}

TEST(ClipDibFile, PasteFileIsA24BitBmpWithTheBottomRowFirst) {
  TestFolder folder;
  const std::string path = folder.File("clip.tmp");
  // A negative height means the rows are stored from the top down, so the second round checks that
  // the rows are turned over for the file.
  for (int height : {3, -3}) {
    BmpLayout l;
    l.width = 5;
    l.height = height;
    l.bits = 32;
    // The top picture row is red, the others blue, whatever the order.
    auto block = Block(l, [](int, int y) { return y == 0 ? 0xFF0000u : 0x0000FFu; });
    ASSERT_EQ(ClipDibToBmpFile(block.data(), block.size(), path.c_str()), 1) << height;
    const std::vector<uint8_t> file = ReadBytes(path);
    const uint32_t stride = 16;  // 5 pixels of 3 bytes, padded
    ASSERT_EQ(file.size(), 54u + 3 * stride);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[28], 24);
    // This is the lowest byte of the height; a height of -3 would leave 253 here.
    EXPECT_EQ(file[22], 3);  // the height is positive: bottom-up
    // The third stored row starts at 54 + 2 * 16 = 86, and 2 more bytes lead past blue and green
    // to the red of its first pixel.
    EXPECT_EQ(file[54 + 2 * stride + 2], 255) << "the last stored row is the top picture row, red";
    EXPECT_EQ(file[54 + 0], 255) << "the first stored row is blue";
    c_Vms* image = g_Dib.LoadBmp(path.c_str());
    ASSERT_NE(image, nullptr);
    int r = 0, g = 0, b = 0;
    // Reading the file back through the program's own loader shows that its last column, next to
    // the padding, and its top row are right too.
    g_Vms.VmsGetPixelRGB(image, 4, 0, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 0);
    g_Vms.VmsFree(&image);
  }
  BmpLayout tiny;
  // The smallest picture has one row of 3 bytes, padded to 4.
  tiny.width = tiny.height = 1;
  auto one = Block(tiny, [](int, int) { return 0x808080u; });
  ASSERT_EQ(ClipDibToBmpFile(one.data(), one.size(), path.c_str()), 1);
  c_Vms* image = g_Dib.LoadBmp(path.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 1);
  EXPECT_EQ(image->height, 1);
  g_Vms.VmsFree(&image);

  // A refused block leaves no file; so does a file that cannot be made.
  const std::string refused = folder.File("refused.tmp");
  // 20 bytes cannot hold a 40-byte header, so the block is refused.
  EXPECT_EQ(ClipDibToBmpFile(one.data(), 20, refused.c_str()), 0);
  EXPECT_TRUE(ReadBytes(refused).empty());
  EXPECT_EQ(ClipDibToBmpFile(one.data(), one.size(), folder.File("no/such/folder.tmp").c_str()), 0);
}

// The levels are 2 to the number of bits: 0x07E0 has six bits, so 64 levels, and its lowest is bit
// 5. An empty mask has 1 level.
TEST(ClipDibMasks, CountsBitsLevelsAndTheLowestBit) {
  struct Case {
    uint32_t mask;
    int count, levels, lowest;
  } cases[] = {{0, 0, 1, 0}, {0x001F, 5, 32, 0}, {0x07E0, 6, 64, 5}, {0xF800, 5, 32, 11}, {0xFF000000u, 8, 256, 24}};
  for (const Case& c : cases) {
    // Starting at -1, a value no case expects, shows an output that was never set.
    int levels = -1, lowest = -1;
    EXPECT_EQ(CountMaskBits(c.mask, &levels, &lowest), c.count) << std::hex << c.mask;
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(lowest, c.lowest);
  }
}

TEST(ClipDibPrivate, OnlyWholeGreyBlocksOfEightBitsAreTaken) {
  PackedDib grey = PackedDibCreate(6, 4, 8);
  ASSERT_NE(grey, nullptr);
  // The full length is taken from the block's own header, then one byte less must be refused.
  const uint64_t bytes = PackedDibTotalSize(grey, kWhole);
  EXPECT_EQ(ClipDibIsGrey8(grey, bytes), 1);
  EXPECT_EQ(ClipDibIsGrey8(grey, bytes - 1), 0);
  PackedDib colour = PackedDibCreate(6, 4, 32);
  // A 32-bit block is refused although it is whole.
  EXPECT_EQ(ClipDibIsGrey8(colour, PackedDibTotalSize(colour, kWhole)), 0);
  PackedDibFree(&grey);
  PackedDibFree(&colour);
}

class ClipCopyTest : public ::testing::Test {
 protected:
  ClipCopyTest() : canvas(120, 80) {}
  // This runs even when an ASSERT ends a case early, so a mask made by the case is still freed.
  void TearDown() override { g_Vms.VmsFree(&canvas->selMask); }
  DocCanvas canvas;
};

// Corners are inclusive, so the whole 120 by 80 canvas is 0, 0, 119, 79. Lines and polylines count
// as no box. A rectangle dragged up and to the left, 30, 20 to 10, 5, comes back sorted.
TEST_F(ClipCopyTest, RectangleIsTheBoxOrTheWholeCanvas) {
  struct Case {
    int kind;
    int box[4];
    int want[4];
  } cases[] = {
      {kSelKindNone, {5, 5, 9, 9}, {0, 0, 119, 79}},
      {kSelKindLine, {5, 5, 9, 9}, {0, 0, 119, 79}},
      {kSelKindPolyline, {5, 5, 9, 9}, {0, 0, 119, 79}},
      {kSelKindRect, {30, 20, 10, 5}, {10, 5, 30, 20}},
      {kSelKindEllipse, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    canvas.CommitBox(c.kind, c.box[0], c.box[1], c.box[2], c.box[3]);
    int r[4];
    ClipCopyRect(canvas.get(), &r[0], &r[1], &r[2], &r[3]);
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>(c.want, c.want + 4)) << c.kind;
  }
}

TEST_F(ClipCopyTest, ColourCopyCarriesResolutionAlphaAndSelection) {
  canvas->resolution = 72;
  // The layer's colour is given as blue, green, red, so the red read back below is 30; 200 is its
  // alpha.
  const int layer = canvas.AddLayer(10, 10, 50, 30, {10, 20, 30}, 200);
  canvas->curPlane = layer * kPlanesPerLayer;
  // The mask is 255 all over except for one pixel of 0, so that the copied area can be checked on
  // both sides of that edge.
  canvas->selMask = g_Vms.VmsCreate(canvas->width, canvas->height, 8, 255, 1);
  g_Vms.VmsSetPixel(canvas->selMask, 12, 11, 0);

  PackedDib image = ClipBuildImage(canvas.get(), 0, 0, 99, 49);
  ASSERT_NE(image, nullptr);
  int w, h, bits;
  PackedDibGetDims(image, kWhole, &w, &h, &bits);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(bits, 32);
  int32_t ppm[2];
  // Bytes 24 to 31 of the header are the horizontal and vertical pixels per metre; 72 dpi is 72 /
  // 0.0254 = 2834.6, cut to 2834.
  std::memcpy(ppm, image + 24, sizeof(ppm));
  EXPECT_EQ(ppm[0], 2834);
  EXPECT_EQ(ppm[1], 2834);
  int r, g, b;
  PackedDibGetRgb(image, kWhole, 12, 11, &r, &g, &b);
  EXPECT_EQ(r, 30);
  PackedDibGetRgb(image, kWhole, 5, 5, &r, &g, &b);
  EXPECT_EQ(r, 0) << "outside the layer nothing is read";

  PackedDib transp = ClipBuildTransp(canvas.get(), 0, 0, 99, 49);
  PackedDib area = ClipBuildSelArea(canvas.get(), 0, 0, 99, 49);
  ASSERT_NE(transp, nullptr);
  ASSERT_NE(area, nullptr);
  int v = -1;
  PackedDibGetPixel8(transp, kWhole, 12, 11, &v);
  EXPECT_EQ(v, 200);
  // Pixel 5, 5 lies outside the layer, which starts at 10, 10, so its alpha is 0.
  PackedDibGetPixel8(transp, kWhole, 5, 5, &v);
  EXPECT_EQ(v, 0);
  PackedDibGetPixel8(area, kWhole, 12, 11, &v);
  EXPECT_EQ(v, 0);
  PackedDibGetPixel8(area, kWhole, 13, 11, &v);
  EXPECT_EQ(v, 255);
  for (PackedDib* d : {&image, &transp, &area}) PackedDibFree(d);

  // The right edge, 4, lies left of the left edge, 5, so there is nothing to copy and no block is
  // made.
  EXPECT_EQ(ClipBuildImage(canvas.get(), 5, 5, 4, 9), nullptr) << "an empty rectangle";
  EXPECT_EQ(ClipImageBlockBytes(100, 50), 100u * 50 * 4 + 552);
  // Rows of a plane are padded to 4 bytes, so a width of 101 counts as 104; rows of 4-byte pixels
  // above need no padding.
  EXPECT_EQ(ClipPlaneBlockBytes(101, 50), 104u * 50 + 1064);
}

TEST_F(ClipCopyTest, WithoutMaskTheAreaIsAllSelectedAndPlanesReadZerosWhereAbsent) {
  // The canvas has no selection mask here, and the area is filled with 0, the value that marks a
  // selected pixel.
  PackedDib area = ClipBuildSelArea(canvas.get(), 0, 0, 119, 79);
  // Plane 4 does not exist on this canvas and reads as 0, while the alpha plane does and reads as
  // 255.
  PackedDib mask = ClipBuildPlane(canvas.get(), 0, 0, 119, 79, 4);
  PackedDib alpha = ClipBuildPlane(canvas.get(), 0, 0, 119, 79, kPlaneAlpha);
  ASSERT_NE(area, nullptr);
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(alpha, nullptr);
  int v = -1;
  // The last column of the first and the last row is checked, where a wrong stride or row count
  // would show.
  for (int y : {0, 79}) {
    PackedDibGetPixel8(area, kWhole, 119, y, &v);
    EXPECT_EQ(v, 0);
    PackedDibGetPixel8(mask, kWhole, 119, y, &v);
    EXPECT_EQ(v, 0);
    PackedDibGetPixel8(alpha, kWhole, 119, y, &v);
    EXPECT_EQ(v, 255);
  }
  for (PackedDib* d : {&area, &mask, &alpha}) PackedDibFree(d);
}

}  // namespace
