// The colour models: hand-checked conversions, hue normalisation, clamping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "core/base/color_models.h"

namespace {

struct Triple {
  int a, b, c;
  // EXPECT_EQ needs this comparison, and the stream operator below lets a failure print the three
  // values instead of raw bytes.
  bool operator==(const Triple& o) const { return a == o.a && b == o.b && c == o.c; }
};
std::ostream& operator<<(std::ostream& out, const Triple& t) {
  return out << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}

// A conversion of three values into three, with a sentinel in every output
// so that one left unset shows.
typedef void (*Conversion)(int, int, int, int*, int*, int*, int);
Triple Apply(Conversion convert, int a, int b, int c, int scaled) {
  Triple t{-1, -1, -1};
  convert(a, b, c, &t.a, &t.b, &t.c, scaled);
  return t;
}
// These wrappers only bind the conversion and default to unscaled hues in degrees. With scaled
// set, the hue runs over 0..255 instead.
Triple Hsv(int r, int g, int b, int scaled = 0) { return Apply(RgbToHsv, r, g, b, scaled); }
Triple FromHsv(int h, int s, int v, int scaled = 0) { return Apply(HsvToRgb, h, s, v, scaled); }
Triple Hls(int r, int g, int b, int scaled = 0) { return Apply(RgbToHls, r, g, b, scaled); }
Triple FromHls(int h, int l, int s, int scaled = 0) { return Apply(HlsToRgb, h, l, s, scaled); }
// RgbToCmy and CmyToRgb take no scaled argument, so they don't fit Conversion and are called
// directly, without the sentinel that Apply puts in.
Triple Cmy(int r, int g, int b) {
  Triple t;
  RgbToCmy(r, g, b, &t.a, &t.b, &t.c);
  return t;
}
Triple FromCmy(int c, int m, int y) {
  Triple t;
  CmyToRgb(c, m, y, &t.a, &t.b, &t.c);
  return t;
}

}  // namespace

TEST(ColorModels, HsvOfHandCheckedColours) {
  // The maximum is 200 and the minimum 50, so the saturation is 150 * 255 / 200 = 191. Red leads,
  // and the hue is (255 - 170) * 60 / 255 = 20 degrees. The scaled hue of the next check is 20 *
  // 255 / 359 = 14.
  EXPECT_EQ(Hsv(200, 100, 50), (Triple{20, 191, 200}));
  EXPECT_EQ(Hsv(200, 100, 50, 1), (Triple{14, 191, 200}));
  EXPECT_EQ(FromHsv(20, 191, 200), (Triple{200, 100, 50}));
  // Scaling loses part of the hue: 14 stands for slightly less than 20 degrees, so green comes out
  // as 48 where hue 20 at value 100 would give 50.
  EXPECT_EQ(FromHsv(14, 191, 100, 1), (Triple{100, 48, 25}));
  struct Case {
    int r, g, b, hue;
  } pure[] = {{255, 0, 0, 0}, {0, 255, 0, 120}, {0, 0, 255, 240}, {255, 255, 0, 60}, {255, 0, 255, 300}};
  for (const Case& c : pure) {
    EXPECT_EQ(Hsv(c.r, c.g, c.b).a, c.hue) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(Hls(c.r, c.g, c.b).a, c.hue) << c.r << "," << c.g << "," << c.b;
  }
  // A grey has no hue and no saturation, and both are reported as 0. Black also has a maximum of
  // 0, which must not be used as a divisor.
  EXPECT_EQ(Hsv(128, 128, 128), (Triple{0, 0, 128}));
  EXPECT_EQ(Hls(128, 128, 128), (Triple{0, 128, 0}));
  EXPECT_EQ(Hsv(0, 0, 0), (Triple{0, 0, 0}));
}

TEST(ColorModels, AnyHueIsTakenModulo360AndOtherValuesAreClamped) {
  // In C++ the remainder of a negative number is negative or zero, so a negative hue needs 360
  // added after the modulo: INT_MIN % 360 is -128, which becomes 232. INT_MAX gives 127. Negating
  // or shifting such a hue before the modulo could overflow.
  struct Case {
    int h, s, v;
    Triple rgb;
  } cases[] = {
      {360, 255, 255, {255, 0, 0}},   {719, 255, 255, FromHsv(359, 255, 255)},
      {720, 255, 255, {255, 0, 0}},   {-120, 255, 255, {0, 0, 255}},
      {-1, 255, 255, FromHsv(359, 255, 255)}, {INT_MAX, 255, 255, FromHsv(INT_MAX % 360, 255, 255)},
      {INT_MIN, 255, 255, FromHsv(INT_MIN % 360 + 360, 255, 255)},
      {0, 300, 255, {255, 0, 0}},     {0, 255, 999, {255, 0, 0}},
      {120, -40, 77, {77, 77, 77}},   {120, 255, -9, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(FromHsv(c.h, c.s, c.v), c.rgb) << c.h << ", " << c.s << ", " << c.v;
  // Every hue gives every channel a value in 0..255, scaled or not.
  for (int h = -2000; h <= 2000; h += 7)
    for (int scaled : {0, 1}) {
      // The step of 7 shares no factor with 360, so the 572 hues of the loop reach every degree,
      // from both sides of zero.
      const Triple t = FromHsv(h, 200, 220, scaled);
      ASSERT_TRUE(t.a >= 0 && t.a <= 255 && t.b >= 0 && t.b <= 255 && t.c >= 0 && t.c <= 255) << h;
      const Triple u = FromHls(h, 100, 200, scaled);
      ASSERT_TRUE(u.a >= 0 && u.a <= 255 && u.b >= 0 && u.b <= 255 && u.c >= 0 && u.c <= 255) << h;
    }
  // Channels outside 0..255 are the channels at its ends, also for HLS,
  // whose saturation would otherwise divide by 510 - max - min = 0.
  struct Rgb {
    int r, g, b;
    Triple same;
  } outside[] = {{300, 210, 210, {255, 210, 210}}, {-5, 40, 900, {0, 40, 255}}, {INT_MIN, INT_MAX, 7, {0, 255, 7}}};
  // For (300, 210, 210) the unclamped divisor would be 510 - 300 - 210 = 0. Clamping red to 255
  // first leaves 45.
  for (const Rgb& c : outside)
    EXPECT_EQ(Hls(c.r, c.g, c.b), Hls(c.same.a, c.same.b, c.same.c)) << c.r << ", " << c.g << ", " << c.b;
}

TEST(ColorModels, HlsLosesOneStepOnTheIntegerHalves) {
  // The lightness is (255 + 0) / 2 = 127, truncated. Going back can only double it, so red returns
  // as 254.
  EXPECT_EQ(Hls(255, 0, 0), (Triple{0, 127, 255}));
  EXPECT_EQ(FromHls(0, 127, 255), (Triple{254, 0, 0}));
  EXPECT_EQ(FromHls(0, 128, 0), (Triple{128, 128, 128}));
  EXPECT_EQ(FromHls(480, 127, 255), FromHls(120, 127, 255));
  EXPECT_EQ(FromHls(0, 300, 255), (Triple{255, 255, 255}));
  // One channel: m1 below 60 degrees climbs to m2, stays to 180, falls to 240.
  struct Case {
    // Between m1 = 10 and m2 = 110 the climb is 10 + 100 * hue / 60: hue 30 gives 60 and hue 59
    // gives 108. The hue wraps here too, so -330 and 390 both act as 30.
    int hue, value;
  } steps[] = {{0, 10}, {30, 60}, {59, 108}, {60, 110}, {179, 110}, {180, 110}, {210, 60}, {240, 10},
               {359, 10}, {360, 10}, {-330, 60}, {390, 60}};
  for (const Case& c : steps) EXPECT_EQ(HlsValue(c.hue, 10, 110), c.value) << c.hue;
  // The two limits are clamped to 0 and 255 before use; hue 120 lies on the plateau and returns
  // the upper one, hue 0 the lower.
  EXPECT_EQ(HlsValue(120, -50, 400), 255);
  EXPECT_EQ(HlsValue(0, -50, 400), 0);
}

TEST(ColorModels, CmyWithItsInkCorrection) {
  EXPECT_EQ(Cmy(0, 255, 0), (Triple{255, 0, 255}));
  // The round trip is not exact: pure green gives full cyan and yellow, but those inks mix to a
  // green of 192.
  EXPECT_EQ(FromCmy(255, 0, 255), (Triple{0, 192, 0}));
  EXPECT_EQ(Cmy(255, 255, 255), (Triple{0, 0, 0}));
  EXPECT_EQ(Cmy(0, 0, 0), (Triple{255, 255, 255}));
  EXPECT_EQ(FromCmy(0, 0, 0), (Triple{255, 255, 255}));
  EXPECT_EQ(Cmy(-9999, 300, -1), Cmy(0, 255, 0));  // inputs clamped: no divisor reaches 0
  int c, m, y, k;
  RgbToCmyk(200, 100, 50, &c, &m, &y, &k);
  EXPECT_EQ((Triple{c, m, y}), (Triple{0, 95, 139}));
  // Black is 255 less the greatest channel, 255 - 200 = 55. Red is that channel, so no cyan is
  // left over.
  EXPECT_EQ(k, 55);
  RgbToCmyk(0, 0, 0, &c, &m, &y, &k);
  EXPECT_EQ((Triple{c, m, y}), (Triple{0, 0, 0}));
  EXPECT_EQ(k, 255);
  RgbToCmyk(255, 255, 255, &c, &m, &y, &k);
  EXPECT_EQ((Triple{c, m, y}), (Triple{0, 0, 0}));
  EXPECT_EQ(k, 0);
}

// RgbToHsv divides by multiplying with reciprocals; over a grid of colours
// that meets every difference of channels it agrees with plain division.
TEST(ColorModels, HsvMatchesPlainDivisionOverTheColourCube) {
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; g += 3)
      for (int b = 0; b < 256; b += 5)
        for (int scaled : {0, 1}) {
          const int max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
          // The saturation is 0 only when max equals min, since a difference of 1 still gives at
          // least 255 / 255 = 1. The test for s below therefore also keeps d from being 0.
          const int s = max == 0 ? 0 : (max - min) * 255 / max;
          int h = 0;
          if (s != 0) {
            const int d = max - min;
            const int rc = (max - r) * 255 / d, gc = (max - g) * 255 / d, bc = (max - b) * 255 / d;
            // A sixth of the circle counts 255 units, so 510 and 1020 are the offsets of green and
            // blue, 120 and 240 degrees. When two channels tie for the maximum the later line
            // wins, with the same hue: yellow gives 255 from either line, which is 60 degrees.
            if (r == max) h = bc - gc;
            if (g == max) h = rc - bc + 510;
            if (b == max) h = gc - rc + 1020;
            // The division truncates toward zero before the wrap, so -1 becomes hue 0 and not 359.
            // Wrapping first would change such hues.
            h = h * 60 / 255;
            if (h < 0) h += 360;
            if (scaled) h = h * 255 / 359;
          }
          ASSERT_EQ(Hsv(r, g, b, scaled), (Triple{h, s, max})) << r << "," << g << "," << b << " scaled " << scaled;
        }
}
