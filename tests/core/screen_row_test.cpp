// The screen-row blitter on the virtual display, whose depth the run chooses.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "tests/core/screen_fixture.h"

namespace {

class ScreenRowTest : public ::testing::Test {
 protected:
  ScreenRowTest() : surface(64, 4) {
    ScrRowInit(nullptr);
    g_EnvData.dither16 = 0;
    HDC screen = GetDC(nullptr);
    g_AppState.screenBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
  }
  ~ScreenRowTest() override {
    ScrRowExit();
    g_EnvData.dither16 = 0;
    g_AppState.screenBits = 0;
  }
  bool Deep() const { return g_ScrRow.depth == 24 || g_ScrRow.depth == 32; }
  // Pixel x of surface row y in the blitter's layout, as blue, green, red.
  void Stored(int x, int y, int* blue, int* green, int* red) const {
    const uint8_t* row = surface.Row(y);
    if (Deep()) {
      const uint8_t* p = row + x * (g_ScrRow.depth / 8);
      *blue = p[g_ScrRow.blueOffset], *green = p[g_ScrRow.greenOffset], *red = p[g_ScrRow.redOffset];
      return;
    }
    uint16_t word;
    std::memcpy(&word, row + 2 * x, 2);
    *blue = word & 31;
    *green = g_ScrRow.depth == 16 ? word >> 5 & 63 : word >> 5 & 31;
    *red = word >> (g_ScrRow.depth == 16 ? 11 : 10) & 31;
  }
  // What a colour becomes on the surface without dithering.
  void Expected(int r, int g, int b, int* blue, int* green, int* red) const {
    if (Deep()) {
      *blue = b, *green = g, *red = r;
      return;
    }
    const uint16_t word = ScrRowPack(g_ScrRow.depth, r, g, b, 0, 0, false);
    *blue = word & 31;
    *green = g_ScrRow.depth == 16 ? word >> 5 & 63 : word >> 5 & 31;
    *red = word >> (g_ScrRow.depth == 16 ? 11 : 10) & 31;
  }
  // A row whose entry k is (blue k, green 255 - k, red 3 k).
  static std::vector<uint8_t> Ramp(int count) {
    std::vector<uint8_t> row(4 * count);
    for (int k = 0; k < count; ++k) {
      row[4 * k] = static_cast<uint8_t>(k), row[4 * k + 1] = static_cast<uint8_t>(255 - k);
      row[4 * k + 2] = static_cast<uint8_t>(3 * k), row[4 * k + 3] = 77;
    }
    return row;
  }
  ScreenSurface surface;
};

}  // namespace

TEST(ScreenDepth, TheDisplayHasTheDepthTheRunAskedFor) {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (ExpectedScreenDepth())
    EXPECT_EQ(bits, ExpectedScreenDepth());
  else
    EXPECT_GE(bits, 24);
}

TEST_F(ScreenRowTest, TheProbeFindsTheSectionsLayout) {
  ASSERT_TRUE(surface.ok());
  ASSERT_NE(g_ScrRow.memoryDc, nullptr);
  ASSERT_NE(g_ScrRow.bits, nullptr);
  // The probed layout is the one GDI itself writes into such a section.
  SetPixelV(surface.dc(), 0, 0, RGB(255, 0, 0));
  SetPixelV(surface.dc(), 1, 0, RGB(0, 255, 0));
  SetPixelV(surface.dc(), 2, 0, RGB(0, 0, 255));
  int b, g, r, eb, eg, er;
  const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int k = 0; k < 3; ++k) {
    Stored(k, 0, &b, &g, &r);
    Expected(GetRValue(colours[k]), GetGValue(colours[k]), GetBValue(colours[k]), &eb, &eg, &er);
    EXPECT_EQ(b, eb) << k;
    EXPECT_EQ(g, eg) << k;
    EXPECT_EQ(r, er) << k;
  }
  if (surface.bitsPerPixel() == 16) {
    // A 16-bit section without colour masks is 5-5-5.
    EXPECT_EQ(g_ScrRow.depth, 15);
  } else {
    EXPECT_EQ(g_ScrRow.depth, surface.bitsPerPixel());
    EXPECT_EQ(g_ScrRow.plainOrder, 1);
  }
}

TEST_F(ScreenRowTest, RowsLandAtTheirColumnsWhateverTheirLengthAndStart) {
  ASSERT_TRUE(surface.ok());
  struct Case {
    int x0, x1;  // span handed in; entry k belongs to column x0 + k
  } cases[] = {{-10, 29}, {5, 14}, {0, 63}, {40, 58}, {-3, 5}};
  for (const Case& c : cases) {
    PatBlt(surface.dc(), 0, 0, 64, 4, BLACKNESS);
    const std::vector<uint8_t> row = Ramp(c.x1 - c.x0 + 1);
    EXPECT_NE(ScrRowPut(surface.dc(), 1, c.x0, c.x1, row.data()), 0) << c.x0;
    for (int x = 0; x < 64; ++x) {
      int b, g, r, eb = 0, eg = 0, er = 0;
      Stored(x, 1, &b, &g, &r);
      const int k = x - c.x0;
      if (x >= std::max(0, c.x0) && x <= c.x1) Expected(3 * k, 255 - k, k, &eb, &eg, &er);
      ASSERT_EQ(b, eb) << c.x0 << ".." << c.x1 << " column " << x;
      ASSERT_EQ(g, eg) << c.x0 << ".." << c.x1 << " column " << x;
      ASSERT_EQ(r, er) << c.x0 << ".." << c.x1 << " column " << x;
    }
    int b, g, r;
    Stored(10, 0, &b, &g, &r);  // the rows around stay black
    EXPECT_EQ(b + g + r, 0);
  }
  const std::vector<uint8_t> row = Ramp(4);
  EXPECT_EQ(ScrRowPut(surface.dc(), 0, 3, 2, row.data()), 0);   // empty
  EXPECT_EQ(ScrRowPut(surface.dc(), 0, -9, -1, row.data()), 0);  // wholly left
}

TEST_F(ScreenRowTest, ReadingBackGivesFullAndEmptyChannels) {
  ASSERT_TRUE(surface.ok());
  PatBlt(surface.dc(), 0, 0, 64, 4, BLACKNESS);
  for (int x = 0; x < 64; ++x) SetPixelV(surface.dc(), x, 2, x % 2 ? RGB(255, 0, 255) : RGB(0, 255, 0));
  std::vector<uint8_t> row(4 * 70, 55);
  EXPECT_NE(ScrRowGet(surface.dc(), 2, -4, 63, row.data()), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(row[4 * k], 55) << "entries before the screen are not written";
  for (int x = 0; x < 64; ++x) {
    const uint8_t* p = &row[4 * (x + 4)];
    const int on = x % 2 ? 255 : 0;
    ASSERT_EQ(p[0], on) << x;
    ASSERT_EQ(p[1], 255 - on) << x;
    ASSERT_EQ(p[2], on) << x;
    ASSERT_EQ(p[3], 55) << x;
  }
}

// With the option on, 15- and 16-bit screens get the ordered dither at each
// pixel's screen position; deeper screens get the colour as it is.
TEST_F(ScreenRowTest, TheDitherOptionFollowsTheScreenPosition) {
  ASSERT_TRUE(surface.ok());
  g_EnvData.dither16 = 1;
  std::vector<uint8_t> row(4 * 40);
  for (int k = 0; k < 40; ++k) row[4 * k] = 4, row[4 * k + 1] = 130, row[4 * k + 2] = 250;
  ScrRowPut(surface.dc(), 3, 7, 46, row.data());
  for (int x = 7; x <= 46; ++x) {
    int b, g, r;
    Stored(x, 3, &b, &g, &r);
    if (Deep()) {
      EXPECT_EQ(b, 4) << x;
      EXPECT_EQ(r, 250) << x;
    } else {
      const uint16_t word = ScrRowPack(g_ScrRow.depth, 250, 130, 4, x, 3, true);
      uint16_t stored;
      std::memcpy(&stored, surface.Row(3) + 2 * x, 2);
      ASSERT_EQ(stored, word) << x;
    }
  }
}

TEST_F(ScreenRowTest, ShadingMovesRowsTowardTheColourByTheirPlace) {
  ASSERT_TRUE(surface.ok());
  RECT all = {0, 0, 64, 4};
  FillRect(surface.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ScrRowShadeRect(surface.dc(), 0, 0, 63, 3, 0, 0, 0, 0);
  std::vector<uint8_t> top(4 * 64), bottom(4 * 64);
  ScrRowGet(surface.dc(), 0, 0, 63, top.data());
  ScrRowGet(surface.dc(), 3, 0, 63, bottom.data());
  EXPECT_EQ(top[0], 255);
  // The bottom row of 4 has the weight 128 * 3 / 4 = 96: 255 * 159 / 255.
  int eb, eg, er;
  Expected(159, 159, 159, &eb, &eg, &er);
  int b, g, r;
  Stored(20, 3, &b, &g, &r);
  EXPECT_EQ(b, eb);
  EXPECT_EQ(g, eg);
  // Mode 1 grades along the row; any other mode is a fixed weight.
  FillRect(surface.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ScrRowShadeRect(surface.dc(), 0, 0, 63, 3, 0, 0, 0, 1);
  Stored(0, 2, &b, &g, &r);
  Expected(255, 255, 255, &eb, &eg, &er);
  EXPECT_EQ(b, eb);
  Stored(32, 2, &b, &g, &r);
  Expected(191, 191, 191, &eb, &eg, &er);  // weight 64
  EXPECT_EQ(b, eb);
  FillRect(surface.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ScrRowTintRect(surface.dc(), 0, 0, 63, 3, 0, 0, 255, 100);
  Stored(40, 1, &b, &g, &r);
  Expected(155, 155, 255, &eb, &eg, &er);
  EXPECT_EQ(r, er);
  EXPECT_EQ(b, eb);
}

// A weight or colour beyond 0..255 blends as the nearest end of the range:
// no channel wraps and no product overflows.
TEST_F(ScreenRowTest, WeightsAndColoursOutOfRangeAreTakenAtTheirEnds) {
  ASSERT_TRUE(surface.ok());
  struct Case {
    int colour, weight;
    int expected;  // of a white channel
  } cases[] = {{0, 300, 0},       {0, INT_MAX, 0},   {0, -50, 255}, {0, INT_MIN, 255},
               {1000, 255, 255},  {-1000, 255, 0},   {INT_MAX, 200, 255}};
  RECT all = {0, 0, 64, 4};
  for (const Case& c : cases) {
    FillRect(surface.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ScrRowTintRect(surface.dc(), 0, 0, 63, 3, c.colour, c.colour, c.colour, c.weight);
    int eb, eg, er, b, g, r;
    Expected(c.expected, c.expected, c.expected, &eb, &eg, &er);
    Stored(10, 1, &b, &g, &r);
    EXPECT_EQ(r, er) << c.colour << " by " << c.weight;
    EXPECT_EQ(b, eb) << c.colour << " by " << c.weight;
  }
}

// A screen read brings at most 2,001 pixels; a wider rectangle is shaded
// through to its right edge, never with unread pixels written back.
TEST(ScreenRowWide, ShadingCoversRowsWiderThanOneRead) {
  ScrRowInit(nullptr);
  {
    ScreenSurface wide(2300, 1);
    ASSERT_TRUE(wide.ok());
    RECT all = {0, 0, 2300, 1};
    FillRect(wide.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ScrRowShadeRect(wide.dc(), 0, 0, 2299, 0, 0, 0, 0, 128);
    std::vector<uint8_t> left(4 * 10), right(4 * 10);
    ScrRowGet(wide.dc(), 0, 0, 9, left.data());
    ScrRowGet(wide.dc(), 0, 2290, 2299, right.data());
    EXPECT_GT(left[0], 100);
    EXPECT_LT(left[0], 160);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(right[4 * 9 + c], left[c]) << "channel " << c;
  }
  ScrRowExit();
}
