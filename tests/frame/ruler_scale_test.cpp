// The rulers' scale: unit values per mode and resolution, and where the
// ticks and labels fall per unit, zoom and scroll position.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "frame/canvas/ruler_scale.h"

namespace {

// Checks the rulers' arithmetic in two stages, both driven by tables. The first turns a pixel
// index into unit values for a mode and resolution; the second lays out the ticks of a whole axis
// for a canvas record with its zoom maps built. One layout table serves both axes, so the
// horizontal and vertical rulers are held to the same positions, kinds, values and labels.
struct UnitCase {
  int mode, i, dpi;
  bool ok;
  int v, n;
};

TEST(RulerScale, UnitValuesPerModeRoundHalvesAwayFromZero) {
  // Here v is the fine count that places ticks and n the whole unit: half millimetres and
  // millimetres, or fiftieths of an inch and inches. Pixel 14 at 72 dpi is 14 / 72 * 25.4 = 4.94
  // mm, so v is 10 and n is 5. Rows with an exact half, such as 2.5 mm giving 3, tell rounding
  // away from zero from rounding to even.
  const UnitCase cases[] = {
      {kRulerPixels, 0, 72, true, 0, 0},
      {kRulerPixels, 37, 0, true, 37, 37},            // pixels need no resolution
      {kRulerMillimetres, 14, 72, true, 10, 5},       // 9.88 half mm, 4.94 mm
      {kRulerMillimetres, 7, 72, true, 5, 2},         // 4.94, 2.47
      {kRulerMillimetres, 71, 72, true, 50, 25},      // 50.09, 25.05
      {kRulerMillimetres, 5, 254, true, 1, 1},        // 0.5 mm exactly in single precision
      {kRulerMillimetres, 25, 254, true, 5, 3},       // 2.5 mm
      {kRulerInches, 19, 100, true, 10, 0},           // 9.5 fiftieths
      {kRulerInches, 99, 100, true, 50, 1},           // 0.99 inch
      {kRulerInches, 150, 100, true, 75, 2},          // 1.5 inches
      {kRulerMillimetres, 10, 0, false, 0, 0},        // no resolution: no length
      {kRulerInches, 10, 0, false, 0, 0},
      {kRulerInches, 10, -72, false, 0, 0},
      {kRulerOff, 10, 72, false, 0, 0},
      {7, 10, 72, false, 0, 0},
  };
  for (const UnitCase& c : cases) {
    int v = 0, n = 0;
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " i " << c.i << " dpi " << c.dpi);
    ASSERT_EQ(RulerUnitValues(c.mode, c.i, c.dpi, &v, &n), c.ok);
    // A refused mode or resolution is checked by the return value alone.
    if (!c.ok) continue;
    EXPECT_EQ(v, c.v);
    EXPECT_EQ(n, c.n);
  }
}

// A canvas record with the ruler's view of one axis set up.
std::unique_ptr<CanvData> Canvas(int mode, int dpi, double zoom, int width, int height, int hScroll, int vScroll) {
  auto canvas = std::make_unique<CanvData>();
  canvas->rulerMode = mode;
  canvas->resolution = dpi;
  canvas->zoom = zoom;
  canvas->width = width;
  canvas->height = height;
  canvas->hScrollPos = hScroll;
  canvas->vScrollPos = vScroll;
  // The maps are built last, once zoom and size stand in the record.
  CanvBuildZoomMaps(canvas.get());
  return canvas;
}

// One tick written as position, kind (M long, m short), value and whether
// the label is drawn.
struct Tick {
  // Counted from the ruler's start: the picture's origin is at 8, less the scroll. Value 50 at 100
  // per cent scrolled by 30 stands at 8 + 50 - 30 = 28, and ticks scrolled out before the start
  // keep negative positions.
  int pos;
  char kind;
  int value;
  bool label;
};

// One axis of a picture with the ticks expected on it. The size is in picture pixels, before the
// zoom; the leading ticks are compared one by one and the rest only by their number.
struct LayoutCase {
  const char* name;
  int mode, dpi;
  double zoom;
  int size, scroll;
  std::vector<Tick> first;  // the leading ticks
  size_t count;             // all ticks of the axis
};

void ExpectLayout(const LayoutCase& c, int vertical) {
  // The tested size and scroll go to one axis, while the other gets a size of 3 and no scroll. A
  // layout that read the wrong axis would then give other ticks.
  auto canvas = vertical ? Canvas(c.mode, c.dpi, c.zoom, 3, c.size, 0, c.scroll)
                         : Canvas(c.mode, c.dpi, c.zoom, c.size, 3, c.scroll, 0);
  const std::vector<RulerTick> ticks = RulerLayout(canvas.get(), vertical);
  ASSERT_EQ(ticks.size(), c.count);
  // Stops here if fewer ticks came than are listed, since the loop indexes both vectors by the
  // same k.
  ASSERT_LE(c.first.size(), ticks.size());
  for (size_t k = 0; k < c.first.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "tick " << k);
    EXPECT_EQ(ticks[k].pos, c.first[k].pos);
    EXPECT_EQ(ticks[k].major, c.first[k].kind == 'M');
    EXPECT_EQ(ticks[k].value, c.first[k].value);
    EXPECT_EQ(ticks[k].label, c.first[k].label);
  }
}

// In pixel mode a tick falls on every 10 pixels and a long one on every 50, so 120 pixels give 12
// ticks, and 101 give 11 because pixel 100 still counts. In the other modes a tick falls where the
// fine count reaches a multiple of 10, long at multiples of 50: at 72 dpi column 14 is the first
// to round to 10 half millimetres, which puts 5 mm at 8 + 14 = 22. Inch ticks carry the rounded
// whole inch, so neighbours repeat a value.
const LayoutCase kLayouts[] = {
    {"pixels at 100 per cent", kRulerPixels, 72, 100, 120, 0,
     {{8, 'M', 0, true}, {18, 'm', 10, false}, {28, 'm', 20, false}, {38, 'm', 30, false}, {48, 'm', 40, false},
      {58, 'M', 50, true}, {68, 'm', 60, false}, {78, 'm', 70, false}, {88, 'm', 80, false}, {98, 'm', 90, false},
      {108, 'M', 100, true}, {118, 'm', 110, false}},
     12},
    {"pixels at 100 per cent scrolled", kRulerPixels, 72, 100, 120, 30,
     {{-22, 'M', 0, true}, {-12, 'm', 10, false}, {-2, 'm', 20, false}, {8, 'm', 30, false}, {18, 'm', 40, false},
      {28, 'M', 50, true}},
     12},
    {"pixels at 50 per cent: every long tick labelled", kRulerPixels, 72, 50, 200, 0,
     {{8, 'M', 0, true}, {13, 'm', 10, false}, {18, 'm', 20, false}, {23, 'm', 30, false}, {28, 'm', 40, false},
      {33, 'M', 50, true}, {38, 'm', 60, false}, {43, 'm', 70, false}, {48, 'm', 80, false}, {53, 'm', 90, false},
      {58, 'M', 100, true}},
     20},
    // Long ticks exactly 20 pixels apart: the second label is too near.
    {"pixels at 40 per cent", kRulerPixels, 72, 40, 101, 0,
     {{8, 'M', 0, true}, {12, 'm', 10, false}, {16, 'm', 20, false}, {20, 'm', 30, false}, {24, 'm', 40, false},
      {28, 'M', 50, false}, {32, 'm', 60, false}, {36, 'm', 70, false}, {40, 'm', 80, false}, {44, 'm', 90, false},
      {48, 'M', 100, true}},
     11},
    {"pixels at 25 per cent: every second label left out", kRulerPixels, 72, 25, 201, 0,
     {{8, 'M', 0, true}, {10, 'm', 10, false}, {13, 'm', 20, false}, {15, 'm', 30, false}, {18, 'm', 40, false},
      {20, 'M', 50, false}, {23, 'm', 60, false}, {25, 'm', 70, false}, {28, 'm', 80, false}, {30, 'm', 90, false},
      {33, 'M', 100, true}, {35, 'm', 110, false}, {38, 'm', 120, false}, {40, 'm', 130, false}, {43, 'm', 140, false},
      {45, 'M', 150, false}, {48, 'm', 160, false}, {50, 'm', 170, false}, {53, 'm', 180, false}, {55, 'm', 190, false},
      {58, 'M', 200, true}},
     21},
    {"pixels at 400 per cent: short ticks unlabelled", kRulerPixels, 72, 400, 60, 0,
     {{8, 'M', 0, true}, {48, 'm', 10, false}, {88, 'm', 20, false}}, 6},
    {"pixels at 500 per cent: short ticks labelled", kRulerPixels, 72, 500, 60, 0,
     {{8, 'M', 0, true}, {58, 'm', 10, true}, {108, 'm', 20, true}, {158, 'm', 30, true}, {208, 'm', 40, true},
      {258, 'M', 50, true}},
     6},
    {"millimetres at 72 dpi", kRulerMillimetres, 72, 100, 150, 0,
     {{8, 'M', 0, true}, {22, 'm', 5, false}, {36, 'm', 10, false}, {50, 'm', 15, false}, {64, 'm', 20, false},
      {79, 'M', 25, true}},
     11},
    {"inches at 72 dpi", kRulerInches, 72, 100, 250, 0,
     {{8, 'M', 0, true}, {22, 'm', 0, false}, {37, 'm', 0, false}, {51, 'm', 1, false}, {65, 'm', 1, false},
      {80, 'M', 1, true}, {94, 'm', 1, false}},
     18},
    // Many columns share one value: the tick stands at the first of them.
    {"millimetres at 2540 dpi", kRulerMillimetres, 2540, 100, 600, 0, {{8, 'M', 0, true}, {483, 'm', 5, false}}, 2},
    {"millimetres without a resolution", kRulerMillimetres, 0, 100, 200, 0, {}, 0},
    {"inches without a resolution", kRulerInches, 0, 100, 200, 0, {}, 0},
    {"ruler off", kRulerOff, 72, 100, 200, 0, {}, 0},
    {"empty picture", kRulerPixels, 72, 100, 0, 0, {}, 0},
};

// The size is taken as the width and the scroll as the horizontal one.
TEST(RulerScale, HorizontalTicksPerUnitZoomAndScroll) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    ExpectLayout(c, 0);
  }
}

// The same table with size and scroll moved to the height and the vertical scroll; the expected
// positions don't change.
TEST(RulerScale, VerticalTicksFollowTheHeightAndVerticalScroll) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    ExpectLayout(c, 1);
  }
}

}  // namespace
