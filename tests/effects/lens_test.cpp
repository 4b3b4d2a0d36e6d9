// The lens correction without windows: the model's weight and point map
// against values worked out by hand, the correction of small planes against
// pixels computed apart from the code, the borders and tiny planes it
// leaves alone, settings outside their range, the preview and the grid.
#include <gtest/gtest.h>

#include <vector>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/geometry/lens_model.h"
#include "tests/core/doc_fixture.h"

namespace {

// Follows the lens correction from its formula to finished pixels. Settings become model
// constants, the constants give a weight for a radius, the weight moves a point, the point becomes
// a source position, and a tap with fractions in 256ths blends four pixels there. The early tests
// pin these stages one by one, and the later ones run them together through LensApply on a
// document plane and LensPreviewRender on a plain image. A failure in an early stage therefore
// usually explains the failures after it. Expected tables are indexed [y][x].
c_Lens Model(int amount, int curve, int balance) {
  c_Lens m;
  LensInit(&m);
  LensSetParams(&m, amount, curve, balance);
  return m;
}

// The weight is a logistic curve with slope curve / 5 and centre balance / 100, shifted and scaled
// so that it runs from 0 at the centre to 1 at radius 1. For 50, 50 and r = 0.25 the raw value is
// 0.07586 and the raw ends are 0.00669 and 0.99331, which gives 0.06917 / 0.98661 = 0.0701. Beyond
// radius 1 it is not cut off, so it can pass 1.
TEST(LensModel, WeightRunsFromZeroToOneAndFollowsTheLogisticCurve) {
  struct Case {
    int curve, balance;
    double r, weight;
  };
  const Case cases[] = {
      {0, 50, 0.3, 0.3},  // the curve is off: the radius itself
      {0, 0, 1.4, 1.4},
      {50, 50, 0.25, 0.07010371654510814},
      {50, 50, 0.5, 0.5},  // the centre of a symmetric curve
      {50, 50, 0.75, 0.9298962834548918},
      {50, 50, 1.2, 1.0058602431980939},
      {80, 20, 0.3, 0.825173455254874},
  };
  for (const Case& c : cases) {
    const c_Lens m = Model(100, c.curve, c.balance);
    EXPECT_NEAR(LensWeight(&m, c.r), c.weight, 1e-12) << c.curve << " " << c.balance << " r " << c.r;
  }
  // The ends must hold for gentle and steep slopes and for a centre at either end, because the
  // point map relies on a weight of exactly 1 at radius 1 to keep that circle still.
  for (int curve : {1, 30, 100})
    for (int balance : {0, 35, 100}) {
      const c_Lens m = Model(100, curve, balance);
      EXPECT_NEAR(LensWeight(&m, 0), 0, 1e-12) << curve << " " << balance;
      EXPECT_NEAR(LensWeight(&m, 1), 1, 1e-12) << curve << " " << balance;
    }
}

// Both coordinates are multiplied by f = (1 - k * weight) / (1 - k), with k = amount / 1000. For
// (0.3, 0.4) the radius is 0.5; with the curve off f = 0.95 / 0.9, so x becomes 0.31667. Inside
// radius 1 the point moves outward, and beyond it slightly inward.
TEST(LensModel, PointsMoveWhereTheFormulaSaysAndRadiusOneStays) {
  struct Case {
    int amount, curve, balance;
    double x, y, mx, my;
  };
  const Case cases[] = {
      // amount 100, curve off: f = (1 - 0.1 r) / 0.9
      {100, 0, 50, 0.5, 0, 0.5277777777777778, 0},
      {100, 0, 50, 0.3, 0.4, 0.31666666666666665, 0.4222222222222223},
      {100, 50, 50, 0.25, 0, 0.2758304523181915, 0},
      {100, 50, 50, 1, 1, 0.9992583160468557, 0.9992583160468557},  // a corner, beyond radius 1
      {40, 80, 20, 0.3, 0.4, 0.3001061555830628, 0.4001415407774171},
      // on radius 1 every point stays
      {100, 50, 50, 0.6, 0.8, 0.6, 0.8},
      {100, 0, 50, -1, 0, -1, 0},
      {73, 12, 91, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    const c_Lens m = Model(c.amount, c.curve, c.balance);
    double x = c.x, y = c.y;
    LensMapPoint(&m, &x, &y);
    EXPECT_NEAR(x, c.mx, 1e-12) << c.amount << " " << c.curve << " " << c.balance << " (" << c.x << ", " << c.y << ")";
    EXPECT_NEAR(y, c.my, 1e-12) << c.amount << " " << c.curve << " " << c.balance << " (" << c.x << ", " << c.y << ")";
  }
}

TEST(LensModel, ZeroAmountIsTheIdentityAndSettingsOutsideTheRangeAreClamped) {
  for (int curve : {0, 50, 100}) {
    // Amount 0 makes the factor 1 whatever the curve, including for points beyond radius 1.
    const c_Lens m = Model(0, curve, 30);
    for (double x : {-1.3, -0.2, 0.0, 0.7}) {
      double px = x, py = 0.45;
      LensMapPoint(&m, &px, &py);
      EXPECT_DOUBLE_EQ(px, x);
      EXPECT_DOUBLE_EQ(py, 0.45);
    }
  }
  const struct {
    int given[3], clamped[3];
  } cases[] = {{{-50, 200, 1000}, {0, 100, 100}}, {{1000, -1, -7}, {100, 0, 0}}, {{101, 50, 50}, {100, 50, 50}}};
  for (const auto& c : cases) {
    const c_Lens a = Model(c.given[0], c.given[1], c.given[2]);
    const c_Lens b = Model(c.clamped[0], c.clamped[1], c.clamped[2]);
    // Exact comparison is right here: once clamped, both models go through the same arithmetic
    // from the same integers, so even the last bit must agree.
    EXPECT_EQ(a.k, b.k);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.m, b.m);
    EXPECT_EQ(a.N, b.N);
    EXPECT_EQ(a.A, b.A);
  }
}

// Positions are measured from the centre in units of half the longer side, so the ends of that
// axis lie on radius 1 and must not move. The right end is x = w, one past the last column. Both
// axes share the one unit, which keeps the correction round on pictures that are not square.
TEST(LensModel, SourcePositionsKeepTheEndsOfTheLongerAxis) {
  const c_Lens m = Model(100, 50, 50);
  double sx, sy;
  for (const auto& size : {std::pair<int, int>{8, 4}, {4, 8}, {6, 6}}) {
    const int w = size.first, h = size.second;
    const int cx = w / 2, cy = h / 2;
    if (w >= h) {
      LensSourcePos(&m, 0, cy, w, h, &sx, &sy);
      EXPECT_NEAR(sx, 0, 1e-9);
      EXPECT_NEAR(sy, cy, 1e-9);
      LensSourcePos(&m, w, cy, w, h, &sx, &sy);
      EXPECT_NEAR(sx, w, 1e-9);
    } else {
      LensSourcePos(&m, cx, 0, w, h, &sx, &sy);
      EXPECT_NEAR(sx, cx, 1e-9);
      EXPECT_NEAR(sy, 0, 1e-9);
    }
  }
  // Corners of a 6 by 4 picture by the same formula (radius above 1).
  LensSourcePos(&m, 0, 0, 6, 4, &sx, &sy);
  // The corner is (-1, -2/3) in model units, radius 1.2019, where f = 0.999347; so x = 3 - 3 *
  // 0.999347 = 0.00196 and y = 2 - 2 * 0.999347 = 0.00131.
  EXPECT_NEAR(sx, 0.001959052659430416, 1e-12);
  EXPECT_NEAR(sy, 0.001306035106287018, 1e-12);
  LensSourcePos(&m, 5, 3, 6, 4, &sx, &sy);
  EXPECT_NEAR(sx, 5.016326487556604, 1e-12);
  EXPECT_NEAR(sy, 3.008163243778302, 1e-12);
}

// A tap holds the pixel at the whole part of the position, its right and lower neighbours, and the
// fractions in 256ths, rounded down: 0.98367 * 256 gives 251. Neighbours stop at the last column
// and row, so at 5.016 in a width of 6 both columns are 5. The 1e300 cases matter because
// converting a double that int cannot hold is undefined behaviour.
TEST(LensModel, TapsCutPositionsIntoCornersAndFractionsWithinThePicture) {
  struct Case {
    double sx, sy;
    int w, h;
    LensTap t;
  };
  const Case cases[] = {
      {2.5, 1.25, 6, 4, {2, 1, 3, 2, 128, 64}},
      {0.9836735124433962, 0.9918367562216981, 6, 4, {0, 0, 1, 1, 251, 253}},
      {4.5, 2.999, 6, 4, {4, 2, 5, 3, 128, 255}},
      // Outside the picture: the edge pixel itself.
      {-0.5, -2.75, 6, 4, {0, 0, 1, 1, 0, 0}},
      {5.016326487556604, 3.2, 6, 4, {5, 3, 5, 3, 4, 51}},
      {1e300, -1e300, 6, 4, {5, 0, 5, 1, 0, 0}},
      {0.7, 0.7, 1, 1, {0, 0, 0, 0, 179, 179}},  // a one-pixel image reads its one pixel
  };
  for (const Case& c : cases) {
    const LensTap t = LensTapOf(c.sx, c.sy, c.w, c.h);
    EXPECT_EQ(t.x0, c.t.x0) << c.sx;
    EXPECT_EQ(t.y0, c.t.y0) << c.sy;
    EXPECT_EQ(t.x1, c.t.x1) << c.sx;
    EXPECT_EQ(t.y1, c.t.y1) << c.sy;
    EXPECT_EQ(t.fx, c.t.fx) << c.sx;
    EXPECT_EQ(t.fy, c.t.fy) << c.sy;
  }
  // Truncation toward zero on falling values.
  EXPECT_EQ(LensLerp(200, 0, 200, 0, 255, 0), 1);
  EXPECT_EQ(LensLerp(0, 255, 0, 255, 255, 0), 254);
  // The scaled difference is cut before it is added to the start value: -10 * 129 / 256 = -5.04
  // becomes -5, giving 5. A right shift would round down to -6 and give 4, so the two are not
  // interchangeable.
  EXPECT_EQ(LensLerp(10, 10, 0, 0, 0, 129), 5);
}

// A 6 by 4 document whose colour and alpha follow the patterns below.
constexpr int kW = 6, kH = 4;
// Blue is 40x + 7y, a smooth ramp whose blends are easy to work out by hand.
const int kBlue[kH][kW] = {{0, 40, 80, 120, 160, 200}, {7, 47, 87, 127, 167, 207}, {14, 54, 94, 134, 174, 214},
                           {21, 61, 101, 141, 181, 221}};
// Red is 9x² + 50y, modulo 256. The wrap leaves hard edges such as 194 next to 19, where a tap on
// the wrong neighbour shows up as a large error.
const int kRed[kH][kW] = {{0, 9, 36, 81, 144, 225}, {50, 59, 86, 131, 194, 19}, {100, 109, 136, 181, 244, 69},
                          {150, 159, 186, 231, 38, 119}};
// Alpha is 255 - 30x - 20y, so it falls along both axes and exercises the cut on negative
// differences.
const int kAlpha[kH][kW] = {{255, 225, 195, 165, 135, 105}, {235, 205, 175, 145, 115, 85},
                            {215, 185, 155, 125, 95, 65}, {195, 165, 135, 105, 75, 45}};

void FillPattern(DocCanvas& canvas) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      canvas.SetColor(0, x, y, {kBlue[y][x], 255 - kBlue[y][x], kRed[y][x]});
      canvas.SetValue(0, kPlaneAlpha, x, y, kAlpha[y][x]);
    }
}

// Pixel (1, 1) reads from (0.98367, 0.99184), the second tap case above. Blue blends 0 to 40 and 7
// to 47 by 251/256 into 39 and 46, then those by 253/256 into 45. The outer rows and columns equal
// the input, since only inner pixels are corrected.
TEST(LensApply, DefaultSettingsCorrectColourAndAlphaAndKeepTheBorder) {
  // Computed apart from the code from the formulas (default settings).
  const int blue[kH][kW] = {{0, 40, 80, 120, 160, 200}, {7, 45, 83, 126, 168, 207}, {14, 52, 90, 134, 177, 214},
                            {21, 61, 101, 141, 181, 221}};
  const int green[kH][kW] = {{255, 215, 175, 135, 95, 55}, {248, 210, 172, 129, 87, 48},
                             {241, 203, 165, 121, 78, 41}, {234, 194, 154, 114, 74, 34}};
  const int red[kH][kW] = {{0, 9, 36, 81, 144, 225}, {50, 57, 80, 126, 181, 19}, {100, 108, 133, 181, 228, 69},
                           {150, 159, 186, 231, 38, 119}};
  const int alpha[kH][kW] = {{255, 225, 195, 165, 135, 105}, {235, 207, 179, 147, 116, 85},
                             {215, 187, 158, 125, 93, 65}, {195, 165, 135, 105, 75, 45}};
  DocCanvas canvas(kW, kH);
  FillPattern(canvas);
  c_Lens model;
  LensInit(&model);
  const LensParams params = kLensDefaults;
  ASSERT_EQ(LensApply(&model, canvas.get(), &params), 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      EXPECT_EQ(canvas.GetColor(0, x, y), (Bgr{blue[y][x], green[y][x], red[y][x]})) << x << ", " << y;
      EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, x, y), alpha[y][x]) << x << ", " << y;
    }
}

// With the weight equal to the radius, pixel (1, 1) has f = 1.0283 and reads from (0.9434,
// 0.9717). The fractions are 241 and 248, and blue comes to 43 where the default curve gives 45.
TEST(LensApply, CurveOffGivesThePlainRadialMap) {
  const int blue[kH][kW] = {{0, 40, 80, 120, 160, 200}, {7, 43, 83, 126, 168, 207}, {14, 51, 91, 134, 176, 214},
                            {21, 61, 101, 141, 181, 221}};
  DocCanvas canvas(kW, kH);
  FillPattern(canvas);
  c_Lens model;
  LensInit(&model);
  const LensParams params = {100, 0, 50};
  ASSERT_EQ(LensApply(&model, canvas.get(), &params), 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(canvas.GetColor(0, x, y).b, blue[y][x]) << x << ", " << y;
}

// The size comes from the plane, not from the canvas, because a layer can be larger or smaller
// than its document.
std::vector<Bgr> Colours(DocCanvas& canvas, int layer = 0) {
  std::vector<Bgr> out;
  const PlaneData& p = canvas.Plane(layer, kPlaneColor);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) out.push_back(canvas.GetColor(layer, x, y));
  return out;
}

// Zero amount has to return whole positions exactly. Should column 3 come back as 2.9999999, the
// tap would blend 74 and 111 by 255/256 and store 110 instead of 111. The small sizes have no
// inner pixels in at least one direction, so nothing is left to correct. Success is still reported
// in both situations.
TEST(LensApply, ZeroAmountAndTinyPlanesChangeNothing) {
  struct Case {
    int w, h;
    LensParams params;
  };
  const Case cases[] = {{7, 5, {0, 50, 50}},   {98, 33, {0, 100, 0}}, {2, 2, kLensDefaults},
                        {1, 1, kLensDefaults}, {2, 9, kLensDefaults}, {9, 1, kLensDefaults}};
  for (const Case& c : cases) {
    DocCanvas canvas(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) canvas.SetColor(0, x, y, {(x * 37 + y) % 256, (y * 53) % 256, (x * y) % 256});
    const std::vector<Bgr> before = Colours(canvas);
    c_Lens model;
    LensInit(&model);
    EXPECT_EQ(LensApply(&model, canvas.get(), &c.params), 1);
    EXPECT_EQ(Colours(canvas), before) << c.w << " by " << c.h;
  }
}

// The first comparison shows that both documents agree after one Apply, so the later difference
// can only come from the second Apply reading corrected pixels.
TEST(LensApply, EveryApplyWorksOnThePreviousResult) {
  DocCanvas once(kW, kH), twice(kW, kH);
  FillPattern(once);
  FillPattern(twice);
  c_Lens model;
  LensInit(&model);
  const LensParams params = kLensDefaults;
  LensApply(&model, once.get(), &params);
  LensApply(&model, twice.get(), &params);
  const std::vector<Bgr> first = Colours(twice);
  EXPECT_EQ(first, Colours(once));
  LensApply(&model, twice.get(), &params);
  EXPECT_NE(Colours(twice), first);
}

TEST(LensApply, ExtremeSettingsOnALargerPlaneStayInside) {
  // A steep curve over a tall plane, with a layer of its own, corrects
  // without reading or writing outside the images (the sanitizers watch).
  DocCanvas canvas(40, 300);
  // The layer is 300 wide and 40 high on a canvas 40 wide and 300 high, so loops bounded by the
  // canvas size instead of the plane's would run outside the image.
  const int layer = canvas.AddLayer(0, 0, 300, 40, {10, 20, 30}, 200);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) canvas.SetColor(layer, x, y, {x % 256, y * 6, (x + y) % 256});
  canvas->curPlane = PlaneIndexOf(layer, kPlaneColor);
  c_Lens model;
  LensInit(&model);
  for (const LensParams& p : {LensParams{100, 100, 0}, LensParams{100, 100, 100}, LensParams{-5, 300, 50}})
    EXPECT_EQ(LensApply(&model, canvas.get(), &p), 1);
  EXPECT_EQ(canvas.GetColor(layer, 0, 0), (Bgr{0, 0, 0}));  // the border keeps its pixels
  EXPECT_EQ(canvas.GetColor(layer, 299, 39), (Bgr{299 % 256, 234, (299 + 39) % 256}));
}

// The current plane decides what is touched: with colour current the layer alpha is corrected as
// well, but with alpha current the colours stay. The two alpha values checked are those of the
// default-settings table.
TEST(LensApply, AnAlphaPlaneIsCorrectedAloneAndNoPlaneMeansNoChange) {
  DocCanvas canvas(kW, kH);
  FillPattern(canvas);
  const int mask = canvas.AddMask(0, 77);
  const std::vector<Bgr> colours = Colours(canvas);
  canvas->curPlane = PlaneIndexOf(0, kPlaneAlpha);
  c_Lens model;
  LensInit(&model);
  const LensParams params = kLensDefaults;
  ASSERT_EQ(LensApply(&model, canvas.get(), &params), 1);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 1, 1), 207);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 3, 2), 125);
  EXPECT_EQ(Colours(canvas), colours);
  EXPECT_EQ(canvas.GetValue(0, mask, 2, 1), 77);

  canvas->curPlane = PlaneIndexOf(0, 7);  // a plane without an image
  EXPECT_EQ(LensApply(&model, canvas.get(), &params), 0);
  // One past the last valid plane index: it must be refused before it is used for a lookup.
  canvas->curPlane = kPlaneIndexCount;
  EXPECT_EQ(LensApply(&model, canvas.get(), &params), 0);
  EXPECT_EQ(LensApply(&model, nullptr, &params), 0);
}

Bgr PixelOf(c_Vms* image, int x, int y) {
  int r, g, b;
  g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
  return {b, g, r};
}

// The 8 by 4 plane is reduced to 4 by 2, keeping its proportions. Samples are spread so that the
// first and last pixels are both taken: column i reads i * 7 / 3, giving 0, 2, 4 and 7.
TEST(LensPreview, NearestSamplesCompositedOverWhite) {
  DocCanvas canvas(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      canvas.SetColor(0, x, y, {x * 10, y * 10, 100});
      canvas.SetValue(0, kPlaneAlpha, x, y, 255);
    }
  canvas.SetValue(0, kPlaneAlpha, 2, 0, 0);    // transparent: white
  canvas.SetValue(0, kPlaneAlpha, 7, 3, 128);  // half: T[c][128] + 127
  c_Vms *preview = nullptr, *source = nullptr;
  LensBuildPreview(canvas.get(), 0, 4, 4, &preview, &source);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(preview->width, 4);
  ASSERT_EQ(preview->height, 2);
  // Columns 0, 2, 4, 7 and rows 0, 3 of the plane.
  EXPECT_EQ(PixelOf(preview, 0, 0), (Bgr{0, 0, 100}));
  EXPECT_EQ(PixelOf(preview, 1, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(PixelOf(preview, 2, 0), (Bgr{40, 0, 100}));
  EXPECT_EQ(PixelOf(preview, 2, 1), (Bgr{40, 30, 100}));
  // Plane pixel (7, 3) is 70, 30, 100 at alpha 128. Blue gives 70 * 128 / 255 = 35, plus 127 of
  // white, 162.
  EXPECT_EQ(PixelOf(preview, 3, 1), (Bgr{162, 142, 177}));
  EXPECT_EQ(PixelOf(source, 3, 1), PixelOf(preview, 3, 1));

  // Without alpha the pixels are copied; a plane that fits keeps its size.
  g_Vms.VmsFree(&canvas.Plane(0, kPlaneAlpha).image);
  // Pixel (2, 0) was white while its alpha was 0; with the alpha image gone its stored colour
  // shows. The 100 by 100 limit does not enlarge the plane.
  LensBuildPreview(canvas.get(), 0, 100, 100, &preview, &source);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->width, 8);
  EXPECT_EQ(PixelOf(preview, 2, 0), (Bgr{20, 0, 100}));
  g_Vms.VmsFree(&preview);
  g_Vms.VmsFree(&source);

  // No plane image: nothing is made.
  canvas->curPlane = PlaneIndexOf(0, 7);
  LensBuildPreview(canvas.get(), canvas->curPlane, 100, 100, &preview, &source);
  EXPECT_EQ(preview, nullptr);
  EXPECT_EQ(source, nullptr);
}

// Sizes of one pixel are the risky ones: half of 1 is 0 in whole numbers, which must not end up as
// a divisor, and there is no right or lower neighbour to blend with. Each render is a new image
// that the caller frees.
TEST(LensPreview, RenderMatchesTheMapAndSurvivesOnePixelImages) {
  for (const auto& size : {std::pair<int, int>{1, 1}, {1, 5}, {5, 1}, {2, 2}, {9, 6}}) {
    c_Vms* source = g_Vms.VmsCreate(size.first, size.second, 24, 0, 1);
    for (int y = 0; y < size.second; ++y)
      for (int x = 0; x < size.first; ++x) g_Vms.VmsSetPixelRGB(source, x, y, x * 20, y * 30, 90);
    c_Vms* same = LensPreviewRender({0, 50, 50}, source);
    ASSERT_NE(same, nullptr);
    for (int y = 0; y < size.second; ++y)
      for (int x = 0; x < size.first; ++x) EXPECT_EQ(PixelOf(same, x, y), PixelOf(source, x, y)) << x << ", " << y;
    c_Vms* moved = LensPreviewRender(kLensDefaults, source);
    ASSERT_NE(moved, nullptr);
    g_Vms.VmsFree(&same);
    g_Vms.VmsFree(&moved);
    g_Vms.VmsFree(&source);
  }
  EXPECT_EQ(LensPreviewRender(kLensDefaults, nullptr), nullptr);
}

// Unlike LensApply, the render also maps the border. Pixel (0, 3) reads from row 2.9997, so blue
// is 14 + 7 * 255 / 256 = 20, where LensApply keeps 21. At (5, 1) both columns are the last one,
// and red blends 225 toward 19 by 253/256 into 22.
TEST(LensPreview, RenderTakesTheEdgePixelsOutsideThePicture) {
  // Computed apart from the code from the formulas (default settings): the
  // top corners read from above the picture and the right column from past
  // it, where the edge pixels stand in.
  const int blue[kH][kW] = {{0, 39, 79, 120, 160, 200}, {7, 45, 83, 126, 168, 206}, {14, 52, 90, 134, 177, 214},
                            {20, 60, 98, 141, 183, 221}};
  const int red[kH][kW] = {{0, 8, 35, 81, 144, 225}, {50, 57, 80, 126, 181, 22}, {100, 108, 133, 181, 228, 69},
                           {149, 158, 184, 231, 43, 119}};
  c_Vms* source = g_Vms.VmsCreate(kW, kH, 24, 0, 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) g_Vms.VmsSetPixelRGB(source, x, y, kRed[y][x], 0, kBlue[y][x]);
  c_Vms* out = LensPreviewRender(kLensDefaults, source);
  ASSERT_NE(out, nullptr);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(PixelOf(out, x, y), (Bgr{blue[y][x], 0, red[y][x]})) << x << ", " << y;
  g_Vms.VmsFree(&out);
  g_Vms.VmsFree(&source);
}

// The grid is a 150-pixel square centred in the box, with points 10 pixels apart, stored as
// [v][u]. Coordinates are cut to whole pixels, so a point computed just under its place lands one
// pixel lower; hence the tolerance of 1.
TEST(LensGrid, PointsSitOnTheSquareWithoutCorrectionAndMoveWithIt) {
  const c_Lens none = Model(0, 50, 50);
  LensGrid g;
  LensGridPoints(&none, 224, 224, &g);
  const int o = (224 - 150) / 2;
  for (int v = 0; v < kLensGridPoints; ++v)
    for (int u = 0; u < kLensGridPoints; ++u) {
      EXPECT_NEAR(g.x[v][u], o + u * 10, 1) << u << ", " << v;
      EXPECT_NEAR(g.y[v][u], o + v * 10, 1) << u << ", " << v;
    }
  // The defaults: the corner point (-1, -1) maps to -0.99926, so it lands
  // on trunc(75 * 0.000742) = 0 from the origin; the point (u, v) = (5, 7)
  // at (-1/3, -1/15) moves outward.
  const c_Lens defaults = Model(100, 50, 50);
  LensGridPoints(&defaults, 224, 224, &g);
  EXPECT_EQ(g.x[0][0], o);
  EXPECT_EQ(g.y[0][0], o);
  // Uncorrected, this point would be at o + 50. Here f is about 1.093, so x is -0.364 and the
  // offset is trunc(75 * 0.636) = 47.
  EXPECT_LT(g.x[7][5], o + 50);
  // A box smaller than the square puts the origin before the box.
  LensGridPoints(&none, 100, 60, &g);
  // (100 - 150) / 2 = -25 and (60 - 150) / 2 = -45: the origin is not held at 0, so the grid stays
  // centred and sticks out on all sides.
  EXPECT_NEAR(g.x[0][0], -25, 1);
  EXPECT_NEAR(g.y[0][0], -45, 1);
}

// The knob's centre travels from x = 4 over width - 9 pixels, which is exactly 100 for a width of
// 109. Values are clamped to 0 to 100: x = 59 on a width of 59 gives 55 * 100 / 50 = 110, so 100.
// Widths of 9 or less leave no travel and give 0 instead of dividing by it.
TEST(LensSlider, ValueAndKnobFollowTheTrack) {
  struct Case {
    int x, width, value;
  };
  const Case cases[] = {{4, 109, 0}, {104, 109, 100}, {54, 109, 50}, {0, 109, 0}, {300, 109, 100},
                        {30, 9, 0},  {30, 5, 0},      {59, 59, 100}};
  for (const Case& c : cases) EXPECT_EQ(LensSliderValue(c.x, c.width), c.value) << c.x << " of " << c.width;
  EXPECT_EQ(LensKnobX(0, 109), 4);
  EXPECT_EQ(LensKnobX(100, 109), 104);
  // The reverse direction drops the fraction as well: 4 + 50 * 101 / 100 = 54.5 becomes 54.
  EXPECT_EQ(LensKnobX(50, 110), 54);
}

}  // namespace
