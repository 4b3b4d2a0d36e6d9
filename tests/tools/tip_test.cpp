// The brush tips: the images each generator draws, the builder's handling of
// presets, angles, random types and failed builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/port/doc_ui.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_records.h"
#include "tests/tools/paint_guard.h"
#include "tools/stroke/paint_rand.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"

namespace {

struct Tip {
  int w = 0, h = 0;
  std::vector<uint8_t> high, low;
  int Hi(int x, int y) const { return high[static_cast<size_t>(y) * w + x]; }
  int Lo(int x, int y) const { return low[static_cast<size_t>(y) * w + x]; }
  int Value(int x, int y) const { return Hi(x, y) * 256 + Lo(x, y); }
  long Sum() const {
    long s = 0;
    for (uint8_t v : high) s += v;
    return s;
  }
};

// The tip of the paint settings after a build of the type and radii.
Tip Built(int type, double rx, double ry, int angle = 0) {
  PaintState& p = g_AppState.paint;
  p.pen.TipType = type;
  p.pen.radiusX = rx;
  p.pen.radiusY = ry;
  p.pen.tipAngle = angle;
  p.dabCounter = 0;
  EXPECT_EQ(PenTipBuild(0), 1);
  Tip t;
  PenTipDims(&t.w, &t.h);
  t.high.assign(static_cast<size_t>(t.w) * t.h, 0);
  t.low.assign(t.high.size(), 0);
  EXPECT_EQ(PenTipImage(t.high.data(), t.low.data(), t.high.size(), &t.w, &t.h), 1);
  return t;
}

class TipTest : public ::testing::Test {
 protected:
  void SetUp() override { PaintRandSeed(kPaintRandStartSeed); }
  PaintGuard guard;
};

TEST_F(TipTest, SoftTypesAtTheirEdgeCases) {
  struct Case {
    int type;
    double rx, ry;
    int w, h;
    int centreHigh;  // high byte of the four centre pixels
    int cornerHigh;
  } cases[] = {
      {0, 0.5, 0.5, 2, 2, 42, 42},       // one quadrant pixel: all four at the peak
      {1, 0.5, 0.5, 2, 2, 63, 63},
      {2, 0.5, 0.5, 2, 2, 127, 127},
      {15, 0.5, 0.5, 2, 2, 255, 255},
      {3, 0.5, 0.5, 2, 2, 0, 0},         // the rings are 0 at the centre
      {4, 0.5, 0.5, 2, 2, 0, 0},
      {5, 0.5, 0.5, 2, 2, 0, 0},
      {0, 5, 5, 12, 12, 42, 0},
      {15, 5, 5, 12, 12, 255, 0},
      {3, 5, 5, 12, 12, 0, 0},           // and 0 outside the ellipse
      {2, 127, 127, 256, 256, 127, 0},
  };
  for (const Case& c : cases) {
    const Tip t = Built(c.type, c.rx, c.ry);
    const std::string where = "type " + std::to_string(c.type) + " radius " + std::to_string(c.rx);
    ASSERT_EQ(t.w, c.w) << where;
    ASSERT_EQ(t.h, c.h) << where;
    for (int dy : {0, 1})
      for (int dx : {0, 1}) EXPECT_EQ(t.Hi(c.w / 2 - 1 + dx, c.h / 2 - 1 + dy), c.centreHigh) << where;
    EXPECT_EQ(t.Hi(0, 0), c.cornerHigh) << where;
    EXPECT_EQ(t.Hi(c.w - 1, c.h - 1), c.cornerHigh) << where;
  }
}

TEST_F(TipTest, BothRadiiZeroGiveOnePixel) {
  const Tip soft = Built(0, 0, 0);
  ASSERT_EQ(soft.w, 2);
  EXPECT_EQ(soft.Value(0, 0), 32767 / 12);
  EXPECT_EQ(soft.Value(1, 1), 0);
  const Tip square = Built(10, 0, 0);
  EXPECT_EQ(square.Hi(0, 0), 255);
  EXPECT_EQ(square.Hi(1, 0), 0);
}

TEST_F(TipTest, SoftTipsAreSymmetricAndFallAwayFromTheCentre) {
  // At radius 127 the quadrant's squares reach 2.7e8: the weights must still
  // fall from the centre outward along every row and column. The two byte
  // images are mixed each on its own, so the 16-bit value falls steadily
  // only for whole radii; the high byte, which weighs the dabs, always does.
  for (double r : {5.0, 49.5, 100.25, 127.0, 127.5}) {
    const Tip t = Built(0, r, r * 0.75);
    const bool whole = r == std::floor(r);
    auto weight = [&](int x, int y) { return whole ? t.Value(x, y) : t.Hi(x, y); };
    const int cx = t.w / 2, cy = t.h / 2;
    for (int y = cy; y < t.h; ++y)
      for (int x = cx; x + 1 < t.w; ++x) ASSERT_GE(weight(x, y), weight(x + 1, y)) << r << " at " << x << "," << y;
    for (int x = cx; x < t.w; ++x)
      for (int y = cy; y + 1 < t.h; ++y) ASSERT_GE(weight(x, y), weight(x, y + 1)) << r << " at " << x << "," << y;
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) {
        ASSERT_EQ(t.Value(x, y), t.Value(t.w - 1 - x, y));
        ASSERT_EQ(t.Value(x, y), t.Value(x, t.h - 1 - y));
      }
  }
}

TEST_F(TipTest, TheFractionOfRadiusXMixesTheTwoProfiles) {
  // Radius 5 with radius y 5.5 has no fraction in x: exactly radius 5.
  const Tip five = Built(0, 5, 5), mixedY = Built(0, 5, 5.5);
  EXPECT_EQ(five.high, mixedY.high);
  EXPECT_EQ(five.low, mixedY.low);
  // 5.5 lies between 5 and 6 in the same 12 by 12 image.
  const Tip half = Built(0, 5.5, 5.5);
  ASSERT_EQ(half.w, 12);
  const Tip six = Built(0, 6, 6);
  const int x = 11, y = 6;  // the rim of radius 5 at the lower right quarter's edge column
  EXPECT_EQ(five.Hi(x, y), 0);
  EXPECT_GT(half.Hi(x, y), 0);
  EXPECT_EQ(half.Hi(6, 6), 42);
  EXPECT_LT(half.Hi(x, y), six.Hi(x + 1, y + 1) + 1);
}

TEST_F(TipTest, SquareAndFrame) {
  const Tip square = Built(10, 3, 3);
  ASSERT_EQ(square.w, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(square.Hi(x, y), x < 7 && y < 7 ? 255 : 0) << x << "," << y;
      EXPECT_EQ(square.Lo(x, y), 0);
    }
  const Tip frame = Built(11, 2, 1);
  ASSERT_EQ(frame.w, 6);
  ASSERT_EQ(frame.h, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(frame.Hi(x, y), x == 0 || y == 0 || x == 5 || y == 3 ? 255 : 0);
}

TEST_F(TipTest, TheAntiAliasedEllipseIsSymmetricAndCoversItsArea) {
  for (auto [rx, ry] : {std::pair<double, double>{49.5, 49.5}, {20, 10.5}, {100, 60}, {127, 127}}) {
    const Tip t = Built(20, rx, ry);
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) {
        ASSERT_EQ(t.Hi(x, y), t.Hi(t.w - 1 - x, y));
        ASSERT_EQ(t.Hi(x, y), t.Hi(x, t.h - 1 - y));
        ASSERT_EQ(t.Hi(x, y), t.Lo(x, y));
      }
    const double area = 3.14159265358979323846 * rx * ry;
    EXPECT_NEAR(t.Sum() / 255.0, area, 0.02 * area) << rx << " by " << ry;
  }
}

TEST_F(TipTest, RandomTypesChangeFromDabToDabAndRepeatFromTheSameSeed) {
  for (int type : {6, 7, 8, 9, 12, 13, 14}) {
    PaintRandSeed(77);
    const Tip a = Built(type, 12, 9);
    EXPECT_EQ(g_AppState.paint.pen.tipRandom, 1) << type;
    PaintRandSeed(77);
    const Tip again = Built(type, 12, 9);
    EXPECT_EQ(a.high, again.high) << "type " << type;
    EXPECT_EQ(a.low, again.low) << "type " << type;
    // The next dab's tip (the image hand-out rebuilds a random tip).
    g_AppState.paint.dabCounter = 1;
    Tip next = a;
    ASSERT_EQ(PenTipImage(next.high.data(), next.low.data(), next.high.size(), &next.w, &next.h), 1);
    EXPECT_NE(next.high, a.high) << "type " << type;
    long drawn = 0;
    for (uint8_t v : a.high) drawn += v != 0;
    EXPECT_GT(drawn, 0) << "type " << type;
  }
  EXPECT_EQ(Built(0, 12, 9).Sum() > 0, true);
  EXPECT_EQ(g_AppState.paint.pen.tipRandom, 0);
}

TEST_F(TipTest, SparseSoftStaysInsideTheEllipseWithAFallOff) {
  const Tip t = Built(13, 20, 20);
  int on = 0;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      const long v = static_cast<long>(x - 20) * (x - 20) * 400 + static_cast<long>(y - 20) * (y - 20) * 400;
      if (v > 160000) {
        EXPECT_EQ(t.Value(x, y), 0);
        continue;
      }
      if (!t.Value(x, y)) continue;
      ++on;
      EXPECT_EQ(t.Value(x, y), static_cast<int>(65535 - v * 65535.0 / 160000) >> 1);
    }
  // About a tenth of the ellipse's 1,257 pixels.
  EXPECT_GT(on, 60);
  EXPECT_LT(on, 200);
  EXPECT_EQ(Built(13, 0.5, 20).Sum(), 0) << "a truncated radius of 0 leaves the sparse tip empty";
}

TEST_F(TipTest, AutomatonCellsBeyondTheTipAndTheGridAreDead) {
  // A tip wider than the grid: the build must neither read nor write beyond
  // it, and the columns beyond it stay empty.
  TipRadii r = TipRadiiOf(127.9, 127.9);
  TipPixels wide;
  wide.Reset(r);
  wide.w = wide.h = 300;  // as a caller with a wider tip would hand it
  wide.high.assign(300u * 300u, 0);
  wide.low.assign(300u * 300u, 0);
  TipDraw(kTipAutomaton, r, 0, &wide);
  for (int y = 0; y < 300; ++y)
    for (int x = 256; x < 300; ++x) ASSERT_EQ(wide.high[static_cast<size_t>(y) * 300 + x], 0) << x << "," << y;
}

TEST_F(TipTest, PresetsChooseRadiiAndTypeOnReload) {
  const PenPreset kept = g_PenPresets[3];
  g_PenPresets[3].radiusX = 7.5;
  g_PenPresets[3].radiusY = 4;
  g_PenPresets[3].shape = 2;
  g_AppState.paint.pen.curPreset = 3;
  ASSERT_EQ(PenTipBuild(1), 1);
  EXPECT_EQ(g_AppState.paint.pen.radiusX, 7.5);
  EXPECT_EQ(g_AppState.paint.pen.TipType, kTipSparseSoft);
  EXPECT_EQ(g_AppState.paint.pen.rx2ry2, 49 * 16);
  EXPECT_EQ(PenTipSize(), 10);
  const int shapes[] = {0, 15, 13, 10, 20};
  for (int shape = 0; shape < 5; ++shape) EXPECT_EQ(TipTypeOfShape(shape), shapes[shape]);
  EXPECT_EQ(TipTypeOfShape(9), 0);
  g_PenPresets[3] = kept;
}

TEST_F(TipTest, AnAngleTurnsTheTip) {
  const Tip straight = Built(10, 10, 2);
  const Tip turned = Built(10, 10, 2, 90);
  EXPECT_EQ(turned.w, straight.h);
  EXPECT_EQ(turned.h, straight.w);
}

TEST_F(TipTest, RadiiFromOutsideTheirRangeAreHeld) {
  const Tip huge = Built(0, 1e9, std::nan(""));
  EXPECT_EQ(huge.w, 256);
  EXPECT_EQ(huge.h, 2);
  const Tip negative = Built(0, -4, -4);
  EXPECT_EQ(negative.w, 2);
}

// A builder whose images cannot be made keeps the tip it had, and the
// ellipse says so once a run under the program's title.
std::vector<std::string> g_messages;
void Collect(const char* text) { g_messages.push_back(text); }
DibRec* Refuse(int, int) { return nullptr; }

TEST_F(TipTest, AFailedBuildKeepsTheOldTip) {
  const Tip before = Built(0, 6, 6);
  DocSetMessageSink(Collect);
  g_messages.clear();
  const TipImageMaker previous = PenTipSetImageMaker(Refuse);
  for (int type : {0, 20, 20, 13}) {
    g_AppState.paint.pen.TipType = type;
    g_AppState.paint.pen.radiusX = g_AppState.paint.pen.radiusY = 30 + type;
    EXPECT_EQ(PenTipBuild(0), 0);
  }
  PenTipSetImageMaker(previous);
  DocSetMessageSink(nullptr);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], "メモリー不足");
  Tip after;
  PenTipDims(&after.w, &after.h);
  after.high.assign(static_cast<size_t>(after.w) * after.h, 0);
  after.low = after.high;
  g_AppState.paint.pen.tipRandom = 0;
  ASSERT_EQ(PenTipImage(after.high.data(), after.low.data(), after.high.size(), &after.w, &after.h), 1);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.high, before.high);
  // Too small a buffer is refused, with the size told.
  int w = 0, h = 0;
  EXPECT_EQ(PenTipImage(after.high.data(), after.low.data(), 3, &w, &h), 0);
  EXPECT_EQ(w, before.w);
}

TEST_F(TipTest, TheEllipseIsReusedWhileTheRadiiStay) {
  const Tip first = Built(20, 30, 20);
  Built(0, 8, 8);
  g_AppState.paint.pen.radiusX = 30;
  g_AppState.paint.pen.radiusY = 20;
  // The ellipse of the same radii comes back from what the builder kept,
  // without drawing anything new.
  const TipImageMaker previous = PenTipSetImageMaker(Refuse);
  PaintState& p = g_AppState.paint;
  p.pen.TipType = 20;
  EXPECT_EQ(PenTipBuild(0), 1);
  EXPECT_EQ(p.tipHigh->width, first.w);
  EXPECT_EQ(std::memcmp(DibRecRow(p.tipHigh, first.h / 2), &first.high[static_cast<size_t>(first.h / 2) * first.w],
                        static_cast<size_t>(first.w)),
            0);
  PenTipSetImageMaker(previous);
}

}  // namespace
