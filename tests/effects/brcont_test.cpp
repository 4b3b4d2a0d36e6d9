// Brightness-contrast: the gamma and contrast tables, the order and the
// weighting of the three passes, and the slider steps of the panels.
#include <gtest/gtest.h>

#include "core/vms/vms.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/preview_model.h"
#include "tests/effects/crct_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

TEST(BrCont, GammaTables) {
  struct Case {
    // Both ends stay fixed for each s; negative values darken the middle and positive ones lighten
    // it.
    int s;
    int at0, at64, at128, at255;
  } cases[] = {{-20, 0, 17, 68, 255}, {0, 0, 64, 128, 255}, {20, 0, 138, 188, 255}};
  for (const Case& c : cases) {
    uint8_t t[256];
    BrContGammaTable(c.s, t);
    EXPECT_EQ(t[0], c.at0) << c.s;
    // Only the table for 0 may be off by one; those for -20 and 20 must match exactly.
    EXPECT_NEAR(t[64], c.at64, c.s == 0 ? 1 : 0) << c.s;
    EXPECT_NEAR(t[128], c.at128, c.s == 0 ? 1 : 0) << c.s;
    EXPECT_EQ(t[255], c.at255) << c.s;
  }
  uint8_t t[256];
  BrContGammaTable(0, t);
  for (int i = 0; i < 256; ++i) EXPECT_GE(t[i], i - 1) << "identity up to the power routine";
}

TEST(BrCont, ContrastTable) {
  uint8_t t[256];
  // Unlike the gamma table for 0, this one must be the exact identity.
  BrContContrastCurve(0, t);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i);
  // At +20 the control points (64, 24) and (192, 232) steepen the middle.
  BrContContrastCurve(20, t);
  EXPECT_EQ(t[0], 0);
  EXPECT_NEAR(t[128], 128, 1) << "a Bezier curve passes its middle point only nearly";
  EXPECT_EQ(t[255], 255);
  EXPECT_LT(t[64], 64);
  EXPECT_GT(t[192], 192);
  // Inputs 116 to 140 span 24 steps, which the identity would raise by exactly 24.
  EXPECT_GT(t[140] - t[116], 24) << "steeper than the identity in the middle";
  // A falling step would make a brighter input come out darker than its neighbour.
  for (int i = 1; i < 256; ++i) ASSERT_GE(t[i], t[i - 1]) << "rising at " << i;
  BrContContrastCurve(-20, t);
  EXPECT_GT(t[64], 64);
  EXPECT_LT(t[192], 192);
}

TEST_F(CrctTest, ThreePassesWeighThreeTimes) {
  // Brightness and the red balance at +20 on a grey pixel: at selection
  // weight 128 it is blended in every pass, so it moves much further than
  // one blend by the brightness would take it.
  int32_t sliders[kBrContSliders] = {20, 0, 0, 20, 0, 0};
  BrContTables tables;
  BrContBuildTables(sliders, kBrContRgb, &tables);
  DocCanvas canvas(4, 1);
  Fill(canvas, {{64, 64, 64}, {64, 64, 64}}, 4);
  SelMaskAlloc(canvas.get(), 1);
  // The stored 127 counts as weight 128 of 256 in the blends expected below. Pixel 1 is left alone
  // and is expected at full weight.
  g_Vms.VmsSetPixel(canvas->selMask, 0, 0, 127);
  CrctData record{};
  ASSERT_EQ(BrContApply(tables, canvas.get(), &record), 1);
  const uint8_t* gamma = tables.brightness;  // the red balance table is the same
  EXPECT_EQ(gamma[64], 138);
  // Halfway from 64 to 138 is 64 + 74 * 128 / 256 = 101, the value a single weighted pass would
  // give.
  const int once = CrctBlend(128, 64, gamma[64]);
  EXPECT_EQ(once, 101);
  // Tone: contrast (identity), then brightness; balance on red; the
  // saturation pass keeps the colour up to the model's rounding.
  const int tone = CrctBlend(128, CrctBlend(128, 64, 64), gamma[CrctBlend(128, 64, 64)]);
  // The second blend starts from the already blended 101, not from 64, and goes halfway towards
  // gamma[101], which ends at 135.
  const int balance = CrctBlend(128, tone, gamma[tone]);
  EXPECT_EQ(balance, 135);
  EXPECT_NEAR(canvas.GetColor(0, 0, 0).r, balance, 1);
  // At full weight each pass replaces the value, so red goes through the same table twice: 64 to
  // 138, then to gamma[138].
  EXPECT_NEAR(canvas.GetColor(0, 1, 0).r, gamma[gamma[64]], 1) << "full weight";
  EXPECT_EQ(record.channelMode, kCrctSatPass);
  SelMaskFree(canvas.get());
}

TEST_F(CrctTest, FullWeightApplyEqualsThePreview) {
  for (int model : {kBrContRgb, kBrContCmy}) {
    // All six sliders are nonzero and of mixed sign, so no table is left at its neutral setting.
    int32_t sliders[kBrContSliders] = {8, -12, 16, -20, 4, 20};
    BrContTables tables;
    BrContBuildTables(sliders, model, &tables);
    DocCanvas canvas(16, 16);
    // The gradients vary the colour across the image and stay within a byte: the first two
    // components reach 240, the third falls from 255 to 75.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) canvas.SetColor(0, x, y, {x * 16, y * 16, 255 - x * 8 - y * 4});
    c_Vms* source = g_Vms.VmsCreate(16, 16, 24, 0, 1);
    c_Vms* preview = g_Vms.VmsCreate(16, 16, 24, 0, 1);
    // The copy has to come before BrContApply, which changes the canvas in place; the preview must
    // start from the unchanged pixels.
    ASSERT_EQ(g_Vms.VmsCopy(source, canvas.Plane(0, 0).image), 1);
    ASSERT_EQ(BrContPreviewRender(tables, source, preview), 1);
    CrctData record{};
    ASSERT_EQ(BrContApply(tables, canvas.get(), &record), 1);
    int changed = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        int r, g, b;
        g_Vms.VmsGetPixelRGB(preview, x, y, &r, &g, &b);
        // No selection mask is allocated here, so every pixel has full weight and both paths must
        // agree exactly, without the tolerance of the weighted test.
        ASSERT_EQ((Bgr{b, g, r}), canvas.GetColor(0, x, y)) << "model " << model << " at " << x << "," << y;
        int r0, g0, b0;
        g_Vms.VmsGetPixelRGB(source, x, y, &r0, &g0, &b0);
        changed += r != r0 || g != g0 || b != b0;
      }
    // Guards against a match between two renderings that did nothing: more than 200 of the 256
    // pixels must differ from the source.
    EXPECT_GT(changed, 200);
    g_Vms.VmsFree(&source);
    g_Vms.VmsFree(&preview);
  }
}

// An arrow moves to the next multiple of 4 strictly beyond the value in its direction, limited to
// -20..20. So 2 up gives 4 but 4 up gives 8, and -19 down stops at -20.
TEST(Slider, ArrowStepsAndDrags) {
  struct Case {
    int value, up, expected;
  } cases[] = {{2, 1, 4},   {4, 1, 8},    {-2, 1, 0}, {2, 0, 0},   {-2, 0, -4}, {0, 0, -4},
               {20, 1, 20}, {-20, 0, -20}, {18, 1, 20}, {-19, 0, -20}, {-4, 1, 0}, {3, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PreviewArrowStep(c.value, c.up), c.expected) << c.value << (c.up ? " up" : " down");
  // A track of 161 pixels has positions 0 to 160 for the 41 values, 4 pixels per step: 80 / 4 - 20
  // = 0. Positions off the track are clamped to its ends.
  EXPECT_EQ(PreviewSliderValue(0, 161), -20);
  EXPECT_EQ(PreviewSliderValue(80, 161), 0);
  EXPECT_EQ(PreviewSliderValue(160, 161), 20);
  EXPECT_EQ(PreviewSliderValue(500, 161), 20);
  EXPECT_EQ(PreviewSliderValue(-9, 161), -20);
  // The marker is the inverse mapping: value 0 sits at (0 + 20) * 4 = 80.
  EXPECT_EQ(PreviewSliderMarker(0, 161), 80);
}

TEST_F(CrctTest, FittedPreviewIsThirtyTwoBitAndCompositedOverWhite) {
  DocCanvas canvas(16, 8, {0, 0, 0}, 255);
  canvas.SetValue(0, kPlaneAlpha, 0, 0, 0);
  canvas.SetValue(0, kPlaneAlpha, 2, 0, 128);
  PreviewImages images{};
  PreviewFitBuild(canvas.get(), 0, 100, 100, &images);
  ASSERT_NE(images.preview, nullptr);
  ASSERT_NE(images.source, nullptr);
  ASSERT_NE(images.alpha, nullptr);
  EXPECT_EQ(images.preview->width, 16) << "a plane that fits keeps its size";
  int r, g, b;
  g_Vms.VmsGetPixelRGB(images.preview, 0, 0, &r, &g, &b);
  EXPECT_EQ(r, 255) << "transparent shows white";
  g_Vms.VmsGetPixelRGB(images.preview, 2, 0, &r, &g, &b);
  // Black at alpha 128 over white leaves 255 - 128 = 127.
  EXPECT_EQ(r, 127);
  g_Vms.VmsGetPixelRGB(images.source, 0, 0, &r, &g, &b);
  EXPECT_EQ(r, 0) << "the source is not composited";
  // Halving the width to fit 8 also halves the height, so the 16 by 8 plane keeps its proportions
  // and doesn't fill the 8 by 8 box.
  PreviewFitBuild(canvas.get(), 0, 8, 8, &images);
  EXPECT_EQ(images.preview->width, 8);
  EXPECT_EQ(images.preview->height, 4);
  // An 8-bit plane gives 32-bit grey previews and no alpha.
  canvas.FillValue(0, kPlaneAlpha, 90);
  PreviewFitBuild(canvas.get(), kPlaneAlpha, 100, 100, &images);
  ASSERT_NE(images.preview, nullptr);
  EXPECT_EQ(images.preview->bits, 32);
  // The first build set this pointer in the same struct, so a rebuild must clear it and not leave
  // the earlier alpha image behind.
  EXPECT_EQ(images.alpha, nullptr);
  g_Vms.VmsGetPixelRGB(images.preview, 5, 5, &r, &g, &b);
  EXPECT_EQ(g, 90);
  PreviewFree(&images);
  EXPECT_EQ(images.preview, nullptr);
}

}  // namespace
