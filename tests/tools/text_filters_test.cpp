// The filters of text rendering on small bitmap records, and the bounds of
// a turned text box.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/dib/dib_rec.h"
#include "tools/text/text_filters.h"

namespace {

// An 8-bit record of w by h filled with fill, one pixel at (x, y) set to v.
DibRec* Dot8(int w, int h, int fill, int x, int y, int v) {
  DibRec* rec = g_DibRec.Create(w, h, 8);
  for (int r = 0; r < h; ++r) std::fill(DibRecRow(rec, r), DibRecRow(rec, r) + w, static_cast<uint8_t>(fill));
  DibRecRow(rec, y)[x] = static_cast<uint8_t>(v);
  return rec;
}

int At(const DibRec* rec, int x, int y, int channel = 0) {
  return DibRecRow(rec, y)[x * (rec->bitsPerPixel / 8) + channel];
}

TEST(TextFilters, ThreeByThreeFiltersOfEightBitRecords) {
  struct Case {
    int (*filter)(DibRec*);
    int fill, dot;
    int centre, neighbour, far;
  } cases[] = {
      {TextMean3x3, 0, 255, 28, 28, 0},     {TextMean3x3, 255, 0, 226, 226, 255},
      {TextMin3x3, 255, 0, 0, 0, 255},      {TextMax3x3, 255, 0, 255, 255, 255},
      {TextMax3x3, 0, 255, 255, 255, 0},    {TextMin3x3, 0, 255, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DibRec* rec = Dot8(7, 5, c.fill, 3, 2, c.dot);
    ASSERT_EQ(c.filter(rec), 1);
    EXPECT_EQ(At(rec, 3, 2), c.centre);
    EXPECT_EQ(At(rec, 4, 3), c.neighbour);
    EXPECT_EQ(At(rec, 6, 4), c.far);
    g_DibRec.Free(&rec);
  }
  // A pixel on the edge repeats itself outside: a one-pixel record stays.
  DibRec* one = Dot8(1, 1, 0, 0, 0, 77);
  for (auto filter : {TextMean3x3, TextMin3x3, TextMax3x3}) {
    ASSERT_EQ(filter(one), 1);
    EXPECT_EQ(At(one, 0, 0), 77);
  }
  g_DibRec.Free(&one);
  DibRec* colour = g_DibRec.Create(4, 4, 24);
  EXPECT_EQ(TextMean3x3(colour), 0);  // 8-bit only
  EXPECT_EQ(TextMean3x3(nullptr), 0);
  g_DibRec.Free(&colour);
}

TEST(TextFilters, ThreeByThreeFiltersOfColourRecords) {
  DibRec* rec = g_DibRec.Create(6, 5, 24);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = DibRecRow(rec, y) + x * 4;
      p[0] = 200, p[1] = 100, p[2] = 255, p[3] = 9;
    }
  uint8_t* dot = DibRecRow(rec, 2) + 2 * 4;
  dot[0] = 250, dot[1] = 0, dot[2] = 0;
  DibRec* copy = g_DibRec.Clone(rec);
  DibRec* grey = g_DibRec.Clone(rec);

  ASSERT_EQ(TextMax3x3Rgb(rec), 1);
  EXPECT_EQ(At(rec, 3, 3, 0), 250);  // blue rises near the dot
  EXPECT_EQ(At(rec, 3, 3, 1), 100);
  EXPECT_EQ(At(rec, 5, 4, 0), 200);
  EXPECT_EQ(At(rec, 3, 3, 3), 9);    // the spare byte is kept

  ASSERT_EQ(TextMinRedGrey3x3(grey), 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(At(grey, 1, 1, c), 0) << c;  // the red dot, as grey
    EXPECT_EQ(At(grey, 5, 4, c), 255) << c;
  }

  ASSERT_EQ(TextSmoothInner3x3(copy), 1);
  EXPECT_EQ(At(copy, 2, 2, 2), 255 * 8 / 9);
  EXPECT_EQ(At(copy, 2, 2, 1), 100 * 8 / 9);
  EXPECT_EQ(At(copy, 0, 2, 2), 255);  // the edge is left as it was
  EXPECT_EQ(At(copy, 1, 0, 1), 100);
  for (DibRec** r : {&rec, &copy, &grey}) g_DibRec.Free(r);
}

TEST(TextFilters, BoxMeanMosaicAndScatter) {
  DibRec* rec = Dot8(5, 5, 0, 0, 0, 90);
  ASSERT_EQ(TextBoxMean(rec, 1), 1);
  EXPECT_EQ(At(rec, 0, 0), 90 / 4);  // the window inside the record only
  EXPECT_EQ(At(rec, 1, 1), 90 / 9);
  EXPECT_EQ(At(rec, 3, 3), 0);
  g_DibRec.Free(&rec);

  DibRec* cells = Dot8(5, 3, 10, 4, 2, 70);
  DibRec* mosaic = TextMosaic(cells, 2);
  ASSERT_NE(mosaic, nullptr);
  EXPECT_EQ(mosaic->bitsPerPixel, 32);
  EXPECT_EQ(At(mosaic, 0, 0, 1), 10);
  EXPECT_EQ(At(mosaic, 4, 2, 0), 70);  // the last cell is cut by both edges
  EXPECT_EQ(At(mosaic, 3, 2, 2), 10);
  g_DibRec.Free(&mosaic);
  EXPECT_EQ(TextMosaic(cells, 0), nullptr);

  // Swapping keeps every value, only moving it.
  std::vector<int> before, after;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) DibRecRow(cells, y)[x] = static_cast<uint8_t>(y * 5 + x);
  for (int i = 0; i < 15; ++i) before.push_back(i);
  ASSERT_EQ(TextScatter(cells), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) after.push_back(At(cells, x, y));
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  g_DibRec.Free(&cells);
}

TEST(TextRotBounds, BoundsTheTurnedCorners) {
  const int box[4][2] = {{0, 0}, {99, 0}, {99, 19}, {0, 19}};
  struct Case {
    double degrees;
    int minX, minY, maxX, maxY;
  } cases[] = {
      {0, 0, 0, 99, 19}, {90, -19, 0, 0, 99}, {180, -99, -19, 0, 0}, {-90, 0, -99, 19, 0}, {45, -13, 0, 70, 83},
  };
  for (const Case& c : cases) {
    const TextBounds b = TextRotBounds(box, c.degrees);
    EXPECT_EQ(b.minX, c.minX) << c.degrees;
    EXPECT_EQ(b.minY, c.minY) << c.degrees;
    EXPECT_EQ(b.maxX, c.maxX) << c.degrees;
    EXPECT_EQ(b.maxY, c.maxY) << c.degrees;
  }
}

}  // namespace
