// Levels: the mapping, the limits of the handle drags, the histogram and
// the masked apply on colour and 8-bit planes.
#include <gtest/gtest.h>

#include "core/vms/vms.h"
#include "effects/crct/histg_model.h"
#include "tests/effects/crct_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

// Runs the levels model against numbers worked out by hand. The first two tests need no document:
// one maps single values, the other replays a handle drag as a move followed by its end. The
// CrctTest cases count and change a four-pixel canvas in place, so later steps start from what
// earlier ones left, and the shared opacity in g_AppState must be set before the call it is to
// affect.
HistgLevels Levels(int black, int mid, int white, int channel = kHistgBrightness) {
  return HistgLevels{black, mid, white, channel};
}

// Two straight pieces meet at mid: black to mid gives 0 to 127, mid to white 127 to 255, with
// fractions dropped. With 50/100/200, 75 gives 25 * 127 / 50 = 63.
TEST(Histg, MapByBlackMidWhite) {
  struct Case {
    HistgLevels levels;
    int v, expected;
  } cases[] = {
      {Levels(0, 128, 255), 127, 126}, {Levels(0, 128, 255), 128, 127}, {Levels(0, 128, 255), 255, 255},
      {Levels(0, 128, 255), 0, 0},     {Levels(0, 128, 255), 64, 63},   {Levels(50, 100, 200), 50, 0},
      {Levels(50, 100, 200), 40, 0},   {Levels(50, 100, 200), 75, 63},  {Levels(50, 100, 200), 100, 127},
      {Levels(50, 100, 200), 150, 191}, {Levels(50, 100, 200), 200, 255}, {Levels(50, 100, 200), 230, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HistgMap(c.levels, c.v), c.expected)
        << c.levels.black << "/" << c.levels.mid << "/" << c.levels.white << " at " << c.v;
}

// Handles keep 10 levels apart, and moving black or white puts mid back at its old share of the
// range. Black to 200 stops at 118, and mid becomes 118 + 137 * 128 / 255 = 186.
TEST(Histg, DragLimits) {
  struct Case {
    const char* name;
    HistgLevels start;
    int handle, level;
    HistgLevels expected;
  } cases[] = {
      {"black to 200", Levels(0, 128, 255), kHistgBlack, 200, Levels(118, 186, 255)},
      {"mid to 5", Levels(0, 128, 255), kHistgMid, 5, Levels(0, 10, 255)},
      {"mid to 250", Levels(0, 128, 255), kHistgMid, 250, Levels(0, 245, 255)},
      {"white to 3", Levels(0, 128, 255), kHistgWhite, 3, Levels(0, 69, 138)},
      {"white to 200", Levels(0, 128, 255), kHistgWhite, 200, Levels(0, 100, 200)},
      {"black to 100", Levels(0, 128, 255), kHistgBlack, 100, Levels(100, 177, 255)},
      {"black past 255", Levels(0, 128, 255), kHistgBlack, 400, Levels(118, 186, 255)},
  };
  for (const Case& c : cases) {
    HistgLevels l = c.start;
    // Taken before the move, because the old split around mid is lost once a handle has changed.
    const int d0 = std::abs(l.mid - l.black), d1 = std::abs(l.white - l.mid);
    HistgSetHandle(&l, c.handle, c.level);
    HistgDragEnd(&l, c.handle, d0, d1);
    EXPECT_EQ(l.black, c.expected.black) << c.name;
    EXPECT_EQ(l.mid, c.expected.mid) << c.name;
    EXPECT_EQ(l.white, c.expected.white) << c.name;
  }
  const HistgLevels l = Levels(0, 128, 255);
  // A handle is drawn at x = 8 + level, so mid is at 136.
  EXPECT_EQ(HistgHitHandle(l, 8 + 3), kHistgBlack);
  EXPECT_EQ(HistgHitHandle(l, 136 - 3), kHistgMid);
  EXPECT_EQ(HistgHitHandle(l, 263), kHistgWhite);
  EXPECT_EQ(HistgHitHandle(l, 60), -1);
}

TEST_F(CrctTest, LevelsHistogramAndApply) {
  DocCanvas canvas(4, 1);
  Fill(canvas, {{10, 20, 200}, {60, 100, 30}, {127, 127, 127}, {255, 0, 0}}, 4);
  int32_t counts[256];
  // Brightness is the largest channel of a pixel; the return value is the tallest bin.
  EXPECT_EQ(HistgCount(canvas.get(), kHistgBrightness, counts), 1);
  EXPECT_EQ(counts[200], 1);
  EXPECT_EQ(counts[100], 1);
  EXPECT_EQ(counts[255], 1);
  EXPECT_EQ(HistgCount(canvas.get(), kHistgRed, counts), 1);
  EXPECT_EQ(counts[0], 1);
  // Red only: green and blue stay exactly; outside the selection nothing
  // changes.
  SelMaskAlloc(canvas.get(), 1);
  g_Vms.VmsSetPixel(canvas->selMask, 3, 0, 255);
  ASSERT_EQ(HistgApply(1, Levels(0, 128, 255, kHistgRed), canvas.get(), nullptr, nullptr), 1);
  const std::vector<Bgr> got = Row(canvas, 4);
  EXPECT_EQ(got[0], (Bgr{10, 20, 199}));
  EXPECT_EQ(got[1], (Bgr{60, 100, 29}));
  EXPECT_EQ(got[2], (Bgr{127, 127, 126}));
  EXPECT_EQ(got[3], (Bgr{255, 0, 0}));
  SelMaskFree(canvas.get());
  // Protect planes have no effect on levels; the opacity weighs.
  const int mask = canvas.AddMask(0, 255);
  canvas.Plane(0, mask).protectSet = 1;
  g_AppState.paint.opacity = 0;
  HistgApply(1, Levels(50, 100, 200), canvas.get(), nullptr, nullptr);
  EXPECT_EQ(Row(canvas, 4)[0], (Bgr{10, 20, 199}));
  g_AppState.paint.opacity = 255;
  HistgApply(1, Levels(50, 100, 200), canvas.get(), nullptr, nullptr);
  // All three channels go through the same levels: 10 and 20 lie below black, 199 gives 127 + 99 *
  // 128 / 100 = 253.
  EXPECT_EQ(Row(canvas, 4)[0], (Bgr{0, 0, 253}));
}

TEST_F(CrctTest, LevelsOnAnEightBitPlane) {
  DocCanvas canvas(4, 1);
  canvas.FillValue(0, kPlaneAlpha, 100);
  canvas.SetValue(0, kPlaneAlpha, 1, 0, 150);
  canvas->curPlane = kPlaneAlpha;
  int32_t counts[256];
  // The plane's own bytes are counted even when blue is asked for: three of 100, one of 150.
  EXPECT_EQ(HistgCount(canvas.get(), kHistgBlue, counts), 3);
  EXPECT_EQ(counts[150], 1);
  ASSERT_EQ(HistgApply(1, Levels(50, 100, 200), canvas.get(), nullptr, nullptr), 1);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 0, 0), 127);
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 1, 0), 191);
  EXPECT_EQ(canvas.Plane(0, kPlaneAlpha).image->bits, 8);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{255, 255, 255})) << "the colour plane is not touched";
}

}  // namespace
