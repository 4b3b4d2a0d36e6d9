// The automatic tone balance: its 1 % and 99 % levels, the mapping and the
// saturation lift, the weighting, 8-bit planes and the planes it leaves
// alone.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/vms/vms.h"
#include "effects/crct/tone_bal.h"
#include "tests/effects/crct_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

// Shared by the tests below and never reset by the callback, so a test that checks it sets it to 0
// just before its run.
int g_beforeChangeCalls = 0;
void CountBeforeChange(CanvData*) { ++g_beforeChangeCalls; }

// Builds a state by hand with its counts left at zero, so ToneBalMap can be tried with levels no
// histogram would easily give.
ToneBalState Levels(int low, int mid, int high) {
  ToneBalState s{};
  s.low = low;
  s.mid = mid;
  s.high = high;
  return s;
}

// The low level is the first whose running count exceeds 1 % of the pixels, the high level the
// first whose running count reaches 99 %. For 1000 pixels that is more than 10 and at least 990.
// In the first case 10 is not enough, so low moves on to level 1 (11), and level 200 brings the
// count to exactly 990.
TEST(ToneBal, LevelsOfAThousandPixels) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> counts;  // level, count
    int low, high;
  } cases[] = {
      {"10 at the bottom do not exceed 10", {{0, 10}, {1, 1}, {200, 979}, {250, 10}}, 1, 200},
      {"11 at the bottom exceed 10", {{3, 11}, {100, 978}, {254, 11}}, 3, 254},
      {"989 fall short of 990", {{5, 20}, {60, 969}, {61, 1}, {90, 10}}, 5, 61},
      {"all at one level", {{128, 1000}}, 128, 128},
  };
  for (const Case& c : cases) {
    int32_t counts[256] = {};
    int64_t n = 0;
    for (const auto& [level, count] : c.counts) {
      counts[level] += count;
      n += count;
    }
    // The limits of 10 and 990 hold only for a total of 1000, so a row that does not add up stops
    // the test here.
    ASSERT_EQ(n, 1000) << c.name;
    int32_t low = -1, high = -1;
    ToneBalLevels(counts, n, &low, &high);
    EXPECT_EQ(low, c.low) << c.name;
    EXPECT_EQ(high, c.high) << c.name;
  }
  // With no pixels the levels come out crossed, low 255 above high 0. ToneBalRun has to leave such
  // a plane alone.
  int32_t none[256] = {}, low = -1, high = -1;
  ToneBalLevels(none, 0, &low, &high);
  EXPECT_EQ(low, 255);
  EXPECT_EQ(high, 0);
}

// The map is two straight pieces: low to mid covers 0 to 127, mid to high covers 127 to 255, and
// values outside are clamped. For 0/102/255, 51 gives 51 * 127 / 102 = 63, truncated. The rows
// with low above high, or with mid equal to low, have no lower piece to interpolate on: below mid
// gives 0, mid itself 127.
TEST(ToneBal, MapAndSaturationTable) {
  struct Case {
    int low, mid, high, v, expected;
  } cases[] = {
      {0, 102, 255, 0, 0},     {0, 102, 255, 51, 63},    {0, 102, 255, 102, 127}, {0, 102, 255, 178, 190},
      {0, 102, 255, 255, 255}, {20, 68, 140, 10, 0},     {20, 68, 140, 44, 63},   {20, 68, 140, 140, 255},
      {20, 68, 140, 200, 255}, {255, 153, 0, 152, 0},    {255, 153, 0, 153, 127}, {255, 153, 0, 154, 255},
      {50, 50, 52, 50, 127},   {50, 50, 52, 49, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToneBalMap(Levels(c.low, c.mid, c.high), c.v), c.expected)
        << c.low << "/" << c.mid << "/" << c.high << " at " << c.v;
  // 255 * (i / 255)^0.86998..., truncated.
  uint8_t table[256];
  ToneBalSatTable(table);
  const std::pair<int, int> entries[] = {{0, 0},     {1, 2},     {16, 22},   {32, 41},
                                         {64, 76},   {100, 112}, {200, 206}, {254, 254}, {255, 255}};
  for (const auto& [i, expected] : entries) EXPECT_EQ(table[i], expected) << "entry " << i;
}

// 40 by 25 pixels: 10 black, one of level 1, 979 of level 200, 10 of 250.
TEST_F(CrctTest, ToneBalHistogramOfAThousandPixelPlane) {
  DocCanvas canvas(40, 25);
  for (int i = 0; i < 1000; ++i) {
    // A pixel's level is its largest channel, not a weighted grey: here the green of 200 decides.
    Bgr c = {60, 200, 10};  // level 200
    if (i < 10) c = {0, 0, 0};
    if (i == 10) c = {0, 0, 1};
    if (i >= 990) c = {250, 0, 0};
    canvas.SetColor(0, i % 40, i / 40, c);
  }
  // Not initialised here, so the exact counts below also require ToneBalHistogram to clear them
  // first.
  ToneBalState s;
  ToneBalHistogram(canvas.get(), &s);
  EXPECT_EQ(s.pixels, 1000);
  EXPECT_EQ(s.counts[0], 10);
  EXPECT_EQ(s.counts[1], 1);
  EXPECT_EQ(s.counts[200], 979);
  EXPECT_EQ(s.counts[250], 10);
  EXPECT_EQ(s.largest, 979);
  EXPECT_EQ(s.low, 1);
  EXPECT_EQ(s.high, 200);
  // mid lies 40 % of the way from low to high, truncated: 1 + 0.4 * 199 = 80.6, so 80.
  EXPECT_EQ(s.mid, 80);
}

// Only the part of a layer inside the canvas counts.
TEST_F(CrctTest, ToneBalHistogramCountsInsideTheCanvasOnly) {
  DocCanvas canvas(4, 2);
  // The layer starts two columns left of the canvas and one row down, so only its pixels (2, 0)
  // and (3, 0) fall inside. The other six stay white, and would show up in counts[255] if they
  // were counted.
  const int layer = canvas.AddLayer(-2, 1, 4, 2, {255, 255, 255}, 255);
  canvas.SetColor(layer, 2, 0, {10, 0, 0});
  canvas.SetColor(layer, 3, 0, {0, 20, 0});
  canvas->curPlane = PlaneIndexOf(layer, kPlaneColor);
  ToneBalState s;
  ToneBalHistogram(canvas.get(), &s);
  EXPECT_EQ(s.pixels, 2);
  EXPECT_EQ(s.counts[10], 1);
  EXPECT_EQ(s.counts[20], 1);
  EXPECT_EQ(s.counts[255], 0);
}

// 10 by 10: two black, two white, a reddish pixel and grey 102 elsewhere:
// levels 0, 102, 255, so grey 102 becomes 127 and the red gains saturation.
class ToneBalFixture : public CrctTest {
 protected:
  static void FillFixture(DocCanvas& canvas) {
    // Two black and two white pixels are the fewest that work: among 100 pixels a single black one
    // equals 1 % without exceeding it, and a single white one lets the grey reach 99 % first.
    for (int i = 0; i < 100; ++i) canvas.SetColor(0, i % 10, i / 10, {102, 102, 102});
    canvas.SetColor(0, 0, 0, {0, 0, 0});
    canvas.SetColor(0, 1, 0, {0, 0, 0});
    canvas.SetColor(0, 2, 0, {255, 255, 255});
    canvas.SetColor(0, 3, 0, {255, 255, 255});
    canvas.SetColor(0, 4, 0, {51, 51, 102});
  }
};

TEST_F(ToneBalFixture, StretchesAndLifts) {
  DocCanvas canvas(10, 10);
  FillFixture(canvas);
  ToneBalState s;
  ToneBalHistogram(canvas.get(), &s);
  EXPECT_EQ(s.low, 0);
  EXPECT_EQ(s.high, 255);
  EXPECT_EQ(s.mid, 102);
  g_beforeChangeCalls = 0;
  ASSERT_EQ(ToneBalRun(canvas.get(), CountBeforeChange), 1);
  EXPECT_EQ(g_beforeChangeCalls, 1);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(canvas.GetColor(0, 2, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(canvas.GetColor(0, 5, 5), (Bgr{127, 127, 127}));
  // Mapped to (127, 63, 63), saturation 128 lifted to 140: (127, 57, 57).
  EXPECT_EQ(canvas.GetColor(0, 4, 0), (Bgr{57, 57, 127}));
}

TEST_F(ToneBalFixture, KeepsWhatIsNotWeighted) {
  struct Case {
    const char* name;
    int selection, protect, opacity;
  } cases[] = {
      {"outside the selection", 255, 0, 255},
      {"protected", 0, 255, 255},
      {"opacity 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    DocCanvas canvas(10, 10);
    FillFixture(canvas);
    // In the selection mask 0 is selected and 255 is outside, so only pixel (4, 0) is shut out.
    if (c.selection) {
      SelMaskAlloc(canvas.get(), 1);
      g_Vms.VmsSetPixel(canvas->selMask, 4, 0, c.selection);
    }
    if (c.protect) {
      const int mask = canvas.AddMask(0, 0);
      canvas.SetValue(0, mask, 4, 0, c.protect);
      // The mask protects only once this flag is set; its values alone are not enough.
      canvas.Plane(0, mask).protectSet = 1;
    }
    // Global state, so it is set in every case rather than carried over from the one before.
    g_AppState.paint.opacity = c.opacity;
    ToneBalRun(canvas.get(), nullptr);
    EXPECT_EQ(canvas.GetColor(0, 4, 0), (Bgr{51, 51, 102})) << c.name;
    // Opacity 0 holds back the whole plane; in the other cases the grey must still change, which
    // shows that only the one pixel was spared.
    if (c.opacity) {
      EXPECT_EQ(canvas.GetColor(0, 5, 5), (Bgr{127, 127, 127})) << c.name;
    }
    SelMaskFree(canvas.get());
  }
}

TEST_F(CrctTest, ToneBalOnAnAlphaPlane) {
  DocCanvas canvas(10, 10);
  // The same spread as the colour fixture, 0, 102 and 255, but each byte is its own level and
  // there is no saturation to lift: 51 simply becomes 63.
  canvas.FillValue(0, kPlaneAlpha, 102);
  canvas.SetValue(0, kPlaneAlpha, 0, 0, 0);
  canvas.SetValue(0, kPlaneAlpha, 1, 0, 0);
  canvas.SetValue(0, kPlaneAlpha, 2, 0, 255);
  canvas.SetValue(0, kPlaneAlpha, 3, 0, 255);
  canvas.SetValue(0, kPlaneAlpha, 4, 0, 51);
  // A protect plane does not weigh on an alpha plane.
  const int mask = canvas.AddMask(0, 255);
  canvas.Plane(0, mask).protectSet = 1;
  canvas->curPlane = kPlaneAlpha;
  ASSERT_EQ(ToneBalRun(canvas.get(), nullptr), 1);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 5, 5), 127);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 4, 0), 63);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 2, 0), 255);
  EXPECT_EQ(canvas.GetColor(0, 5, 5), (Bgr{255, 255, 255})) << "the colour plane is not touched";
}

// A plane with no pixel inside the canvas, or of one level, would be thrown
// to black and white: it is left as it is, with no undo level.
TEST_F(CrctTest, ToneBalLeavesPlanesWithoutASpread) {
  {
    DocCanvas canvas(4, 4);
    // Wholly outside the canvas, so the histogram is empty and the levels cross. Mapping with them
    // would turn 30 and 100 into 0 and 200 into 255.
    const int layer = canvas.AddLayer(10, 10, 3, 3, {30, 100, 200}, 255);
    canvas->curPlane = PlaneIndexOf(layer, kPlaneColor);
    g_beforeChangeCalls = 0;
    EXPECT_EQ(ToneBalRun(canvas.get(), CountBeforeChange), 0);
    // The callback must not run either, since the decision to leave the plane comes before it.
    EXPECT_EQ(g_beforeChangeCalls, 0);
    EXPECT_EQ(canvas.GetColor(layer, 1, 1), (Bgr{30, 100, 200}));
  }
  {
    DocCanvas canvas(4, 4, {30, 100, 150});
    g_beforeChangeCalls = 0;
    EXPECT_EQ(ToneBalRun(canvas.get(), CountBeforeChange), 0);
    EXPECT_EQ(g_beforeChangeCalls, 0);
    EXPECT_EQ(canvas.GetColor(0, 2, 2), (Bgr{30, 100, 150}));
  }
}

}  // namespace
