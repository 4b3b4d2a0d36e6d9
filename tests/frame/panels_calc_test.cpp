// The panels' logic without windows: where a panel opens from its saved
// place, the swatches over the bytes of pal.env, and the picker page's
// value and position maps with the text of its colour box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/panels/palette_swatch.h"
#include "frame/panels/panel_place.h"
#include "frame/panels/picker_calc.h"

namespace {

// Packs two 16-bit values as the saved places hold them, the first in the low half. The mask
// matters for negatives: -10 becomes 0xFFF6, or 65,526, where an unmasked value would fill the
// upper half with ones and destroy the second number.
int32_t Pack(int low, int high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) << 16));
}

TEST(PanelPlace, SavedPlacesStayOnTheScreen) {
  const PanelRect fallback = {7, 8, 200, 100};
  struct Case {
    const char* name;
    int x, y, w, h;  // saved
    PanelRect placed;
  };
  // The two axes have different limits. Horizontally the whole panel stays on the screen, so x =
  // 1500 with width 400 becomes 1600 - 400 = 1200. Vertically only the top 64 pixels must stay, so
  // y = 1200 becomes 1200 - 64 = 1136 even for a panel 320 high. A width of 127 or a height of 63
  // is enough on its own to discard the saved place, position included.
  const Case cases[] = {
      {"as saved", 100, 50, 232, 320, {100, 50, 232, 320}},
      {"right edge pulled in", 1500, 50, 400, 300, {1200, 50, 400, 300}},
      {"below the bottom", 10, 1200, 232, 320, {10, 1136, 232, 320}},
      {"left of the screen", -10, 20, 232, 320, {1368, 20, 232, 320}},  // 65,526 read unsigned
      {"above the screen", 10, -5, 232, 320, {10, 1136, 232, 320}},
      {"wider than the screen", 0, 0, 2000, 300, {0, 0, 1600, 300}},
      {"taller than the screen", 0, 0, 300, 1500, {0, 0, 300, 1200}},
      {"never saved", 0, 0, 0, 0, {7, 8, 200, 100}},
      {"too small", 30, 30, 127, 300, {7, 8, 200, 100}},
      {"too low", 30, 30, 300, 63, {7, 8, 200, 100}},
  };
  for (const Case& c : cases) {
    const PanelRect r = PanelPlaceFromSaved(Pack(c.x, c.y), Pack(c.w, c.h), 1600, 1200, fallback);
    EXPECT_EQ(r.x, c.placed.x) << c.name;
    EXPECT_EQ(r.y, c.placed.y) << c.name;
    EXPECT_EQ(r.width, c.placed.width) << c.name;
    EXPECT_EQ(r.height, c.placed.height) << c.name;
  }
}

// The brush panel starts where the colour panel ends, at 100 + 320 = 420. PanelDropY limits only
// the lower side: 2000 on a screen 1024 high gives 1024 - 64 = 960, while -30 passes through
// unchanged.
TEST(PanelPlace, FirstPlacesAreAtTheRightEdgeOneUnderTheOther) {
  const PanelRect colour = PanelDefaultColor(1280, 1024), brush = PanelDefaultBrush(1280, 1024);
  EXPECT_EQ(colour.x, 1280 - 232);
  EXPECT_EQ(colour.y, 100);
  EXPECT_EQ(colour.width, 232);
  EXPECT_EQ(colour.height, 320);
  EXPECT_EQ(brush.x, colour.x);
  EXPECT_EQ(brush.y, 420);
  EXPECT_EQ(brush.width, 232);
  EXPECT_EQ(brush.height, 200);
  EXPECT_EQ(PanelDropY(2000, 1024), 960);
  EXPECT_EQ(PanelDropY(-30, 1024), -30);
}

TEST(PaletteSwatch, ChannelsAreHeldToTheirRangeOnlyWhereTheyAreUsed) {
  PaletteData palette;
  std::memset(&palette, 0, sizeof(palette));
  const int32_t fields[3] = {300, -4, 128};
  // A swatch takes 48 bytes and starts with its three channels as 32-bit ints, so swatch 9 begins
  // at byte 432. Copying with memcpy avoids reading or writing the raw bytes through an int
  // pointer.
  std::memcpy(palette.raw + 48 * 9, fields, sizeof(fields));
  palette.raw[48 * 9 + 20] = 0x5A;  // a reserved byte of the swatch
  const SwatchColor c = PalSwatchColor(palette, 9);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 128);
  // Reading left the file's bytes alone.
  int32_t kept[3];
  std::memcpy(kept, palette.raw + 48 * 9, sizeof(kept));
  EXPECT_EQ(kept[0], 300);
  EXPECT_EQ(kept[1], -4);
  // Storing writes the three ints and nothing else.
  PalSwatchStore(palette, 9, SwatchColor{1, 2, 3});
  std::memcpy(kept, palette.raw + 48 * 9, sizeof(kept));
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[1], 2);
  EXPECT_EQ(kept[2], 3);
  EXPECT_EQ(palette.raw[48 * 9 + 20], 0x5A);
  EXPECT_EQ(palette.raw[48 * 10], 0);
  // Swatches outside the palette are black and are never written.
  PalSwatchStore(palette, 56, SwatchColor{9, 9, 9});
  // Valid indexes are 0 to 55. A store at 56 that was not refused would put a 9 into byte 48 * 56,
  // the first one after the last swatch, which the next line reads.
  PalSwatchStore(palette, -1, SwatchColor{9, 9, 9});
  EXPECT_EQ(palette.raw[48 * 56], 0);
  EXPECT_EQ(PalSwatchColor(palette, 56).r, 0);
}

TEST(PaletteSwatch, SwatchesRunDownTheColumns) {
  struct Case {
    int k, x, y;
  };
  // Seven swatches fill a column before the next one starts, so the column is k / 7 and the row k
  // % 7. Swatch 9 is in column 1, row 2, at x = 28 and y = 2 * 18 = 36. Each cell is one pixel
  // smaller than its 28 by 18 step, which leaves a gap between neighbours.
  const Case cases[] = {{0, 0, 0}, {6, 0, 108}, {7, 28, 0}, {9, 28, 36}, {55, 196, 108}};
  for (const Case& c : cases) {
    const SwatchCell cell = PalSwatchCell(c.k, 224, 126);  // 28 by 18 cells
    EXPECT_EQ(cell.x, c.x) << c.k;
    EXPECT_EQ(cell.y, c.y) << c.k;
    EXPECT_EQ(cell.width, 27) << c.k;
    EXPECT_EQ(cell.height, 17) << c.k;
  }
}

TEST(PickerCalc, FieldsShowPerCentAndStoreItBack) {
  struct Case {
    int value, shown;
  };
  // The percentage is rounded to the nearest: 1 is 0.39 and shows 0, 2 is 0.78 and shows 1. Both
  // 127 and 128 show 50, and 50 is stored as 128, so a value read back from its shown text may
  // differ from the one it came from.
  const Case cases[] = {{0, 0}, {255, 100}, {128, 50}, {1, 0}, {2, 1}, {127, 50}};
  for (const Case& c : cases) {
    EXPECT_EQ(PickerShown(c.value, 1), c.shown) << c.value;
    EXPECT_EQ(PickerShown(c.value, 0), c.value) << c.value;
  }
  EXPECT_EQ(PickerStored(50, 1), 128);
  EXPECT_EQ(PickerStored(100, 1), 255);
  EXPECT_EQ(PickerStored(50, 0), 50);
  // The first argument marks a hue, whose limit is 359 degrees even when the other fields show per
  // cent.
  EXPECT_EQ(PickerFieldLimit(true, 1), 359);
  EXPECT_EQ(PickerFieldLimit(false, 1), 100);
  EXPECT_EQ(PickerFieldLimit(false, 0), 255);
}

TEST(PickerCalc, PositionsAndValuesMapBothWays) {
  // A slider 100 pixels wide: the last column shows just below the maximum.
  EXPECT_EQ(PickerSliderColumnValue(0, 100), 0);
  EXPECT_EQ(PickerSliderColumnValue(97, 100), 255 * 97 / 99);
  // Picking counts the pixels inside a one-pixel border: on 100 pixels, 1 gives the minimum and 98
  // the maximum, and positions beyond either end are held to it. The marker runs the same way
  // back, so the maximum is drawn at 98.
  EXPECT_EQ(PickerSliderPick(1, 100, 255), 0);
  EXPECT_EQ(PickerSliderPick(98, 100, 255), 255);
  EXPECT_EQ(PickerSliderPick(300, 100, 359), 359);
  EXPECT_EQ(PickerSliderPick(-5, 100, 255), 0);
  EXPECT_EQ(PickerSliderMarkerX(kPickRgb, 0, 255, 100), 98);
  EXPECT_EQ(PickerSliderMarkerX(kPickHsv, 0, 359, 100), 98);  // a hue in degrees
  EXPECT_EQ(PickerSliderMarkerX(kPickHsv, 1, 0, 100), 1);
  // The field and the ramp.
  int x, y, hue, saturation;
  // The cross is given relative to the inside of the border and the pick relative to the whole
  // control, hence 97, 45 here and 98, 46 for the same colour below.
  PickerFieldCross(359, 255, 100, 48, &x, &y);
  EXPECT_EQ(x, 97);
  EXPECT_EQ(y, 45);
  PickerFieldPick(98, 46, 100, 48, &hue, &saturation);
  EXPECT_EQ(hue, 359);
  EXPECT_EQ(saturation, 255);
  PickerFieldPick(-3, -3, 100, 48, &hue, &saturation);
  EXPECT_EQ(hue, 0);
  EXPECT_EQ(saturation, 0);
  int r, g, b;
  PickerFieldColour(0, 0, 100, 48, &r, &g, &b);  // top left: red at no saturation, white
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(PickerRampPick(1, 100), 0);
  EXPECT_EQ(PickerRampPick(98, 100), 255);
  EXPECT_EQ(PickerRampMarkerX(255, 100), 98);
  EXPECT_EQ(PickerRampLevel(97, 100), 255);
  // Controls too narrow to divide by.
  for (int w : {0, 1, 2, 3}) {
    // Picks span the pixels 1 to w - 2, a distance of w - 3 that is zero at 3 and negative below
    // it. The column value divides by w - 1, which is zero at 1. These widths cover both.
    EXPECT_GE(PickerSliderPick(5, w, 255), 0) << w;
    EXPECT_GE(PickerRampPick(5, w), 0) << w;
    EXPECT_GE(PickerSliderColumnValue(0, w), 0) << w;
    PickerFieldPick(5, 5, w, w, &hue, &saturation);
    EXPECT_GE(hue, 0) << w;
  }
}

TEST(PickerCalc, SliderColoursFollowTheModel) {
  CurColorRec colour = {};
  colour.hsvH = 0;
  // The two hues differ on purpose: the HSV saturation case below must give red from hsvH = 0, and
  // would give blue if the slider read hlsH instead.
  colour.hlsH = 240;
  struct Case {
    int model, channel, value, r, g, b;
  };
  const Case cases[] = {
      {kPickRgb, 1, 77, 0, 77, 0},
      {kPickHsv, 0, 0, 255, 0, 0},      // the hue circle starts at red
      {kPickHsv, 1, 255, 255, 0, 0},    // saturations of the current hue at full value
      {kPickHsv, 1, 0, 255, 255, 255},
      {kPickHsv, 2, 90, 90, 90, 90},    // a grey ramp
      {kPickHls, 1, 255, 255, 255, 255},
  };
  for (const Case& c : cases) {
    int r, g, b;
    PickerSliderColour(c.model, c.channel, c.value, colour, &r, &g, &b);
    EXPECT_EQ(r, c.r) << c.model << "/" << c.channel;
    EXPECT_EQ(g, c.g) << c.model << "/" << c.channel;
    EXPECT_EQ(b, c.b) << c.model << "/" << c.channel;
  }
  // The addresses are compared, so PickerChannel has to return the field inside the record itself;
  // a pointer to a copy would fail even with an equal value.
  EXPECT_EQ(PickerChannel(colour, kPickHls, 0), &colour.hlsH);
  EXPECT_EQ(PickerChannel(colour, kPickCmy, 2), &colour.y);
  EXPECT_EQ(PickerChannelMax(kPickHls, 0), 359);
  EXPECT_EQ(PickerChannelMax(kPickCmy, 0), 255);
}

TEST(PickerCalc, TheBoxTextGivesTheColourInHexadecimalAndAsShown) {
  CurColorRec colour = {};
  colour.r = 255;
  colour.g = 128;
  colour.b = 0;
  char text[128];
  // The hexadecimal line holds the stored channels in both display modes; only the last line
  // follows the mode, padded to three digits, so 128 reads 050 or 128.
  PickerBoxText(colour, 1, text, sizeof(text));
  EXPECT_EQ(std::string(text), "選択色\r\nFF8000\r\nR:100 G:050 B:000");
  PickerBoxText(colour, 0, text, sizeof(text));
  EXPECT_EQ(std::string(text), "選択色\r\nFF8000\r\nR:255 G:128 B:000");
}

}  // namespace
