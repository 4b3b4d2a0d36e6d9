// The screen-row blitter's dither and pixel packing for 15- and 16-bit
// screens.
#include <gtest/gtest.h>

#include "core/doc/scr_row.h"

TEST(ScrRowDither, RaisesByOneStepWhereTheLevelsPatternIsSet) {
  struct Case {
    int value, bits, x, y, out;
  } cases[] = {
      {0, 5, 0, 0, 0},     {255, 5, 3, 5, 31},   {255, 6, 1, 0, 63},  {8, 5, 0, 0, 1},
      // 5-bit value 1 mod 8 is level 2: rows 88 00 22 00, so column 3 of row 0
      // and column 1 of row 2 are raised.
      {1, 5, 3, 0, 1},     {1, 5, 2, 0, 0},      {1, 5, 1, 2, 1},     {1, 5, 1, 1, 0},
      // 7 mod 8 is level 15: always raised, but not past the top.
      {7, 5, 5, 6, 1},     {247, 5, 0, 0, 30},   {246, 5, 1, 0, 31},
      // 6-bit green: 1 mod 4 is level 5 (aa 44 aa 00), the step 4.
      {1, 6, 1, 0, 1},     {1, 6, 0, 0, 0},      {1, 6, 2, 1, 1},     {251, 6, 7, 7, 62},
      {250, 6, 1, 0, 63},  {-5, 5, 0, 0, 0},     {300, 5, 0, 0, 31},  {1, 5, -5, -8, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrRowDither(c.value, c.bits, c.x, c.y), c.out) << c.value << "/" << c.bits << " at " << c.x << "," << c.y;
}

TEST(ScrRowPack, FiveFiveFiveAndFiveSixFiveLayouts) {
  struct Case {
    int depth, red, green, blue;
    bool dither;
    uint16_t out;
  } cases[] = {
      {15, 255, 0, 0, false, 0x7C00}, {15, 0, 255, 0, false, 0x03E0}, {15, 0, 0, 255, false, 0x001F},
      {16, 255, 0, 0, false, 0xF800}, {16, 0, 255, 0, false, 0x07E0}, {16, 0, 0, 255, false, 0x001F},
      {16, 12, 12, 12, false, (1 << 11) | (3 << 5) | 1},
      {15, 255, 255, 255, true, 0x7FFF}, {16, 255, 255, 255, true, 0xFFFF}, {16, 0, 0, 0, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrRowPack(c.depth, c.red, c.green, c.blue, 0, 0, c.dither), c.out)
        << c.depth << ": " << c.red << "," << c.green << "," << c.blue;
}
