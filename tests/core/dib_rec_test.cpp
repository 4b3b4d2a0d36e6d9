// Bitmap records: creation, layout, clipping, raw rows, bits, nearest
// resizing, conversion to 32 bits, fitted placement and the 24-bit set.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/dib/bmp_format.h"
#include "core/dib/dib_fit.h"
#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"

namespace {
// Frees a record at the end of a test.
struct Rec {
  // May be null, since some tests wrap the result of a refused Create. Check rec before using the
  // arrow operator.
  DibRec* rec;
  // Takes over the record. A copied Rec would hold the same pointer and release it a second time,
  // so pass it on as a DibRec*.
  explicit Rec(DibRec* r) : rec(r) {}
  ~Rec() { DibRecRelease(&rec); }
  DibRec* operator->() const { return rec; }
  operator DibRec*() const { return rec; }
};

// Copies the header out of the byte block, so the bytes are not read through a pointer of another
// type.
BmpInfoHeader HeaderOf(const DibRec* rec) {
  BmpInfoHeader h;
  std::memcpy(&h, rec->block, sizeof(h));
  return h;
}
}  // namespace

// Rows are padded to four bytes and a palette takes four bytes per colour. Width 10 at 1 bit needs
// 2 bytes, so the stride is 4 and the palette 2 * 4 = 8. A request for 24 bits yields a 32-bit
// record, hence stride 3 * 4 = 12. Zero or negative sizes, 16 bits and a row of 2^32 bytes are
// refused.
TEST(DibRecTest, CreateGivesTheLayout) {
  struct Case {
    int w, h, bits;
    bool made;
    int bitsOut, stride, paletteBytes;
  } cases[] = {
      {0, 10, 32, false, 0, 0, 0}, {10, -1, 8, false, 0, 0, 0}, {3, 2, 24, true, 32, 12, 0},
      {10, 2, 1, true, 1, 4, 8},   {3, 2, 4, true, 4, 4, 64},    {5, 2, 8, true, 8, 8, 1024},
      {7, 1, 32, true, 32, 28, 0}, {4, 4, 16, false, 0, 0, 0},   {1 << 30, 4, 32, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Rec rec(g_DibRec.Create(c.w, c.h, c.bits));
    ASSERT_EQ(rec.rec != nullptr, c.made) << c.w << "x" << c.h << "x" << c.bits;
    // A refused case has no record, and the checks below would go through a null pointer.
    if (!c.made) continue;
    EXPECT_EQ(rec->bitsPerPixel, c.bitsOut);
    EXPECT_EQ(rec->stride, c.stride);
    EXPECT_EQ(rec->paletteBytes, c.paletteBytes);
    EXPECT_EQ(rec->bitsOffset, 40 + c.paletteBytes);
    const BmpInfoHeader h = HeaderOf(rec);
    // Unary plus hands the macro a promoted copy, so no reference to a header member is bound.
    EXPECT_EQ(+h.biSize, 40u);
    EXPECT_EQ(+h.biWidth, c.w);
    EXPECT_EQ(+h.biHeight, c.h);
    EXPECT_EQ(+h.biPlanes, 1);
    EXPECT_EQ(+h.biBitCount, c.bitsOut);
  }
}

TEST(DibRecTest, PalettesOfNewRecords) {
  Rec one(g_DibRec.Create(2, 2, 1)), four(g_DibRec.Create(2, 2, 4)), eight(g_DibRec.Create(2, 2, 8));
  const uint8_t* p1 = one->block + 40;
  EXPECT_EQ(std::vector<uint8_t>(p1, p1 + 8), std::vector<uint8_t>(8, 0));
  const uint8_t* p4 = four->block + 40;
  // The 16 entries form a grey ramp in steps of 17, ending at 15 * 17 = 255.
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(p4[4 * k], k * 17);
    EXPECT_EQ(p4[4 * k + 2], k * 17);
    EXPECT_EQ(p4[4 * k + 3], 0);
  }
  // Green byte of entry 200: with 256 entries the grey level equals the index.
  EXPECT_EQ(eight->block[40 + 4 * 200 + 1], 200);
}

// Both ends of a run are inclusive, and buffer slot k stands for column x0 + k even where that
// column is cut off. For -3..1, slots 0 to 2 keep their 7s while columns 0 and 1 land in slots 3
// and 4. A run wholly outside the picture returns 0, but the reversed one inside it returns 1.
TEST(DibRecTest, RunClipping) {
  Rec rec(g_DibRec.Create(4, 2, 32));
  const uint32_t row[4] = {10, 11, 12, 13};
  ASSERT_TRUE(g_DibRec.PutRun32(rec, 0, 0, 3, row));
  struct Case {
    int y, x0, x1, result;
    std::vector<uint32_t> want;  // buffer after the call, from a buffer of 7s
  } cases[] = {
      {0, -3, 1, 1, {7, 7, 7, 10, 11, 7}},
      {0, 2, 99, 1, {12, 13, 7, 7, 7, 7}},
      {0, 4, 9, 0, {7, 7, 7, 7, 7, 7}},
      {2, 0, 0, 0, {7, 7, 7, 7, 7, 7}},
      {-1, 0, 0, 0, {7, 7, 7, 7, 7, 7}},
      {0, -5, -1, 0, {7, 7, 7, 7, 7, 7}},
      {0, 3, 1, 1, {7, 7, 7, 7, 7, 7}},  // an empty run moves nothing
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> buffer(6, 7);
    EXPECT_EQ(g_DibRec.GetRun32(rec, c.y, c.x0, c.x1, buffer.data()), c.result) << c.y << " " << c.x0 << ".." << c.x1;
    EXPECT_EQ(buffer, c.want) << c.y << " " << c.x0 << ".." << c.x1;
  }
  // Row 0 is the top row: the last stored row of the block.
  uint32_t stored;
  // The header is 40 bytes and a 32-bit record has no palette, so the second stored row starts one
  // stride after that.
  std::memcpy(&stored, rec->block + 40 + rec->stride, 4);
  EXPECT_EQ(stored, 10u);
}

// Accessors made for one depth return 0 for a record of another depth instead of converting it.
TEST(DibRecTest, AccessRefusesOtherDepths) {
  Rec eight(g_DibRec.Create(4, 2, 8)), wide(g_DibRec.Create(4, 2, 32));
  uint32_t buffer[4] = {};
  int r, g, b, v;
  EXPECT_EQ(g_DibRec.GetRun32(eight, 0, 0, 3, buffer), 0);
  EXPECT_EQ(g_DibRec.GetRun8(wide, 0, 0, 3, buffer), 0);
  EXPECT_EQ(g_DibRec.GetRgb(eight, 0, 0, &r, &g, &b), 0);
  EXPECT_EQ(g_DibRec.GetPixel8(wide, 0, 0, &v), 0);
  EXPECT_EQ(g_DibRec.SetBit(eight, 0, 0, 1), 0);
  EXPECT_EQ(g_DibRec.GetRun32(nullptr, 0, 0, 3, buffer), 0);
}

TEST(DibRecTest, PixelsAndBits) {
  Rec eight(g_DibRec.Create(3, 3, 8));
  // The low 8 bits are kept: 0x1FF is stored as 0xFF.
  EXPECT_TRUE(g_DibRec.PutPixel8(eight, 2, 1, 0x1FF));
  int v = 0;
  EXPECT_TRUE(g_DibRec.GetPixel8(eight, 2, 1, &v));
  EXPECT_EQ(v, 0xFF);
  EXPECT_FALSE(g_DibRec.PutPixel8(eight, 3, 0, 1));
  EXPECT_FALSE(g_DibRec.GetPixel8(eight, 0, -1, &v));

  Rec one(g_DibRec.Create(10, 2, 1));
  EXPECT_TRUE(g_DibRec.SetBit(one, 9, 0, 1));
  // A nonzero value such as 5 counts as 1 and sets a single bit.
  EXPECT_TRUE(g_DibRec.SetBit(one, 0, 0, 5));
  int flag = -1;
  EXPECT_TRUE(g_DibRec.GetBit(one, 9, 0, &flag));
  EXPECT_EQ(flag, 1);
  // Pixel bytes begin at 40 + 8 = 48. The leftmost pixel is the highest bit, so pixel 0 gives
  // 0x80, and pixel 9, second in the next byte, gives 0x40.
  EXPECT_EQ(one->block[48 + 4] /* top row is stored second */, 0x80);
  EXPECT_EQ(one->block[48 + 5], 0x40);
  EXPECT_TRUE(g_DibRec.SetBit(one, 9, 0, 0));
  EXPECT_EQ(one->block[48 + 5], 0x00);
  EXPECT_FALSE(g_DibRec.SetBit(one, 10, 0, 1));
}

TEST(DibRecTest, RawRowsCoverThePixelsOfTheRun) {
  struct Case {
    int bits, x0, x1;
    size_t bytes;
    size_t first;
  } cases[] = {
      {1, 9, 17, 2, 1}, {4, 3, 6, 3, 1}, {8, 2, 4, 3, 2}, {24, 1, 2, 6, 3}, {32, 0, 1, 8, 0},
  };
  for (const Case& c : cases) {
    // g_DibRec.Create would turn 24 bits into 32, so that record comes from the 24-bit set.
    Rec rec(c.bits == 24 ? g_DibRec24.Create(20, 1, 24) : g_DibRec.Create(20, 1, c.bits));
    ASSERT_NE(rec.rec, nullptr);
    // Byte k holds k + 1, so a copied value tells where it came from. The longest stride, 80,
    // still fits in a byte.
    for (int k = 0; k < rec->stride; ++k) rec->block[rec->bitsOffset + k] = static_cast<uint8_t>(k + 1);
    std::vector<uint8_t> buffer(64, 0xEE);
    ASSERT_TRUE(g_DibRec.GetRowRaw(rec, 0, c.x0, c.x1, buffer.data())) << c.bits;
    for (size_t k = 0; k < c.bytes; ++k) EXPECT_EQ(buffer[k], c.first + k + 1) << c.bits << " byte " << k;
    EXPECT_EQ(buffer[c.bytes], 0xEE) << c.bits;
    // A raw row refuses a run that starts outside the picture, where GetRun32 would clip it.
    EXPECT_FALSE(g_DibRec.GetRowRaw(rec, 0, -1, 3, buffer.data()));
  }
}

TEST(DibRecTest, FreeAndClone) {
  DibRec* rec = nullptr;
  EXPECT_EQ(g_DibRec.Free(&rec), 0);
  rec = g_DibRec.Create(5, 3, 8);
  g_DibRec.PutPixel8(rec, 4, 2, 99);
  rec->block[40 + 4 * 7] = 123;  // a palette entry
  Rec copy(g_DibRec.Clone(rec));
  ASSERT_NE(copy.rec, nullptr);
  int v = 0;
  EXPECT_TRUE(g_DibRec.GetPixel8(copy, 4, 2, &v));
  EXPECT_EQ(v, 99);
  EXPECT_EQ(copy->block[40 + 4 * 7], 123);
  // Free clears the caller's pointer, which is why the second call finds null and returns 0.
  EXPECT_EQ(g_DibRec.Free(&rec), 1);
  EXPECT_EQ(rec, nullptr);
  EXPECT_EQ(g_DibRec.Free(&rec), 0);

  // A 24-bit record (as read from a file) is cloned as a 24-bit record.
  Rec deep(g_DibRec24.Create(3, 2, 24));
  const uint8_t bgr[3] = {1, 2, 3};
  // Runs take the row first, whereas GetRgb below takes x before y: both address column 2 of row
  // 1.
  g_DibRec24.PutRun24(deep, 1, 2, 2, bgr);
  Rec twin(g_DibRec.Clone(deep));
  ASSERT_NE(twin.rec, nullptr);
  EXPECT_EQ(twin->bitsPerPixel, 24);
  int r, g, b;
  EXPECT_TRUE(g_DibRec24.GetRgb(twin, 2, 1, &r, &g, &b));
  EXPECT_EQ(r * 65536 + g * 256 + b, 0x030201);
}

// Column x reads source column x * 3 / 7, rounded down: 0 to 2 give 0, 3 and 4 give 1 (9 / 7 and
// 12 / 7), 5 and 6 give 2. Rows work the same way, so row 2 reads 2 * 2 / 3 = 1.
TEST(DibRecTest, NearestResizePicksColumnsAndRows) {
  Rec source(g_DibRec.Create(3, 2, 32)), target(g_DibRec.Create(7, 3, 32));
  const uint32_t top[3] = {1, 2, 3}, bottom[3] = {4, 5, 6};
  g_DibRec.PutRun32(source, 0, 0, 2, top);
  g_DibRec.PutRun32(source, 1, 0, 2, bottom);
  ASSERT_TRUE(g_DibRec.ResizeNearest(source, target));
  std::vector<uint32_t> rows[3];
  for (int y = 0; y < 3; ++y) {
    rows[y].resize(7);
    g_DibRec.GetRun32(target, y, 0, 6, rows[y].data());
  }
  EXPECT_EQ(rows[0], (std::vector<uint32_t>{1, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(rows[1], rows[0]);  // row 1 * 2 / 3 = 0
  EXPECT_EQ(rows[2], (std::vector<uint32_t>{4, 4, 4, 5, 5, 6, 6}));
}

TEST(DibRecTest, ConvertTo32ThroughThePalette) {
  Rec one(g_DibRec.Create(10, 2, 1));
  one->block[40 + 4] = 0x30;  // entry 1: blue 0x30, green 0x20, red 0x10
  one->block[40 + 5] = 0x20;
  one->block[40 + 6] = 0x10;
  for (int x = 0; x < 10; x += 3) g_DibRec.SetBit(one, x, 1, 1);
  Rec wide(g_DibRec.ConvertTo32(one));
  ASSERT_NE(wide.rec, nullptr);
  std::vector<uint32_t> row(10);
  g_DibRec.GetRun32(wide, 1, 0, 9, row.data());
  for (int x = 0; x < 10; ++x) EXPECT_EQ(row[x], x % 3 == 0 ? 0x102030u : 0u) << x;

  Rec four(g_DibRec.Create(3, 1, 4));
  // The left pixel sits in the high four bits. The default grey ramp then turns 5 into 5 * 17 =
  // 0x55.
  four->block[four->bitsOffset] = 0x5A;  // pixels 5 and 10 (grey 85 and 170)
  four->block[four->bitsOffset + 1] = 0xF0;
  Rec wide4(g_DibRec.ConvertTo32(four));
  uint32_t px[3];
  g_DibRec.GetRun32(wide4, 0, 0, 2, px);
  EXPECT_EQ(px[0], 0x555555u);
  EXPECT_EQ(px[1], 0xAAAAAAu);
  EXPECT_EQ(px[2], 0xFFFFFFu);

  Rec deep(g_DibRec24.Create(2, 1, 24));
  const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  g_DibRec24.PutRun24(deep, 0, 0, 1, bgr);
  Rec wide24(g_DibRec.ConvertTo32(deep));
  g_DibRec.GetRun32(wide24, 0, 0, 1, px);
  EXPECT_EQ(px[0], 0x030201u);
  EXPECT_EQ(px[1], 0x060504u);
}

// The interior leaves out a border of one pixel, so 0..102 gives 100 pixels starting at 1. An
// image of 200x100 is halved to 100x50 and centred at 1 + (100 - 50) / 2 = 26. With keep set, a
// smaller image stays at its size; without it, 50x20 grows to 100x40. The 1000x1 case shows that a
// height never falls below 1 here.
TEST(DibRecTest, FittedPlacement) {
  struct Case {
    int w, h, x0, y0, x1, y1;
    bool keep;
    DibPlacement want;
  } cases[] = {
      {200, 100, 0, 0, 102, 102, true, {1, 26, 100, 50, true}},
      {50, 20, 0, 0, 102, 102, true, {26, 41, 50, 20, false}},
      {50, 20, 0, 0, 102, 102, false, {1, 31, 100, 40, true}},
      {1000, 1, 0, 0, 102, 102, true, {1, 50, 100, 1, true}},
  };
  for (const Case& c : cases) {
    DibPlacement at;
    ASSERT_TRUE(DibFitInterior(c.w, c.h, c.x0, c.y0, c.x1, c.y1, c.keep, &at));
    EXPECT_EQ(at.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(at.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(at.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(at.height, c.want.height) << c.w << "x" << c.h;
    EXPECT_EQ(at.scaled, c.want.scaled) << c.w << "x" << c.h;
  }
  DibPlacement at;
  EXPECT_FALSE(DibFitInterior(10, 10, 0, 0, 2, 2, true, &at));  // no interior

  struct RectCase {
    int w, h;
    bool keepWhenFits, keepAspect;
    DibPlacement want;
  } rects[] = {
      {50, 20, true, true, {25, 40, 50, 20, false}},
      {50, 20, false, false, {0, 0, 100, 100, true}},
      {200, 100, true, true, {0, 25, 100, 50, true}},
      {200, 100, false, false, {0, 0, 100, 100, true}},
  };
  for (const RectCase& c : rects) {
    // Here the corners are inclusive and there is no border, so 0..99 is 100 pixels wide. Without
    // keepAspect the image fills the whole rectangle.
    DibFitRect(c.w, c.h, 0, 0, 99, 99, c.keepWhenFits, c.keepAspect, &at);
    EXPECT_EQ(at.x, c.want.x);
    EXPECT_EQ(at.y, c.want.y);
    EXPECT_EQ(at.width, c.want.width);
    EXPECT_EQ(at.height, c.want.height);
  }
}

TEST(DibRec24Test, RunsAndLayout) {
  EXPECT_EQ(g_DibRec24.Create(0, 3, 24), nullptr);
  EXPECT_EQ(g_DibRec24.Create(3, 3, 32), nullptr);
  Rec rec(g_DibRec24.Create(5, 2, 24));
  ASSERT_NE(rec.rec, nullptr);
  EXPECT_EQ(rec->stride, 16);
  EXPECT_EQ(rec->bitsOffset, 40);
  const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(g_DibRec24.PutRun24(rec, 1, -1, 0, in));  // skips the first 3 bytes
  uint8_t out[9] = {0};
  EXPECT_TRUE(g_DibRec24.GetRun24(rec, 1, 0, 2, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{4, 5, 6, 0, 0, 0}));
  Rec wider(g_DibRec24.Create(10, 4, 24));
  EXPECT_TRUE(g_DibRec24.ResizeNearest(rec, wider));
  int r, g, b;
  // Column 1 * 5 / 10 = 0 and row 3 * 2 / 4 = 1 lead back to the pixel written as 4, 5, 6, whose
  // first byte is blue.
  EXPECT_TRUE(g_DibRec24.GetRgb(wider, 1, 3, &r, &g, &b));
  EXPECT_EQ(b, 4);
}

TEST(DibRecTest, NearestRotationsTurnLetters) {
  // rows a b c / d e f, turned clockwise: d a / e b / f c
  Rec rec(g_DibRec.Create(3, 2, 8));
  const uint8_t top[3] = {'a', 'b', 'c'}, bottom[3] = {'d', 'e', 'f'};
  g_DibRec.PutRun8(rec, 0, 0, 2, top);
  g_DibRec.PutRun8(rec, 1, 0, 2, bottom);
  // Width and height swap. Target (x, y) takes source column y of row 1 - x, so the top left
  // letter is d.
  Rec turned(g_DibRec.RotateNearest8(rec, 90));
  ASSERT_NE(turned.rec, nullptr);
  ASSERT_EQ(turned->width, 2);
  ASSERT_EQ(turned->height, 3);
  std::string text;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) {
      int v;
      g_DibRec.GetPixel8(turned, x, y, &v);
      text += static_cast<char>(v);
    }
  EXPECT_EQ(text, "daebfc");
}
