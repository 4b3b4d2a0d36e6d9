// The executor: the channel modes on hand-checked pixels, the weights of
// the selection, protect planes, gradation and opacity, the 8-bit planes
// and the preview mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/color_models.h"
#include "core/vms/vms.h"
#include "effects/crct/crct_data.h"
#include "tests/effects/crct_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

CrctBalance BalanceOf(int (*b0)(int), int (*b1)(int), int (*b2)(int)) {
  CrctBalance b{};
  for (int i = 0; i < 256; ++i) {
    b.entry[i][0] = static_cast<uint8_t>(b0(i));
    b.entry[i][1] = static_cast<uint8_t>(b1(i));
    b.entry[i][2] = static_cast<uint8_t>(b2(i));
  }
  return b;
}
int Same(int i) { return i; }
int Inv(int i) { return 255 - i; }
int Halve(int i) { return i / 2; }

TEST_F(CrctTest, ChannelModesMapTheirChannelsOnly) {
  // Red 200, green 100, blue 50; table 1 inverts, table 2 halves.
  const Bgr px{50, 100, 200};
  struct Case {
    int mode;
    Bgr expected;
  } cases[] = {
      {kCrctRed, {50, 100, 55}},      {kCrctGreen, {50, 155, 200}},  {kCrctBlue, {205, 100, 200}},
      {kCrctRgb, {205, 155, 55}},     {kCrctToneTwice, {102, 77, 27}}, {kCrctBalanceRgb, {50, 50, 55}},
      {30, {50, 100, 200}},           {kCrctCurveChannels, {50, 100, 200}},
  };
  const CrctBalance balance = BalanceOf(Inv, Halve, Same);
  for (const Case& c : cases) {
    DocCanvas canvas(4, 1);
    Fill(canvas, {px, px, px, px}, 4);
    const CrctData r = Record(c.mode, Invert, Half);
    ASSERT_EQ(CrctExec(1, canvas.get(), &r, &balance, nullptr, nullptr), 1);
    for (const Bgr& got : Row(canvas, 4)) EXPECT_EQ(got, c.expected) << "mode " << c.mode;
  }
}

TEST_F(CrctTest, ColourModelModes) {
  // Identity tables give each pixel back through its colour model's round
  // trip: exactly for the CMY modes, and as HSV gives it for the others.
  const std::vector<Bgr> pixels = {{50, 100, 200}, {0, 0, 0}, {255, 255, 255}, {30, 200, 120}};
  auto hsvTrip = [](const Bgr& p) {
    int h, s, v, r, g, b;
    RgbToHsv(p.r, p.g, p.b, &h, &s, &v, 1);
    HsvToRgb(h, s, v, &r, &g, &b, 1);
    return Bgr{b, g, r};
  };
  const CrctBalance identity = BalanceOf(Same, Same, Same);
  for (int mode : {kCrctCyan, kCrctMagenta, kCrctYellow, kCrctHue, kCrctSaturation, kCrctValue, kCrctBalanceCmy,
                   kCrctSatPass}) {
    DocCanvas canvas(4, 1);
    Fill(canvas, pixels, 4);
    const CrctData r = Record(mode, Same, Same);
    CrctExec(1, canvas.get(), &r, &identity, nullptr, nullptr);
    const std::vector<Bgr> got = Row(canvas, 4);
    const bool hsv = mode >= kCrctHue && mode != kCrctBalanceCmy;
    for (int i = 0; i < 4; ++i) {
      const Bgr expected = hsv ? hsvTrip(pixels[i]) : pixels[i];
      EXPECT_TRUE(Near(got[i], expected)) << "mode " << mode << " pixel " << i << ": " << got[i];
    }
  }
  // White with table 1 inverting: full cyan, magenta or yellow ink takes
  // away the red, green or blue.
  struct Ink {
    int mode;
    int Bgr::*lost;
  } inks[] = {{kCrctCyan, &Bgr::r}, {kCrctMagenta, &Bgr::g}, {kCrctYellow, &Bgr::b}};
  for (const Ink& ink : inks) {
    DocCanvas canvas(4, 1);
    const CrctData r = Record(ink.mode, Invert, Half);
    CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
    const Bgr got = canvas.GetColor(0, 0, 0);
    EXPECT_LT(got.*ink.lost, 40) << "mode " << ink.mode << ": " << got;
    for (int Bgr::*kept : {&Bgr::r, &Bgr::g, &Bgr::b}) {
      if (kept != ink.lost) { EXPECT_GT(got.*kept, 170) << "mode " << ink.mode << ": " << got; }
    }
  }
  // Value inverted on pure red; saturation 0 turns a pixel grey at its
  // value; the hue table moves red to 239 degrees (scaled 170).
  struct Hsv {
    int mode;
    int level;  // table 1 is this constant (value mode: inverted)
    Bgr in, expected;
  } hsv[] = {{kCrctValue, -1, {0, 0, 200}, {0, 0, 55}},
             {kCrctSaturation, 0, {100, 100, 200}, {200, 200, 200}},
             {kCrctSatPass, 0, {100, 100, 200}, {200, 200, 200}},
             {kCrctHue, 170, {0, 0, 200}, {200, 3, 0}}};
  for (const Hsv& c : hsv) {
    DocCanvas canvas(4, 1);
    Fill(canvas, {c.in}, 4);
    CrctData r = Record(c.mode, Invert, Half);
    if (c.level >= 0) std::memset(r.table1, c.level, 256);
    CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Near(canvas.GetColor(0, 0, 0), c.expected)) << "mode " << c.mode << ": " << canvas.GetColor(0, 0, 0);
  }
  // The balance on cyan, magenta, yellow: full cyan ink from white.
  DocCanvas canvas(4, 1);
  const CrctBalance cyan = BalanceOf(Inv, Same, Same);
  const CrctData r = Record(kCrctBalanceCmy, Same, Same);
  CrctExec(1, canvas.get(), &r, &cyan, nullptr, nullptr);
  EXPECT_LT(canvas.GetColor(0, 0, 0).r, 40);
  EXPECT_GT(canvas.GetColor(0, 0, 0).g, 170);
}

TEST_F(CrctTest, WeightsOfSelectionProtectGradationAndOpacity) {
  struct Case {
    int selection, protect, opacity, expected;
  } cases[] = {
      {0, 0, 255, 55},     // full weight: red 200 inverted
      {255, 0, 255, 200},  // outside the selection: kept
      {0, 255, 255, 200},  // protected: kept
      {0, 0, 0, 200},      // opacity 0: kept
      {128, 0, 255, 127},  // weight 127: T[127][55] + T[128][200] = 27 + 100
      {0, 0, 128, 128},    // weight 128: T[128][55] + T[127][200] = 28 + 100
  };
  for (const Case& c : cases) {
    DocCanvas canvas(4, 1);
    Fill(canvas, {{50, 100, 200}}, 4);
    if (c.selection) {
      SelMaskAlloc(canvas.get(), 1);
      g_Vms.VmsSetPixel(canvas->selMask, 0, 0, c.selection);
    }
    if (c.protect) {
      const int plane = canvas.AddMask(0, c.protect);
      canvas.Plane(0, plane).protectSet = 1;
    }
    g_AppState.paint.opacity = c.opacity;
    const CrctData r = Record(kCrctRed, Invert, Half);
    CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
    EXPECT_EQ(canvas.GetColor(0, 0, 0).r, c.expected)
        << "S " << c.selection << " P " << c.protect << " O " << c.opacity;
    SelMaskFree(canvas.get());
  }
  // The weight formula on its own, gradation included.
  const uint8_t s[] = {0, 255, 0, 0, 128}, p[] = {0, 0, 255, 0, 0}, g[] = {255, 255, 255, 0, 255};
  uint8_t w[5];
  CrctWeightRow(s, p, g, 255, 5, w);
  const uint8_t expected[] = {255, 0, 0, 0, 127};
  EXPECT_EQ(0, std::memcmp(w, expected, 5));
  CrctWeightRow(s, nullptr, nullptr, 255, 5, w);
  const uint8_t noProtect[] = {255, 0, 255, 255, 127};
  EXPECT_EQ(0, std::memcmp(w, noProtect, 5));
}

TEST_F(CrctTest, TheRgbChannelBlendsByEveryWeight) {
  // One pixel for each weight: its three colours blended toward the
  // table's values by the weight, none at 0 and fully at 255, the fourth
  // byte kept; without weights every pixel takes the table's values.
  const CrctData r = Record(kCrctRgb, Invert, Half);
  const CrctPass pass{r.table1, r.table2, nullptr, kCrctRgb};
  std::vector<uint8_t> pixels(256 * 4), weights(256);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = static_cast<uint8_t>(i * (2 * c + 3) + 40 * c);
    weights[i] = static_cast<uint8_t>(i);
  }
  const std::vector<uint8_t> before = pixels;
  CrctMapRow(pass, pixels.data(), weights.data(), 256);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int v = before[i * 4 + c];
      EXPECT_EQ(pixels[i * 4 + c], CrctBlend(i, v, r.table1[v])) << "weight " << i << " channel " << c;
    }
    EXPECT_EQ(pixels[i * 4 + 3], before[i * 4 + 3]) << "weight " << i;
  }
  pixels = before;
  CrctMapRow(pass, pixels.data(), nullptr, 256);
  for (int i = 0; i < 256 * 4; ++i) EXPECT_EQ(pixels[i], i % 4 == 3 ? before[i] : r.table1[before[i]]) << i;
}

TEST_F(CrctTest, EightBitPlaneReadsGreyAndKeepsTheLargestColour) {
  struct Case {
    int mode;
    int (*t1)(int);
    int expected;
  } cases[] = {
      {kCrctBlue, Invert, 155},  // (100, 100, 155) -> 155
      {kCrctRed, Half, 100},     // (50, 100, 100) -> 100
      {kCrctRgb, Half, 50},
  };
  for (const Case& c : cases) {
    DocCanvas canvas(4, 1);
    canvas.FillValue(0, kPlaneAlpha, 100);
    canvas->curPlane = kPlaneAlpha;
    const CrctData r = Record(c.mode, c.t1, Half);
    ASSERT_EQ(CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 3, 0), c.expected) << "mode " << c.mode;
    EXPECT_EQ(canvas.Plane(0, kPlaneAlpha).image->bits, 8);
  }
  // On an alpha plane protect masks are not consulted.
  DocCanvas canvas(4, 1);
  const int plane = canvas.AddMask(0, 255);
  canvas.Plane(0, plane).protectSet = 1;
  canvas.FillValue(0, kPlaneAlpha, 100);
  canvas->curPlane = kPlaneAlpha;
  const CrctData r = Record(kCrctRgb, Invert, Half);
  CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 0, 0), 155);
}

TEST_F(CrctTest, OffsetsShiftTheCorrectedSpan) {
  DocCanvas canvas(4, 1);
  Fill(canvas, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 4);
  CrctData r = Record(kCrctRed, Invert, Half);
  r.offsetX = 2;
  CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
  const std::vector<Bgr> got = Row(canvas, 4);
  EXPECT_EQ(got[0].r, 0);
  EXPECT_EQ(got[1].r, 0);
  EXPECT_EQ(got[2].r, 255);
  EXPECT_EQ(got[3].r, 255);
  // Offsets read from a file that push the span past the coordinates'
  // range correct nothing.
  struct Far {
    int32_t x, y;
  } fars[] = {{INT32_MAX, 0}, {INT32_MAX - 2, 0}, {INT32_MIN, 0}, {0, INT32_MAX}, {0, INT32_MIN}};
  for (const Far& f : fars) {
    DocCanvas far(4, 1);
    Fill(far, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 4);
    r.offsetX = f.x;
    r.offsetY = f.y;
    EXPECT_EQ(CrctExec(1, far.get(), &r, nullptr, nullptr, nullptr), 1);
    for (const Bgr& px : Row(far, 4)) EXPECT_EQ(px.r, 0) << f.x << "," << f.y;
  }
}

TEST_F(CrctTest, PreviewModeEqualsAFullWeightPlane) {
  DocCanvas canvas(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) canvas.SetColor(0, x, y, {x * 16, y * 16, (x + y) * 8});
  c_Vms* source = g_Vms.VmsCreate(16, 16, 24, 0, 1);
  c_Vms* target = g_Vms.VmsCreate(16, 16, 24, 0, 1);
  ASSERT_EQ(g_Vms.VmsCopy(source, canvas.Plane(0, 0).image), 1);
  const CrctData r = Record(kCrctRgb, Invert, Half);
  EXPECT_EQ(CrctExec(0, nullptr, &r, nullptr, source, target), 1);
  CrctExec(1, canvas.get(), &r, nullptr, nullptr, nullptr);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int red, green, blue;
      g_Vms.VmsGetPixelRGB(target, x, y, &red, &green, &blue);
      EXPECT_EQ((Bgr{blue, green, red}), canvas.GetColor(0, x, y));
    }
  // Without its images the preview reports its failure and shows nothing.
  EXPECT_EQ(CrctExec(0, nullptr, &r, nullptr, nullptr, target), 0);
  EXPECT_EQ(CrctExec(0, nullptr, &r, nullptr, source, nullptr), 0);
  EXPECT_EQ(CrctExec(2, canvas.get(), &r, nullptr, nullptr, nullptr), 0);
  g_Vms.VmsFree(&source);
  g_Vms.VmsFree(&target);
}

}  // namespace
