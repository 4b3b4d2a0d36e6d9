// The new-image dialog's arithmetic: the paper table, the conversions
// between pixels, millimetres and inches, and the bounds of a canvas side.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/num_parse.h"
#include "frame/dialogs/new_image_calc.h"

namespace {

// Conversions are compared as the text the formatter gives, so the expected strings carry its two
// decimals and leading blank, as in " 5.00".
std::string Shown(float value) {
  char text[32];
  NumFormatFloat(text, value);
  return text;
}

// Callers pick a paper by its index, so the order counts as much as the sizes.
TEST(PaperTable, HoldsTheNineteenSizesInListOrder) {
  struct Row {
    const char* name;
    float width, height;
    int kind;
  } rows[] = {
      {"任意", 0, 0, kPaperNoSize},       {"B5", 257, 182, kPaperMm},
      {"B4", 364, 257, kPaperMm},         {"A4", 297, 210, kPaperMm},
      {"ハガキ", 148, 100.9f, kPaperMm},  {"VGA [640 x 480]", 640, 480, kPaperPixels},
      {"SVGA [800 x 600]", 800, 600, kPaperPixels}, {"XGA [1024 x 768]", 1024, 768, kPaperPixels},
      {"SXGA [1280 x 1024]", 1280, 1024, kPaperPixels}, {"リンクバナー [200 x 40]", 200, 40, kPaperPixels},
      {"リンクバナー [88 x 31]", 88, 31, kPaperPixels}, {"Lサイズ", 89, 127, kPaperMm},
      {"2Lサイズ", 127, 178, kPaperMm},   {"KGサイズ", 102, 152, kPaperMm},
      {"6つ切り", 203, 254, kPaperMm},    {"4つ切り", 254, 305, kPaperMm},
      {"名刺", 55, 91, kPaperMm},         {"CDライナー", 121, 120, kPaperMm},
      {"パノラマ", 250, 100, kPaperMm},
  };
  // The count is asserted first because the loop below indexes the table directly.
  ASSERT_EQ(PaperCount(), 19);
  for (int i = 0; i < 19; ++i) {
    EXPECT_STREQ(PaperTable[i].name, rows[i].name) << i;
    EXPECT_EQ(PaperTable[i].width, rows[i].width) << i;
    EXPECT_EQ(PaperTable[i].height, rows[i].height) << i;
    EXPECT_EQ(PaperTable[i].kind, rows[i].kind) << i;
  }
  // The entry after the last paper is an end mark that PaperCount leaves out.
  EXPECT_STREQ(PaperTable[19].name, "-");
}

// Millimetres go through 25.4 per inch: 297 mm at 96 is 1122.5197, which gives 1123. The result is
// kept between 1 and kNewImagePixelMax, so 1 mm at resolution 1, about 0.04 pixel, still gives 1.
TEST(NewImageConversions, RoundHalfUpAndKeepTheSideWithinACanvas) {
  struct Case {
    double length;
    bool mm;
    int resolution;
    int pixels;
  } cases[] = {
      {297, true, 96, 1123},   {210, true, 96, 794},    {297, true, 300, 3508}, {210, true, 300, 2480},
      {100.9f, true, 300, 1192},  // the postcard's odd height survives the float
      {5, false, 96, 480},     {6.5, false, 2, 13},     {6.24, false, 1, 6},
      {1000, true, 10000, kNewImagePixelMax},  // far above a canvas
      {1000, false, 10000, kNewImagePixelMax}, {1, true, 1, 1},  // would round to 0
      {1, false, 0, 1},
  };
  for (const Case& c : cases) {
    // The dialog's values are floats, so the length is narrowed before converting to include that
    // loss of precision.
    float length = static_cast<float>(c.length);
    int got = c.mm ? NewImagePixelsFromMm(length, c.resolution) : NewImagePixelsFromInch(length, c.resolution);
    EXPECT_EQ(got, c.pixels) << c.length << (c.mm ? " mm at " : " in at ") << c.resolution;
  }
  EXPECT_EQ(Shown(NewImageMmFromPixels(640, 96)), "169.33");
  EXPECT_EQ(Shown(NewImageInchFromPixels(480, 96)), " 5.00");
  // A resolution below 1 divides as 1.
  EXPECT_FLOAT_EQ(NewImageInchFromPixels(7, 0), 7.0f);
  EXPECT_FLOAT_EQ(NewImageMmFromPixels(1, -5), 25.4f);
}

// Sides out of range are clamped to the nearest limit, whereas a resolution out of range is
// replaced by 96. The values start in pixels, and the millimetres and inches are derived from
// them.
TEST(NewImageOpen, StartsFromTheRememberedSizeInPixels) {
  struct Case {
    int width, height, resolution;
    int expectWidth, expectHeight, expectResolution;
  } cases[] = {
      {640, 480, 96, 640, 480, 96},
      {640, 480, 0, 640, 480, 96},       // never remembered
      {800, 600, 300, 800, 600, 300},
      {-3, 99999, -7, 1, 30000, 96},     // a damaged settings file
      {20, 20, 10001, 20, 20, 96},
  };
  for (const Case& c : cases) {
    NewImageValues v = NewImageOpen(c.width, c.height, c.resolution);
    EXPECT_EQ(v.pixelWidth, c.expectWidth);
    EXPECT_EQ(v.pixelHeight, c.expectHeight);
    EXPECT_EQ(v.resolution, c.expectResolution);
    EXPECT_EQ(v.unit, kUnitPixel);
  }
  NewImageValues v = NewImageOpen(640, 480, 96);
  EXPECT_EQ(Shown(v.mmWidth), "169.33");
  EXPECT_EQ(Shown(v.mmHeight), "127.00");
  EXPECT_EQ(Shown(v.inchWidth), " 6.67");
  EXPECT_EQ(Shown(v.inchHeight), " 5.00");
}

// A paper in millimetres keeps its exact length, but the inches are taken from the rounded pixels.
// A4 at 96 becomes 1123 pixels, and 1123 / 96 shows as 11.70; at 300 it is 3508 / 300, shown as
// 11.69. A screen size has no length of its own, so its millimetres also come from the pixels.
TEST(NewImageApplyPaper, PaperSizesConvertScreenSizesSwitchToPixels) {
  struct Case {
    int index, resolution, unit;
    int width, height, unitAfter;
    const char* mmWidth;
    const char* inchWidth;
  } cases[] = {
      {3, 96, kUnitPixel, 1123, 794, kUnitPixel, "297.00", "11.70"},
      {3, 300, kUnitInch, 3508, 2480, kUnitInch, "297.00", "11.69"},
      {5, 96, kUnitMm, 640, 480, kUnitPixel, "169.33", " 6.67"},
      {4, 72, kUnitMm, 420, 286, kUnitMm, "148.00", " 5.83"},
  };
  for (const Case& c : cases) {
    NewImageValues v = NewImageOpen(10, 10, c.resolution);
    v.unit = c.unit;
    ASSERT_TRUE(NewImageApplyPaper(&v, c.index)) << c.index;
    EXPECT_EQ(v.pixelWidth, c.width) << c.index;
    EXPECT_EQ(v.pixelHeight, c.height) << c.index;
    EXPECT_EQ(v.unit, c.unitAfter) << c.index;
    EXPECT_EQ(Shown(v.mmWidth), c.mmWidth) << c.index;
    EXPECT_EQ(Shown(v.inchWidth), c.inchWidth) << c.index;
  }
  // "任意", no selection and indexes past the end change nothing.
  for (int index : {0, -1, 19, 20}) {
    NewImageValues v = NewImageOpen(321, 123, 96);
    NewImageValues before = v;
    EXPECT_FALSE(NewImageApplyPaper(&v, index)) << index;
    EXPECT_EQ(std::memcmp(&v, &before, sizeof(v)), 0) << index;
  }
}

// The call sets an orientation and does not toggle it, so repeating it changes nothing, and a
// square fits both.
TEST(NewImageOrient, SwapsOnlyWhenTheSizeRunsTheOtherWay) {
  struct Case {
    int width, height;
    bool landscape;
    int expectWidth, expectHeight;
  } cases[] = {
      {1123, 794, false, 794, 1123}, {794, 1123, false, 794, 1123},
      {794, 1123, true, 1123, 794},  {1123, 794, true, 1123, 794},
      {50, 50, true, 50, 50},
  };
  for (const Case& c : cases) {
    NewImageValues v = NewImageOpen(c.width, c.height, 96);
    // With the lengths zeroed, the inch check passes only if the call recomputes them, including
    // in the cases where no sides are swapped.
    v.mmWidth = v.inchWidth = 0;  // recomputed from the pixels either way
    NewImageOrient(&v, c.landscape);
    EXPECT_EQ(v.pixelWidth, c.expectWidth);
    EXPECT_EQ(v.pixelHeight, c.expectHeight);
    EXPECT_FLOAT_EQ(v.inchWidth, c.expectWidth / 96.0f);
  }
}

TEST(NewImagePixelsFromUnit, FollowsOnlyTheCurrentUnitsPair) {
  NewImageValues v = NewImageOpen(640, 480, 96);
  // The three units now disagree on purpose, so each result shows which pair was read. In pixel
  // mode the pixels themselves are the source and stay at 640.
  v.mmWidth = 100;
  v.inchWidth = 2;
  v.unit = kUnitPixel;
  NewImagePixelsFromUnit(&v);
  EXPECT_EQ(v.pixelWidth, 640);
  v.unit = kUnitMm;
  // Passing false converts the width alone: 100 mm at 96 is 377.95, so 378.
  NewImagePixelSideFromUnit(&v, false);
  EXPECT_EQ(v.pixelWidth, 378);
  EXPECT_EQ(v.pixelHeight, 480);
  v.unit = kUnitInch;
  // The new resolution takes effect only at the next conversion: 2 inches become 600 pixels, and
  // the height of 5 inches left from opening becomes 1500.
  v.resolution = 300;
  NewImagePixelsFromUnit(&v);
  EXPECT_EQ(v.pixelWidth, 600);
  EXPECT_EQ(v.pixelHeight, 1500);
}

}  // namespace
