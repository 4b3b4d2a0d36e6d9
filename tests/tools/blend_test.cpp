// The row blender: each blend kind at the extremes of its weights, the
// channel locks, the density, the protect masks and the planes it can meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "tests/core/doc_fixture.h"
#include "tools/stroke/paint_rand.h"
#include "tools/stroke/pen_blend.h"

namespace {

// One pixel blended at x = 1 of row 1 of a 4 by 3 canvas.
struct Pixel {
  Bgr colour;
  int alpha;
};

class BlendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
    g_AppState.paint.density = 255;
    g_AppState.channelLockMode = 0;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
    g_AppState.noAlphaUpdate = 0;
  }
  void TearDown() override { g_AppState = saved; }

  // Blends source s with alpha sa at weight w and mask m over a pixel of
  // colour d and alpha a.
  static Pixel Blend(Bgr d, int a, Bgr s, int sa, int w, int m, int kind) {
    DocCanvas canvas(4, 3, d, a);
    return BlendOn(canvas, 0, s, sa, w, m, kind);
  }
  static Pixel BlendOn(DocCanvas& canvas, int plane, Bgr s, int sa, int w, int m, int kind) {
    canvas->curPlane = plane;
    const uint8_t colour[4] = {static_cast<uint8_t>(s.b), static_cast<uint8_t>(s.g), static_cast<uint8_t>(s.r), 0};
    const uint8_t weight = static_cast<uint8_t>(w), alpha = static_cast<uint8_t>(sa);
    const uint8_t mask = static_cast<uint8_t>(m);
    EXPECT_EQ(PenBlendRow(canvas.get(), colour, &weight, &alpha, &mask, kind, 1, 1, 1), 1);
    return {canvas.GetColor(0, 1, 1), canvas.GetValue(0, 1, 1, 1)};
  }
  AppState saved;
};

TEST_F(BlendTest, KindsAtTheirExtremes) {
  const Bgr grey{100, 100, 100}, red{0, 0, 255};
  struct Case {
    const char* name;
    int alpha, sourceAlpha, weight, mask, opacity, kind;
    Bgr colour;
    int wantAlpha;
  } cases[] = {
      {"full paint", 255, 0, 255, 0, 255, kSrcPaint, red, 255},
      {"opacity 0", 255, 0, 255, 0, 0, kSrcPaint, grey, 255},
      {"weight 0", 120, 0, 0, 0, 255, kSrcPaint, grey, 120},
      {"mask 255", 120, 0, 255, 255, 255, kSrcPaint, grey, 120},
      // On a transparent pixel the paint takes the source colour, alpha = e.
      {"on transparent, full", 0, 0, 255, 0, 255, kSrcPaint, red, 255},
      {"on transparent, half", 0, 0, 128, 0, 255, kSrcPaint, red, 128},
      // A transparent pixel of no weight keeps its hidden colour.
      {"on transparent, weight 0", 0, 0, 0, 0, 255, kSrcPaint, grey, 0},
      {"on transparent, mask 255", 0, 0, 255, 255, 255, kSrcPaint, grey, 0},
      {"on transparent, opacity 0", 0, 0, 255, 0, 0, kSrcPaint, grey, 0},
      {"eraser, full", 255, 0, 255, 0, 255, kSrcAlphaMove, red, 0},
      {"toward a source alpha", 255, 100, 255, 0, 255, kSrcAlphaMove, red, 100},
      {"keep the alpha", 40, 0, 255, 0, 255, kSrcKeepAlpha, red, 40},
  };
  for (const Case& c : cases) {
    g_AppState.paint.opacity = c.opacity;
    const Pixel p = Blend(grey, c.alpha, red, c.sourceAlpha, c.weight, c.mask, c.kind);
    EXPECT_EQ(p.colour, c.colour) << c.name;
    EXPECT_EQ(p.alpha, c.wantAlpha) << c.name;
  }
}

TEST_F(BlendTest, HalfWeightsFollowTheProductTable) {
  const Bgr d{10, 200, 90}, s{250, 0, 30};
  g_AppState.paint.opacity = 180;
  const int e = MulT(MulT(200, 180), 255 - 60);
  const Pixel over = Blend(d, 255, s, 0, 200, 60, kSrcAlphaMove);
  EXPECT_EQ(over.colour.b, MulT(d.b, 255 - e) + MulT(s.b, e));
  EXPECT_EQ(over.colour.g, MulT(d.g, 255 - e) + MulT(s.g, e));
  EXPECT_EQ(over.alpha, MulT(255, 255 - e));
  // Over a half-transparent pixel the old colour counts by its alpha.
  const Pixel paint = Blend(d, 64, s, 0, 200, 60, kSrcPaint);
  const int t = (64 * d.b + e * s.b) / (64 + e);
  EXPECT_EQ(paint.colour.b, MulT(t, 255 - e) + MulT(s.b, e));
  EXPECT_EQ(paint.alpha, MulT(64, 255 - e) + e);
}

TEST_F(BlendTest, ChannelLocksKeepTheirChannelAndTheAlpha) {
  const Bgr grey{128, 128, 128}, red{0, 0, 255};
  // Green locked in RGB mode: a red brush changes only red and blue.
  g_AppState.channelMayChange[1] = 0;
  Pixel p = Blend(grey, 30, red, 0, 255, 0, kSrcPaint);
  EXPECT_EQ(p.colour, (Bgr{0, 128, 255}));
  EXPECT_EQ(p.alpha, 30) << "any lock leaves the layer alpha as it was";
  for (int lock = 0; lock < 3; ++lock) {
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
    g_AppState.channelMayChange[lock] = 0;
    p = Blend(grey, 255, red, 0, 255, 0, kSrcPaint);
    const int want[3] = {lock == 2 ? 128 : 0, lock == 1 ? 128 : 0, lock == 0 ? 128 : 255};
    EXPECT_EQ(p.colour, (Bgr{want[0], want[1], want[2]})) << "lock " << lock;
  }
  // HSV mode, value locked: the hue of the brush at the grey's value.
  for (int32_t& f : g_AppState.channelMayChange) f = 1;
  g_AppState.channelLockMode = 1;
  g_AppState.channelMayChange[2] = 0;
  p = Blend(Bgr{60, 60, 60}, 255, red, 0, 255, 0, kSrcPaint);
  EXPECT_EQ(p.colour, (Bgr{0, 0, 60}));
  // Hue locked on a grey: the grey's hue (none) with the brush's saturation
  // and value.
  g_AppState.channelMayChange[2] = 1;
  g_AppState.channelMayChange[0] = 0;
  p = Blend(Bgr{60, 60, 60}, 255, Bgr{0, 255, 0}, 0, 255, 0, kSrcPaint);
  EXPECT_EQ(p.colour.r, 255);
}

TEST_F(BlendTest, DensityThinsTheWeightFromTheSeed) {
  DocCanvas canvas(300, 3, Bgr{255, 255, 255}, 255);
  std::vector<uint8_t> colour(300 * 4, 0), weight(300, 255), alpha(300, 0), mask(300, 0);
  auto painted = [&](int density, uint32_t seed) {
    canvas.FillValue(0, 1, 255);
    for (int x = 0; x < 300; ++x) canvas.SetColor(0, x, 1, Bgr{255, 255, 255});
    g_AppState.paint.density = density;
    PaintRandSeed(seed);
    PenBlendRow(canvas.get(), colour.data(), weight.data(), alpha.data(), mask.data(), kSrcPaint, 1, 0, 299);
    int n = 0;
    for (int x = 0; x < 300; ++x) n += canvas.GetColor(0, x, 1).r == 0;
    return n;
  };
  EXPECT_EQ(painted(255, 1), 300);
  EXPECT_EQ(painted(254, 1), 300);
  EXPECT_LE(painted(0, 1), 6);
  const int half = painted(128, 3);
  EXPECT_NEAR(half, 150, 30);
  EXPECT_EQ(painted(128, 3), half) << "the same seed thins the same pixels";
}

TEST_F(BlendTest, ProtectMasksAndOtherPlanes) {
  DocCanvas canvas(4, 3, Bgr{100, 100, 100}, 255);
  const int maskPlane = canvas.AddMask(0, 0);
  canvas.Plane(0, maskPlane).protectSet = 1;
  canvas.SetValue(0, maskPlane, 1, 1, 255);
  canvas->curPlane = 0;
  const uint8_t colour[4] = {0, 0, 255, 0}, weight = 255, alpha = 0;
  uint8_t mask = 0;
  PenApplyRow(canvas.get(), colour, &weight, &alpha, &mask, kSrcPaint, 1, 1, 1, 1);
  EXPECT_EQ(mask, 255) << "the protect row is ORed into the caller's mask";
  EXPECT_EQ(canvas.GetColor(0, 1, 1), (Bgr{100, 100, 100}));
  mask = 0;
  PenApplyRow(canvas.get(), colour, &weight, &alpha, &mask, kSrcPaint, 1, 1, 1, 0);
  EXPECT_EQ(canvas.GetColor(0, 1, 1), (Bgr{0, 0, 255})) << "without addProtect the row is the caller's";

  // A mask plane reads as grey and takes the largest channel; the layer
  // alpha stays.
  canvas.FillValue(0, 1, 77);
  canvas.SetValue(0, maskPlane, 2, 1, 10);
  const Pixel m = BlendOn(canvas, maskPlane, Bgr{40, 200, 90}, 0, 255, 0, kSrcPaint);
  (void)m;
  EXPECT_EQ(canvas.GetValue(0, maskPlane, 1, 1), 200);
  EXPECT_EQ(canvas.GetValue(0, 1, 1, 1), 77);

  // With the no-alpha flag the colour changes and the alpha does not.
  g_AppState.noAlphaUpdate = 1;
  canvas.SetValue(0, maskPlane, 1, 1, 0);
  const Pixel kept = BlendOn(canvas, 0, Bgr{0, 255, 0}, 0, 255, 0, kSrcPaint);
  EXPECT_EQ(kept.colour, (Bgr{0, 255, 0}));
  EXPECT_EQ(kept.alpha, 77);
}

TEST_F(BlendTest, RunsOfFullWeightAmongWeakenedPixels) {
  // Runs of full weight and no mask, at the row's ends and between pixels
  // that a weight or a mask weakens or keeps: in every kind each pixel is
  // as the product table makes it on its own, and the colour plane's
  // fourth byte stays.
  constexpr int n = 12;
  const uint8_t weights[n] = {255, 255, 200, 255, 255, 0, 255, 255, 255, 128, 255, 255};
  const uint8_t masks[n] = {0, 0, 0, 0, 60, 0, 0, 255, 0, 0, 0, 0};
  auto sum = [](int a, int b) { return std::min(255, a + b); };
  for (int kind : {kSrcPaint, kSrcAlphaMove, kSrcKeepAlpha}) {
    DocCanvas canvas(n, 3, Bgr{0, 0, 0}, 255);
    std::vector<uint8_t> before(n * 4), colour(n * 4), alpha(n);
    for (int x = 0; x < n; ++x) {
      for (int c = 0; c < 4; ++c) {
        before[x * 4 + c] = static_cast<uint8_t>(37 * x + 71 * c + 5);
        colour[x * 4 + c] = static_cast<uint8_t>(250 - 23 * x - 61 * c);
      }
      alpha[x] = static_cast<uint8_t>(20 * x + 9);
    }
    c_Vms* image = canvas.Plane(0, 0).image;
    ASSERT_EQ(g_Vms.VmsWriteRow(image, 1, 0, n - 1, before.data()), 1);
    for (int x = 0; x < n; ++x) canvas.SetValue(0, 1, x, 1, 255 - 21 * x);
    canvas->curPlane = 0;
    ASSERT_EQ(PenBlendRow(canvas.get(), colour.data(), weights, alpha.data(), masks, kind, 1, 0, n - 1), 1);
    std::vector<uint8_t> after(n * 4);
    ASSERT_EQ(g_Vms.VmsReadRow(image, 1, 0, n - 1, after.data()), 1);
    for (int x = 0; x < n; ++x) {
      const int e = MulT(weights[x], 255 - masks[x]), a = 255 - 21 * x;
      int want[3], wantAlpha = a;
      for (int c = 0; c < 3; ++c) {
        const int d = before[x * 4 + c], s = colour[x * 4 + c];
        const int t = kind == kSrcPaint && a + e > 0 ? (a * d + e * s) / (a + e) : d;
        want[c] = e == 0 ? d : sum(MulT(255 - e, t), MulT(e, s));
      }
      if (e > 0 && kind == kSrcPaint) wantAlpha = sum(MulT(255 - e, a), e);
      if (e > 0 && kind == kSrcAlphaMove) wantAlpha = sum(MulT(e, alpha[x]), MulT(255 - e, a));
      const std::string at = "kind " + std::to_string(kind) + " pixel " + std::to_string(x);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(after[x * 4 + c], want[c]) << at << " channel " << c;
      EXPECT_EQ(after[x * 4 + 3], before[x * 4 + 3]) << at;
      EXPECT_EQ(canvas.GetValue(0, 1, x, 1), wantAlpha) << at;
    }
  }
}

TEST_F(BlendTest, SpansOffThePlaneAreDropped) {
  DocCanvas canvas(10, 5, Bgr{255, 255, 255}, 255);
  const int layer = canvas.AddLayer(3, 1, 4, 2, Bgr{9, 9, 9}, 255);
  canvas->curPlane = layer * 8;
  std::vector<uint8_t> colour(10 * 4, 0), weight(10, 255), alpha(10, 0), mask(10, 0);
  for (int y : {0, 3, 4}) EXPECT_EQ(PenBlendRow(canvas.get(), colour.data(), weight.data(), alpha.data(), mask.data(), 0, y, 0, 9), 0);
  EXPECT_EQ(PenBlendRow(canvas.get(), colour.data(), weight.data(), alpha.data(), mask.data(), 0, 1, -5, 2), 0);
  // A span over the layer's edges paints the layer's part, each entry at
  // its own column.
  for (int i = 0; i < 10; ++i) colour[i * 4 + 2] = static_cast<uint8_t>(i * 10);
  EXPECT_EQ(PenBlendRow(canvas.get(), colour.data(), weight.data(), alpha.data(), mask.data(), 0, 2, 1, 9), 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.GetColor(layer, x, 1).r, (x + 2) * 10) << x;
}

}  // namespace
