// The paged-image interface: creation, clipping, pixels, copies, drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/core/vms_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// Make remembers each pointer, also the null of a refused image. The destructor's body frees them
// while the manager, a member, still exists.
class ImageTest : public ::testing::Test {
 protected:
  ImageTest() : vms(16) {}
  ~ImageTest() override {
    for (c_Vms*& image : images) mgr().VmsFree(&image);
  }
  c_VmsMgr& mgr() { return vms.mgr; }
  c_Vms* Make(int w, int h, int bits, int fill = 0) {
    images.push_back(mgr().VmsCreate(w, h, bits, fill, 1));
    return images.back();
  }
  SmallVms vms;
  std::vector<c_Vms*> images;
};
}  // namespace

TEST_F(ImageTest, CreateNormalisesSizesAndDepth) {
  // Sizes below 1 are raised to 1.
  c_Vms* tiny = Make(0, -5, 8);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->width, 1);
  EXPECT_EQ(tiny->height, 1);
  // 24 bits become 32, so a row takes 7 * 4 = 28 bytes and three rows take 84.
  c_Vms* rgb = Make(7, 3, 24);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->bits, 32);
  EXPECT_EQ(rgb->bytesPerPixel, 4);
  EXPECT_EQ(rgb->stride, 28);
  EXPECT_EQ(rgb->totalBytes, 84u);
  EXPECT_EQ(rgb->kind, kVmsTiled);
  c_Vms* grey = Make(5, 2, 8);
  // Five bytes are rounded up to the next multiple of 4.
  EXPECT_EQ(grey->stride, 8);
  // Palette entries take four bytes; in a grey image entry i holds the value i, with 0 in the
  // fourth byte.
  EXPECT_EQ(grey->palette[4 * 200], 200);
  EXPECT_EQ(grey->palette[4 * 200 + 3], 0);
  EXPECT_EQ(Make(3, 3, 16), nullptr);
}

TEST_F(ImageTest, PalettesOfNewImages) {
  c_Vms* one = Make(9, 2, 1);
  c_Vms* four = Make(9, 2, 4);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(one->kind, kVmsFlat);
  // Nine 1-bit pixels need two bytes, padded to 4.
  EXPECT_EQ(one->stride, 4);
  // The two entries hold 0 and 1, not 0 and 255; the rest of the palette stays zero.
  const uint8_t oneWant[8] = {0, 0, 0, 0, 1, 1, 1, 0};
  EXPECT_EQ(std::memcmp(one->palette, oneWant, 8), 0);
  EXPECT_EQ(one->palette[8], 0);
  EXPECT_EQ(four->palette[4 * 15], 15);
  EXPECT_EQ(four->palette[4 * 16], 0);
}

TEST_F(ImageTest, NewImagesReadBackTheirFill) {
  for (int fill : {0, 200}) {
    c_Vms* image = Make(300, 260, 32, fill);
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(mgr().VmsGetPixelRGB(image, 299, 259, &r, &g, &b));
    EXPECT_EQ(r, fill);
    EXPECT_EQ(g, fill);
    EXPECT_EQ(b, fill);
  }
  // The last column of tiles is one pixel wide. ReadAll packs rows at 1001 bytes, without the
  // padding of the stride, so every byte compared is a pixel.
  c_Vms* grey = Make(1001, 300, 8, 7);
  std::vector<uint8_t> pixels = ReadAll(mgr(), grey);
  for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 7) << i;
}

TEST_F(ImageTest, RowClipping) {
  c_Vms* image = Make(10, 4, 8);
  std::vector<uint8_t> row(10);
  // Pixel x holds x + 1, so a value read back tells its column.
  for (int x = 0; x < 10; ++x) row[x] = static_cast<uint8_t>(x + 1);
  ASSERT_TRUE(mgr().VmsWriteRow(image, 1, 0, 9, row.data()));
  struct Case {
    int y, x0, x1, result;
    std::vector<int> want;  // buffer contents afterwards; -1 = untouched (0xEE)
  };
  // Clipping keeps the buffer aligned with the range asked for: from -3, pixel 0 lands in entry 3
  // and the entries before it are untouched. A range wholly outside fails, whereas the empty range
  // 5..4 succeeds and moves nothing.
  const std::vector<Case> cases = {
      {4, 0, 9, 0, {-1, -1, -1}},
      {-1, 0, 9, 0, {-1}},
      {1, -3, 2, 1, {-1, -1, -1, 1, 2, 3, -1}},
      {1, 7, 20, 1, {8, 9, 10, -1}},
      {1, 10, 12, 0, {-1}},
      {1, -5, -1, 0, {-1}},
      {1, 5, 4, 1, {-1}},
  };
  for (const Case& c : cases) {
    // The slack leaves room for the longest request, 7..20, which spans 14 entries, even if it
    // were not clipped.
    std::vector<uint8_t> buffer(c.want.size() + 20, 0xEE);
    EXPECT_EQ(mgr().VmsReadRow(image, c.y, c.x0, c.x1, buffer.data()), c.result) << c.y << " " << c.x0 << ".." << c.x1;
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(buffer[i], c.want[i] < 0 ? 0xEE : c.want[i]) << c.y << " " << c.x0 << ".." << c.x1 << " entry " << i;
  }
}

TEST_F(ImageTest, NegativeStartSkipsWholePixelsOf32BitRows) {
  c_Vms* image = Make(4, 1, 32);
  const uint32_t in[6] = {1, 2, 3, 4, 5, 6};
  // Skipping two pixels must advance the source by 8 bytes, not 2.
  ASSERT_TRUE(mgr().VmsWriteRow(image, 0, -2, 3, in));  // entries 2..5 land on pixels 0..3
  uint32_t out[4] = {};
  ASSERT_TRUE(mgr().VmsReadRow(image, 0, 0, 3, out));
  EXPECT_EQ(out[0], 3u);
  EXPECT_EQ(out[3], 6u);
}

TEST_F(ImageTest, PixelCalls) {
  c_Vms* rgb = Make(300, 300, 32);
  c_Vms* grey = Make(300, 300, 8);
  EXPECT_TRUE(mgr().VmsSetPixelRGB(rgb, 299, 299, 10, 20, 30));
  int r = 0, g = 0, b = 0;
  EXPECT_TRUE(mgr().VmsGetPixelRGB(rgb, 299, 299, &r, &g, &b));
  // Packs the channels into one number, 100000 + 2000 + 30, so swapped channels would show.
  EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
  int v = 0;
  EXPECT_TRUE(mgr().VmsGetPixel(rgb, 299, 299, &v));
  EXPECT_EQ(v, 30) << "the blue byte of a 32-bit image";
  EXPECT_TRUE(mgr().VmsSetPixel(grey, 0, 299, 77));
  EXPECT_TRUE(mgr().VmsGetPixel(grey, 0, 299, &v));
  EXPECT_EQ(v, 77);
  // Outside the image nothing moves and the output stays.
  v = -9;
  EXPECT_FALSE(mgr().VmsGetPixel(grey, 300, 0, &v));
  EXPECT_FALSE(mgr().VmsGetPixel(grey, 0, -1, &v));
  EXPECT_EQ(v, -9);
  EXPECT_FALSE(mgr().VmsSetPixelRGB(rgb, -1, 0, 1, 1, 1));
  // Pixel calls do not address the packed rows of flat images.
  EXPECT_FALSE(mgr().VmsGetPixel(Make(8, 8, 1), 0, 0, &v));
}

TEST_F(ImageTest, QuadsClampAtTheLastColumnAndRow) {
  // One column and one row more than full tiles of 250, so the quad at (999, 249) takes its pixels
  // from four tiles.
  c_Vms* grey = Make(1001, 251, 8);
  mgr().VmsSetPixel(grey, 999, 249, 1);
  mgr().VmsSetPixel(grey, 1000, 249, 2);
  mgr().VmsSetPixel(grey, 999, 250, 3);
  mgr().VmsSetPixel(grey, 1000, 250, 4);
  int q[4] = {};
  ASSERT_TRUE(mgr().VmsGetQuad(grey, 999, 249, q));  // across a tile corner
  // The order is the pixel, its right neighbour, then the same two one row below.
  EXPECT_EQ(q[0] * 1000 + q[1] * 100 + q[2] * 10 + q[3], 1234);
  ASSERT_TRUE(mgr().VmsGetQuad(grey, 1000, 250, q));
  // Both neighbours fall outside, so the last pixel is used four times.
  EXPECT_EQ(q[0] * 1000 + q[1] * 100 + q[2] * 10 + q[3], 4444);
  c_Vms* rgb = Make(2, 2, 32);
  mgr().VmsSetPixelRGB(rgb, 1, 0, 9, 8, 7);
  int r[4], g[4], b[4];
  ASSERT_TRUE(mgr().VmsGetQuadRGB(rgb, 1, 0, r, g, b));
  // Column 2 does not exist, so entry 1 repeats entry 0: red 9 twice, green 8, blue 7.
  EXPECT_EQ(r[0] + r[1] + g[0] + b[1], 9 + 9 + 8 + 7);
  EXPECT_EQ(r[2], 0);
  // Only the neighbours are clamped; a start outside the image is refused.
  EXPECT_FALSE(mgr().VmsGetQuad(grey, 1001, 0, q));
}

TEST_F(ImageTest, FreeNullsThePointerAndIgnoresNull) {
  c_Vms* image = mgr().VmsCreate(10, 10, 32, 0, 1);
  mgr().VmsFree(&image);
  EXPECT_EQ(image, nullptr);
  mgr().VmsFree(&image);
  mgr().VmsFree(nullptr);
}

TEST_F(ImageTest, CopyIntoAnotherShapeUpdatesTheRecord) {
  c_Vms* src = Make(300, 20, 8, 5);
  // Departs from the default grey ramp, so the check below shows that the palette is copied as
  // well.
  src->palette[4 * 3] = 99;
  mgr().VmsSetPixel(src, 299, 19, 123);
  c_Vms* dst = Make(10, 10, 32);
  ASSERT_TRUE(mgr().VmsCopy(dst, src));
  EXPECT_EQ(dst->width, 300);
  EXPECT_EQ(dst->height, 20);
  EXPECT_EQ(dst->bits, 8);
  EXPECT_EQ(dst->bytesPerPixel, 1);
  EXPECT_EQ(dst->stride, 300);
  EXPECT_EQ(dst->totalBytes, 6000u);
  EXPECT_EQ(dst->palette[4 * 3], 99);
  EXPECT_EQ(ReadAll(mgr(), dst), ReadAll(mgr(), src));
}

TEST_F(ImageTest, CopyFailsWhenTheDestinationCannotBeRebuilt) {
  VmsConfig config = SmallVmsConfig(8);
  uint64_t freeBytes = uint64_t(1) << 30;
  // The probe reads the local variable on each call, so changing it later makes the disk look
  // full. It is declared before the manager and so outlives it.
  config.swap.freeSpaceProbe = [&freeBytes] { return freeBytes; };
  c_VmsMgr m(config);
  c_Vms* src = m.VmsCreate(30, 30, 32, 1, 1);
  c_Vms* dst = m.VmsCreate(10, 10, 32, 2, 1);
  freeBytes = 0;
  EXPECT_EQ(m.VmsGetDiskStatus(), 2);
  EXPECT_EQ(m.VmsCreate(10, 10, 8, 0, 1), nullptr);
  c_Vms* bitmap = m.VmsCreate(10, 10, 1, 0, 1);
  EXPECT_NE(bitmap, nullptr) << "flat images need no swap space";
  // The destination must grow to 30 by 30, which needs a new store that cannot be made now.
  EXPECT_FALSE(m.VmsCopy(dst, src));
  EXPECT_EQ(dst->width, 10) << "the record stays as it was";
  for (c_Vms* img : {src, dst, bitmap}) m.VmsFree(&img);
}

TEST_F(ImageTest, PicturesBeyondTheStoreAreRefused) {
  EXPECT_EQ(Make(30000, 30001, 32), nullptr);
  // A row of 0x40000000 pixels takes 2^32 bytes, which would wrap to 0 in 32-bit arithmetic.
  EXPECT_EQ(Make(0x40000000, 2, 32), nullptr);
  c_Vms* largest = Make(30000, 30000, 32);
  ASSERT_NE(largest, nullptr);
  // 30000 * 30000 * 4 exceeds a signed 32-bit integer but still fits an unsigned one. One more row
  // is refused above.
  EXPECT_EQ(largest->totalBytes, 3600000000u);
}

TEST_F(ImageTest, FlatImagesMoveBytesOfWholeRows) {
  c_Vms* bits = Make(20, 3, 1, 0xFF);
  std::vector<uint8_t> row(4, 0);
  ASSERT_TRUE(mgr().VmsReadRow(bits, 2, 0, 19, row.data()));
  EXPECT_EQ(row[0], 0xFF);
  EXPECT_EQ(row[2], 0xFF);
  // Twenty pixels cover two and a half bytes, yet the third byte travels whole.
  const uint8_t pattern[3] = {0xA5, 0x5A, 0xF0};
  ASSERT_TRUE(mgr().VmsWriteRow(bits, 1, 0, 19, pattern));
  uint8_t raw[4] = {};
  // Row 1 starts at byte 4, the stride.
  ASSERT_TRUE(mgr().VmsReadBytes(bits, 4, 3, raw));
  EXPECT_EQ(std::memcmp(raw, pattern, 3), 0);
  // The block has 3 * 4 = 12 bytes and this range would end at 13.
  EXPECT_FALSE(mgr().VmsReadBytes(bits, 10, 3, raw)) << "past the block";
  EXPECT_TRUE(mgr().VmsWriteBytes(Make(4, 4, 8), 0, 4, raw)) << "nothing for tiled images";
}

TEST_F(ImageTest, ResizeInPlace) {
  c_Vms* image = Make(300, 300, 8, 4);
  ASSERT_TRUE(mgr().VmsResize(image, 1200, 10));
  EXPECT_EQ(image->width, 1200);
  EXPECT_EQ(image->stride, 1200);
  EXPECT_EQ(image->totalBytes, 12000u);
  int v = 0;
  // This column lay outside the old 300, and still reads as the fill.
  EXPECT_TRUE(mgr().VmsGetPixel(image, 1199, 9, &v));
  EXPECT_EQ(v, 4);
}

TEST_F(ImageTest, SwapDriveIsTheRootOfTheTemporaryFolder) {
  char root[kPlatMaxPath] = {};
  mgr().VmsGetSwapDrive(root);
#ifdef _WIN32
  EXPECT_EQ(std::strlen(root), 3u);
  EXPECT_EQ(root[1], ':');
  EXPECT_EQ(root[2], '\\');
#else
  EXPECT_GT(std::strlen(root), 0u);
#endif
}

#ifdef _WIN32
namespace {
// A 24-bit DIB section to draw into, read back pixel by pixel.
class Canvas {
 public:
  Canvas(int w, int h) : m_w(w), m_h(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top down, so At can index them as y * width +
    // x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    // Marks pixels that no drawing has touched.
    std::memset(m_bits, 0x77, static_cast<size_t>(w) * h * 4);
  }
  ~Canvas() {
    // A bitmap must not be deleted while it is selected into a device context.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  uint32_t At(int x, int y) const {
    // GDI may batch its calls, so they must be finished before the memory is read directly.
    GdiFlush();
    // The top byte carries no colour and is masked off.
    return m_bits[y * m_w + x] & 0xFFFFFF;
  }

 private:
  int m_w, m_h;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  uint32_t* m_bits = nullptr;
};
}  // namespace

TEST_F(ImageTest, DrawPutsTheImageOneToOne) {
  c_Vms* rgb = Make(3, 2, 32);
  mgr().VmsSetPixelRGB(rgb, 0, 0, 255, 0, 0);
  mgr().VmsSetPixelRGB(rgb, 2, 1, 0, 0, 255);
  Canvas canvas(8, 8);
  ASSERT_TRUE(mgr().VmsDraw(canvas.dc(), rgb, 2, 3));
  EXPECT_EQ(canvas.At(2, 3), 0xFF0000u);
  // Image pixel (2, 1) drawn at offset (2, 3).
  EXPECT_EQ(canvas.At(4, 4), 0x0000FFu);
  EXPECT_EQ(canvas.At(3, 3), 0x000000u);
  // One column past the image's three keeps the canvas marker.
  EXPECT_EQ(canvas.At(5, 3), 0x777777u);
  c_Vms* grey = Make(2, 1, 8, 100);
  ASSERT_TRUE(mgr().VmsDraw(canvas.dc(), grey, 0, 7));
  // The grey value 100 is 0x64 in all three channels.
  EXPECT_EQ(canvas.At(1, 7), 0x646464u);
  EXPECT_FALSE(mgr().VmsDraw(canvas.dc(), nullptr, 0, 0));
}

TEST_F(ImageTest, DrawStretchSamplesRowsEvenly) {
  c_Vms* grey = Make(1, 3, 8);
  for (int y = 0; y < 3; ++y) mgr().VmsSetPixel(grey, 0, y, 10 * (y + 1));
  Canvas canvas(4, 8);
  ASSERT_TRUE(mgr().VmsDrawStretch(canvas.dc(), grey, 0, 0, 2, 5, SRCCOPY));
  // Rows 0, 0, 1, 1, 2 for five lines (i * 2 / 4).
  const int want[5] = {10, 10, 20, 20, 30};
  // Multiplying by 0x010101 repeats the grey value in each channel: 10 gives 0x0A0A0A. Column 1
  // also shows the single source column stretched to two.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.At(1, i), 0x010101u * want[i]) << i;
  EXPECT_EQ(canvas.At(2, 0), 0x777777u);
  Canvas one(2, 2);
  // With one line the divisor in i * 2 / (lines - 1) would be 0, so this height is a case of its
  // own.
  ASSERT_TRUE(mgr().VmsDrawStretch(one.dc(), grey, 0, 1, 1, 1, SRCCOPY));
  EXPECT_EQ(one.At(0, 1), 0x0A0A0Au) << "a single line shows row 0";
}
#endif
