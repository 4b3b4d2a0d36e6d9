// Focus, grain, dodge and burn on small planes and regions, against
// references worked out here: the 3 by 3 mean and sharpening of the
// unprocessed plane, the focus mix by |F| * 255 / 20, the noise threshold
// of 4 |G|, and the dodge and burn levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "effects/crct/preview_model.h"
#include "effects/filter/ooi_model.h"
#include "effects/filter/sharp_model.h"
#include "tests/effects/crct_fixture.h"

namespace {

constexpr int kW = 5, kH = 4;

// One channel of the fixture at (x, y): a ramp with a bright spot, so that
// the mean and the sharpening differ from the plane everywhere inside.
int Level(int x, int y, int c) { return (x * 37 + y * 53 + c * 71 + (x == 2 && y == 1 ? 150 : 0)) % 256; }

void FillFixture(DocCanvas& canvas) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) canvas.SetColor(0, x, y, {Level(x, y, 0), Level(x, y, 1), Level(x, y, 2)});
}

int Channel(const Bgr& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }

// The filtered level of an inside pixel, computed from the unprocessed
// fixture; the outermost rows and columns keep theirs.
int Mean(int x, int y, int c) {
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sum += Level(x + dx, y + dy, c);
  return (sum + 4) / 9;
}
int Sharp(int x, int y, int c) {
  const int corners = Level(x - 1, y - 1, c) + Level(x + 1, y - 1, c) + Level(x - 1, y + 1, c) + Level(x + 1, y + 1, c);
  const int edges = Level(x, y - 1, c) + Level(x - 1, y, c) + Level(x + 1, y, c) + Level(x, y + 1, c);
  return std::clamp((2 * corners - 94 * edges + 488 * Level(x, y, c)) / 120, 0, 255);
}
bool Inside(int x, int y) { return x > 0 && y > 0 && x < kW - 1 && y < kH - 1; }

TEST(SharpMix, WeightOfTheFocus) {
  EXPECT_EQ(SharpMixWeight(0), 0);
  EXPECT_EQ(SharpMixWeight(-1), 12);
  EXPECT_EQ(SharpMixWeight(1), 12);
  EXPECT_EQ(SharpMixWeight(2), 25);
  EXPECT_EQ(SharpMixWeight(-20), 255);
  EXPECT_EQ(SharpMixWeight(20), 255);
  EXPECT_EQ(SharpGrainAmount(-5), 20);
  EXPECT_EQ(SharpGrainAmount(20), 80);
}

TEST_F(CrctTest, FocusAppliesTheMeanOrTheSharpeningMixedByItsMagnitude) {
  struct Case {
    int focus;
    int (*filter)(int, int, int);
    int k;
  } cases[] = {{-20, Mean, 255}, {20, Sharp, 255}, {-1, Mean, 12}, {7, Sharp, 89}};
  for (const Case& c : cases) {
    DocCanvas canvas(kW, kH);
    FillFixture(canvas);
    ASSERT_EQ(SharpApplyFocus(canvas.get(), c.focus), 1);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Bgr got = canvas.GetColor(0, x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const int p = Level(x, y, ch);
          const int f = Inside(x, y) ? c.filter(x, y, ch) : p;
          const int expected = std::min(255, MulTable[p][255 - c.k] + MulTable[f][c.k]);
          EXPECT_EQ(Channel(got, ch), expected) << "F " << c.focus << " at " << x << "," << y << " channel " << ch;
        }
      }
  }
}

TEST_F(CrctTest, FocusOnAMaskPlaneWorksOnItsGreyLevels) {
  // A 3 by 3 mask with 90 in the middle and 0 around: the mean of the
  // middle is (90 + 4) / 9; the rim keeps its values.
  DocCanvas canvas(3, 3);
  const int plane = canvas.AddMask(0, 0);
  canvas.SetValue(0, plane, 1, 1, 90);
  canvas->curPlane = plane;
  ASSERT_EQ(SharpApplyFocus(canvas.get(), -20), 1);
  EXPECT_EQ(canvas.GetValue(0, plane, 1, 1), 10);
  EXPECT_EQ(canvas.GetValue(0, plane, 0, 0), 0);
  EXPECT_EQ(canvas.GetColor(0, 1, 1), (Bgr{255, 255, 255})) << "the colour plane is not touched";
}

TEST_F(CrctTest, FocusAndGrainAtZeroLeaveThePlane) {
  DocCanvas canvas(kW, kH);
  FillFixture(canvas);
  DocCanvas original(kW, kH);
  FillFixture(original);
  ASSERT_EQ(SharpApplyFocus(canvas.get(), 0), 1);
  ASSERT_EQ(SharpApplyGrain(canvas.get(), 0), 1);
  for (int y = 0; y < kH; ++y) EXPECT_EQ(Row(canvas, kW, y), Row(original, kW, y)) << y;
}

TEST_F(CrctTest, GrainReductionAveragesOnlyNeighboursBelowItsThreshold) {
  // G = -5: the threshold is 20. The middle row's 100 and 119 differ by 19
  // and are averaged; 119 and 140 differ by 21 and are not; the black rows
  // are far from all of them.
  DocCanvas canvas(3, 3);
  const int row[] = {100, 119, 140};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const int v = y == 1 ? row[x] : 0;
      canvas.SetColor(0, x, y, {v, v, v});
    }
  ASSERT_EQ(SharpApplyGrain(canvas.get(), -5), 1);
  EXPECT_EQ(Row(canvas, 3, 1), (std::vector<Bgr>{{109, 109, 109}, {109, 109, 109}, {140, 140, 140}}));
  EXPECT_EQ(Row(canvas, 3, 0), (std::vector<Bgr>(3, Bgr{0, 0, 0})));
}

TEST_F(CrctTest, AddedGrainMovesLevelsByAtMostHalfItsStrength) {
  DocCanvas canvas(16, 12, {128, 128, 128});
  ASSERT_EQ(SharpApplyGrain(canvas.get(), 5), 1);
  int changed = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const Bgr p = canvas.GetColor(0, x, y);
      EXPECT_EQ(p.b, p.g) << "grey stays grey";
      EXPECT_EQ(p.g, p.r);
      EXPECT_LE(std::abs(p.g - 128), 10);
      changed += p.g != 128;
    }
  EXPECT_GT(changed, 100);
}

TEST_F(CrctTest, FocusPreviewMixesAndCompositesThroughTheAlpha) {
  DocCanvas canvas(kW, kH);
  FillFixture(canvas);
  c_Vms* source = PreviewCopy32(canvas.Plane(0, 0).image);
  c_Vms* alpha = g_Vms.VmsCreate(kW, kH, 8, 255, 1);
  g_Vms.VmsSetPixel(alpha, 1, 1, 0);
  g_Vms.VmsSetPixel(alpha, 2, 2, 128);
  c_Vms* image = SharpPreview(source, alpha, -20, 0, nullptr);
  ASSERT_NE(image, nullptr);
  int r, g, b;
  g_Vms.VmsGetPixelRGB(image, 1, 1, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{255, 255, 255}));
  g_Vms.VmsGetPixelRGB(image, 2, 1, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{Mean(2, 1, 0), Mean(2, 1, 1), Mean(2, 1, 2)}));
  g_Vms.VmsGetPixelRGB(image, 2, 2, &r, &g, &b);
  const auto over = [](int c) { return std::min(255, MulTable[128][c] + MulTable[127][255]); };
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{over(Mean(2, 2, 0)), over(Mean(2, 2, 1)), over(Mean(2, 2, 2))}));
  g_Vms.VmsFree(&image);
  // Without an alpha nothing is composited; the source is left alone.
  image = SharpPreview(source, nullptr, -20, 0, nullptr);
  ASSERT_NE(image, nullptr);
  g_Vms.VmsGetPixelRGB(image, 1, 1, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{Mean(1, 1, 0), Mean(1, 1, 1), Mean(1, 1, 2)}));
  g_Vms.VmsGetPixelRGB(source, 1, 1, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{Level(1, 1, 0), Level(1, 1, 1), Level(1, 1, 2)}));
  g_Vms.VmsFree(&image);
  EXPECT_EQ(SharpPreview(nullptr, nullptr, 3, 3, nullptr), nullptr);
  g_Vms.VmsFree(&alpha);
  g_Vms.VmsFree(&source);
}

TEST(OoiStrength, OfTheLevel) {
  EXPECT_EQ(OoiStrength(0), 0);
  EXPECT_EQ(OoiStrength(10), 35);
  EXPECT_EQ(OoiStrength(40), 140);
  EXPECT_EQ(OoiStrength(1), 3);
}

TEST_F(CrctTest, DodgeAndBurnAtTheirLevels) {
  // Dodge v * 255 / (255 - b), burn 255 - (255 - v) * 255 / (255 - b), by
  // hand for b = 140 (level 40) and b = 35 (level 10).
  const std::vector<int> levels = {0, 100, 114, 115, 140, 141, 255};
  struct Case {
    int level, burn;
    std::vector<int> expected;
  } cases[] = {
      {40, 0, {0, 221, 252, 255, 255, 255, 255}},
      {40, 1, {0, 0, 0, 0, 0, 3, 255}},
      {10, 0, {0, 115, 132, 133, 162, 163, 255}},
      {10, 1, {0, 76, 92, 93, 122, 123, 255}},
      {0, 0, levels},
      {0, 1, levels},
  };
  for (const Case& c : cases) {
    DocCanvas canvas(7, 1);
    for (int x = 0; x < 7; ++x) canvas.SetColor(0, x, 0, {levels[x], levels[x], levels[6 - x]});
    ASSERT_EQ(OoiApplyLevel(canvas.get(), c.level, c.burn), 1);
    for (int x = 0; x < 7; ++x) {
      const Bgr got = canvas.GetColor(0, x, 0);
      EXPECT_EQ(got.b, c.expected[x]) << "level " << c.level << " burn " << c.burn << " v " << levels[x];
      EXPECT_EQ(got.g, c.expected[x]);
      EXPECT_EQ(got.r, c.expected[6 - x]) << "red holds the levels in reverse";
    }
  }
}

TEST_F(CrctTest, DodgePreviewOfTheRegion) {
  c_Vms* source = g_Vms.VmsCreate(3, 1, 24, 0, 1);
  for (int x = 0; x < 3; ++x) g_Vms.VmsSetPixelRGB(source, x, 0, 100, 100, 100);
  c_Vms* alpha = g_Vms.VmsCreate(3, 1, 8, 255, 1);
  g_Vms.VmsSetPixel(alpha, 1, 0, 0);
  c_Vms* image = OoiPreviewImage(source, alpha, 10, 0);
  ASSERT_NE(image, nullptr);
  int r, g, b;
  g_Vms.VmsGetPixelRGB(image, 0, 0, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{115, 115, 115}));
  g_Vms.VmsGetPixelRGB(image, 1, 0, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{255, 255, 255}));
  g_Vms.VmsFree(&image);
  // Level 0: the region source as it is, not composited again.
  image = OoiPreviewImage(source, alpha, 0, 1);
  ASSERT_NE(image, nullptr);
  g_Vms.VmsGetPixelRGB(image, 1, 0, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{100, 100, 100}));
  g_Vms.VmsFree(&image);
  g_Vms.VmsFree(&alpha);
  g_Vms.VmsFree(&source);
}

}  // namespace
