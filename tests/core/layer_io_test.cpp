// Layer pixel access: canvas coordinates, clipping to the layer, 8-bit planes
// seen as colour rows, the protect and effective-alpha rows.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "tests/core/doc_fixture.h"

namespace {

// No value these tests expect from a read equals 0xAB, so an entry still holding it was not
// written.
constexpr uint8_t kUntouched = 0xAB;

// A base layer and layer 1 at (10, 5), 6 by 3 pixels, whose colour pixel x
// is (x, 2x, 3x) and whose alpha is 200; layer 1 is current.
class LayerIoTest : public ::testing::Test {
 protected:
  // The layer covers canvas columns 10 to 15 and rows 5 to 7, so canvas (x, y) is layer pixel (x -
  // 10, y - 5). Most expected numbers below follow from this.
  LayerIoTest() : doc(32, 16) {
    layer = doc.AddLayer(10, 5, 6, 3, {0, 0, 0}, 200);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) doc.SetColor(layer, x, y, {x, 2 * x, 3 * x});
    // PlaneReadRow, PlaneWriteRow and the RGB pixel calls take no plane argument; they work on the
    // plane set here.
    doc->curPlane = PlaneIndexOf(layer, 0);
  }
  // Both x0 and x1 are included, hence the + 1. The marker fill lets a test tell entries that were
  // skipped from those set to 0.
  std::vector<uint8_t> Read8(int y, int x0, int x1, int plane) {
    std::vector<uint8_t> row(x1 - x0 + 1, kUntouched);
    g_LayerIo.LayerReadPlaneRow(doc.get(), y, x0, x1, row.data(), plane);
    return row;
  }
  std::vector<uint8_t> Protect(int y, int x0, int x1) {
    std::vector<uint8_t> row(x1 - x0 + 1, kUntouched);
    g_LayerIo.LayerGetProtectRow(doc.get(), y, x0, x1, row.data(), PlaneIndexOf(layer, 0));
    return row;
  }
  std::vector<uint8_t> Alpha(int y, int x0, int x1) {
    std::vector<uint8_t> row(x1 - x0 + 1, kUntouched);
    g_LayerIo.LayerGetAlphaRow(doc.get(), y, x0, x1, row.data(), PlaneIndexOf(layer, 0));
    return row;
  }

  DocCanvas doc;
  int layer = 0;
};

}  // namespace

TEST_F(LayerIoTest, RowsOutsideTheLayerAreNeitherReadNorWritten) {
  std::vector<uint32_t> row(6, 0xABABABABu);
  // Rows 4 and 8 are the first ones above and below the layer, and column 16 is the first one to
  // its right.
  EXPECT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 4, 10, 15, row.data()), 0);
  EXPECT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 8, 10, 15, row.data()), 0);
  EXPECT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 6, 16, 30, row.data()), 0);
  for (uint32_t p : row) EXPECT_EQ(p, 0xABABABABu);
  EXPECT_EQ(g_LayerIo.PlaneWriteRow(doc.get(), 8, 10, 15, row.data()), 0);
  // The refused row held 0xAB bytes, so a write moved to the nearest layer row would show up here.
  EXPECT_EQ(doc.GetColor(layer, 0, 2), (Bgr{0, 0, 0}));
}

TEST_F(LayerIoTest, SpansAreClippedToTheLayerAndIndexedFromTheirFirstPixel) {
  // For the span 5 to 14, entry 0 stands for canvas x 5, so layer column 0 lands in entry 5 and 14
  // - 10 + 1 = 5 pixels follow. The span from 12 starts inside the layer at column 2 and has 4
  // pixels left up to canvas x 15.
  struct Case {
    int x0, x1;
    int firstEntry, firstColumn, count;
  } cases[] = {{5, 14, 5, 0, 5}, {12, 40, 0, 2, 4}, {-100000, 11, 100010, 0, 2}, {13, 13, 0, 3, 1}};
  for (const Case& c : cases) {
    std::vector<uint8_t> row(4 * static_cast<size_t>(c.x1 - c.x0 + 1), kUntouched);
    EXPECT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 6, c.x0, c.x1, row.data()), 1);
    for (int e = 0; e < c.x1 - c.x0 + 1; ++e) {
      const int column = e - c.firstEntry + c.firstColumn;
      const bool inside = e >= c.firstEntry && e < c.firstEntry + c.count;
      // Each entry has 4 bytes in the order blue, green, red, so byte 0 is the column and byte 2
      // three times the column.
      const uint8_t* p = &row[4 * e];
      if (inside) {
        ASSERT_EQ(p[0], column) << c.x0 << ".." << c.x1 << " entry " << e;
        ASSERT_EQ(p[2], 3 * column);
      } else {
        ASSERT_EQ(p[0], kUntouched) << c.x0 << ".." << c.x1 << " entry " << e;
      }
    }
  }
}

TEST_F(LayerIoTest, EightBitPlanesReadAsGreyPixelsAndTakeTheLargestChannel) {
  doc.FillValue(layer, 1, 200);
  doc->curPlane = PlaneIndexOf(layer, 1);
  uint8_t row[8];
  std::memset(row, 0, sizeof(row));
  ASSERT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 5, 10, 11, row), 1);
  // The grey value fills all four bytes of an entry, the fourth included.
  for (uint8_t byte : row) EXPECT_EQ(byte, 200);
  const uint8_t pixel[4] = {10, 200, 30, 0};
  g_LayerIo.PlaneWriteRow(doc.get(), 6, 12, 12, pixel);
  EXPECT_EQ(doc.GetValue(layer, 1, 2, 1), 200);
  int r = -1, g = -1, b = -1;
  // Red 5, green 60 and blue 40 are stored as the single value 60, which then comes back in all
  // three channels.
  g_LayerIo.PlaneSetPixel(doc.get(), 11, 7, 5, 60, 40);
  g_LayerIo.PlaneGetPixel(doc.get(), 11, 7, &r, &g, &b);
  EXPECT_EQ(r, 60);
  EXPECT_EQ(g, 60);
  EXPECT_EQ(b, 60);
}

TEST(LayerIo, LongEightBitSpansMoveWhole) {
  DocCanvas doc(2, 2);
  const int width = 10000;
  const int layer = doc.AddLayer(0, 0, 1, 1, {0, 0, 0}, 0);
  // The pointer is overwritten on the next line, so the old image must be freed first. The colour
  // plane stays 1 pixel wide, yet whole spans are expected, so the width that counts is that of
  // the plane being read.
  g_Vms.VmsFree(&doc.Plane(layer, 1).image);
  doc.Plane(layer, 1).image = g_Vms.VmsCreate(width, 1, 8, 0, 1);
  std::vector<uint8_t> values(width);
  // x * 7 alone repeats every 256 pixels; adding x / 256 makes neighbouring blocks differ, so a
  // block copied to the wrong place is noticed.
  for (int x = 0; x < width; ++x) values[x] = static_cast<uint8_t>(x * 7 + x / 256);
  g_Vms.VmsWriteRow(doc.Plane(layer, 1).image, 0, 0, width - 1, values.data());
  doc->curPlane = PlaneIndexOf(layer, 1);
  std::vector<uint8_t> row(4 * static_cast<size_t>(width));
  ASSERT_EQ(g_LayerIo.PlaneReadRow(doc.get(), 0, 0, width - 1, row.data()), 1);
  for (int x = 0; x < width; ++x) ASSERT_EQ(row[4 * x + 3], values[x]) << x;
  // Only the green byte changes and the others keep the old value, so the write must store the
  // larger of the two: 7 becomes 248, while 200 stays 200.
  for (int x = 0; x < width; ++x) row[4 * x + 1] = static_cast<uint8_t>(255 - values[x]);
  ASSERT_EQ(g_LayerIo.PlaneWriteRow(doc.get(), 0, 0, width - 1, row.data()), 1);
  std::vector<uint8_t> back(width);
  g_Vms.VmsReadRow(doc.Plane(layer, 1).image, 0, 0, width - 1, back.data());
  for (int x = 0; x < width; ++x) ASSERT_EQ(back[x], std::max<uint8_t>(values[x], 255 - values[x])) << x;
}

TEST_F(LayerIoTest, PixelsAreClampedOrRefusedOutsideTheLayer) {
  int r = -1, g = -1, b = -1;
  // Canvas (100, -100) becomes layer pixel (5, 0), whose blue is 5 and red 3 * 5 = 15.
  g_LayerIo.PlaneGetPixel(doc.get(), 100, -100, &r, &g, &b);  // clamped to the top-right pixel
  EXPECT_EQ(b, 5);
  EXPECT_EQ(r, 15);
  doc.SetValue(layer, 1, 5, 1, 77);
  int value = -1;
  EXPECT_EQ(g_LayerIo.LayerGetPlanePixel(doc.get(), 16, 6, 1, &value), 0);  // just right of the layer
  EXPECT_EQ(g_LayerIo.LayerGetPlanePixelClamped(doc.get(), 16, 6, 1, &value), 1);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(g_LayerIo.LayerGetPlanePixel(doc.get(), 15, 6, 1, &value), 1);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(g_LayerIo.LayerGetPlanePixel(doc.get(), 15, 6, 4, &value), 0);  // no plane 4
  // The write clamps as well: canvas (-50, 0) is left of and above the layer and lands on its
  // pixel (0, 0).
  g_LayerIo.LayerSetPlanePixel(doc.get(), -50, 0, 1, 12);
  EXPECT_EQ(doc.GetValue(layer, 1, 0, 0), 12);
}

TEST_F(LayerIoTest, AMissingPlaneReadsAsZeroBytes) {
  // A plane the layer does not have gives zeros, whereas the next check shows that entries outside
  // the layer are left alone.
  EXPECT_EQ(Read8(6, 10, 13, 3), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(Read8(6, 9, 11, 1), (std::vector<uint8_t>{kUntouched, 200, 200}));
  const uint8_t row[2] = {1, 2};
  EXPECT_EQ(g_LayerIo.LayerWritePlaneRow(doc.get(), 6, 10, 11, row, 5), 0);
  EXPECT_EQ(g_LayerIo.LayerWritePlaneRow(doc.get(), 6, 10, 11, row, 1), 1);
  EXPECT_EQ(doc.GetValue(layer, 1, 1, 1), 2);
}

TEST_F(LayerIoTest, WithoutMasksNothingIsProtectedAndTheAlphaIsThePlane) {
  // Column 9 is outside the layer, and the protect row sets it to 0. The alpha row differs: its
  // entries for columns 16 and 17 are not written.
  EXPECT_EQ(Protect(6, 9, 12), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(Alpha(6, 14, 17), (std::vector<uint8_t>{200, 200, kUntouched, kUntouched}));
}

// A protectSet mask contributes its value and a protectClear mask the inverse. The clear mask
// starts at 0xFF and adds nothing; once a pixel is 0x30 it gives 0xCF, which already contains the
// 0x0F of the other mask.
TEST_F(LayerIoTest, MasksProtectWhereSetOrClearUnlessDisabled) {
  const int set = doc.AddMask(layer, 0x0F);
  const int clear = doc.AddMask(layer, 0xFF);
  doc.Plane(layer, set).protectSet = 1;
  doc.Plane(layer, clear).protectClear = 1;
  EXPECT_EQ(Protect(6, 15, 16), (std::vector<uint8_t>{0x0F, 0}));
  doc.SetValue(layer, clear, 0, 1, 0x30);
  EXPECT_EQ(Protect(6, 10, 11), (std::vector<uint8_t>{0xCF, 0x0F}));
  int value = -1;
  g_LayerIo.LayerGetProtectPixel(doc.get(), 10, 6, PlaneIndexOf(layer, 0), &value);
  EXPECT_EQ(value, 0xCF);
  g_LayerIo.LayerGetProtectPixel(doc.get(), 9, 6, PlaneIndexOf(layer, 0), &value);
  EXPECT_EQ(value, 0);
  // With the set mask disabled only the inverted one counts, so the second pixel falls from 0x0F
  // to 0.
  doc.Plane(layer, set).maskDisabled = 1;
  EXPECT_EQ(Protect(6, 10, 11), (std::vector<uint8_t>{0xCF, 0}));
  // The alpha row is not touched by protecting masks.
  EXPECT_EQ(Alpha(6, 10, 10), std::vector<uint8_t>{200});
}

// Without a flag the mask leaves the alpha at 200. Each flag multiplies by the mask once through
// MulTable, and the second product starts from the rounded first one.
TEST_F(LayerIoTest, MasksMultiplyTheAlphaOnceForEachFlag) {
  const int mask = doc.AddMask(layer, 128);
  EXPECT_EQ(Alpha(6, 10, 10), std::vector<uint8_t>{200});
  doc.Plane(layer, mask).mulAlpha = 1;
  const uint8_t once = MulTable[200][128];
  EXPECT_EQ(Alpha(6, 10, 10), std::vector<uint8_t>{once});
  doc.Plane(layer, mask).mulAlpha2 = 1;
  EXPECT_EQ(Alpha(6, 10, 10), std::vector<uint8_t>{MulTable[once][128]});
  // Either flag alone gives the same single product.
  doc.Plane(layer, mask).mulAlpha = 0;
  EXPECT_EQ(Alpha(6, 9, 10), (std::vector<uint8_t>{kUntouched, once}));
  doc.Plane(layer, mask).maskDisabled = 1;
  EXPECT_EQ(Alpha(6, 10, 10), std::vector<uint8_t>{200});
}

// Two threads derive rows of the same layer at once; rows of their own kind
// never show the other's values.
TEST_F(LayerIoTest, ThreadsDeriveRowsWithScratchOfTheirOwn) {
  const int protect = doc.AddMask(layer, 0x11);
  const int multiply = doc.AddMask(layer, 64);
  doc.Plane(layer, protect).protectSet = 1;
  doc.Plane(layer, multiply).mulAlpha = 1;
  const uint8_t alpha = MulTable[200][64];
  // Each flag is written by one thread only, and protectOk is read here after the join, so no lock
  // is needed.
  bool protectOk = true, alphaOk = true;
  std::thread other([&] {
    for (int k = 0; k < 3000 && protectOk; ++k) {
      uint8_t row[6];
      g_LayerIo.LayerGetProtectRow(doc.get(), 5 + k % 3, 10, 15, row, PlaneIndexOf(layer, 0));
      for (uint8_t v : row) protectOk = protectOk && v == 0x11;
    }
  });
  // Failures are gathered in a bool because a fatal assertion would return before the join, and
  // destroying a running thread object ends the program. The row 5 + k % 3 cycles through the
  // layer's three rows.
  for (int k = 0; k < 3000 && alphaOk; ++k) {
    uint8_t row[6];
    g_LayerIo.LayerGetAlphaRow(doc.get(), 5 + k % 3, 10, 15, row, PlaneIndexOf(layer, 0));
    for (uint8_t v : row) alphaOk = alphaOk && v == alpha;
  }
  other.join();
  EXPECT_TRUE(protectOk);
  EXPECT_TRUE(alphaOk);
}
