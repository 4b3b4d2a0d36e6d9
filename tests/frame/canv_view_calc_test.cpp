// The view arithmetic: grid snapping, the limits of a dragged layer, the
// layer under a point, the scroll steps and the drag-zoom step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/model/canv_data.h"
#include "frame/canvas/canv_view_calc.h"
#include "res/ids.h"

namespace {

// Checks the canvas view's calculations by calling them with plain numbers, so no window is
// needed. Tests that need canvas state build a zeroed CanvData with BlankRecord and place layers
// in it with PutLayer; the others only pass integers. The record comes from calloc, so this
// deleter gives it back with free, and no image is released with it. Most tests walk a table whose
// last column is the expected result.
struct FreeRecord {
  void operator()(CanvData* c) const { std::free(c); }
};
using Record = std::unique_ptr<CanvData, FreeRecord>;

// Zeroed memory matters: every layer starts without an image and the grid flags start off, so a
// test sets only what it is about.
Record BlankRecord(int width, int height) {
  Record c(static_cast<CanvData*>(std::calloc(1, sizeof(CanvData))));
  c->width = width;
  c->height = height;
  return c;
}

// A layer with a colour plane standing in as present (its image pointer is
// never read here).
void PutLayer(CanvData* c, int layer, int x, int y, int w, int h, int blend) {
  PlaneData& p = c->planes[layer][0];
  p.image = reinterpret_cast<c_Vms*>(&c->planes[layer][0]);
  // Blend mode 0 makes the layer hidden; the tests pass 1 for a visible one.
  p.x = x, p.y = y, p.width = w, p.height = h, p.blendMode = blend;
}

}  // namespace

TEST(CanvViewCalc, GridSnapRoundsToTheNearestLineAndKeepsTheGrabOffset) {
  struct Case { int v, step, offset, want; } cases[] = {
      {0, 16, 0, 0},   {7, 16, 0, 0},    {8, 16, 0, 16},  {23, 16, 0, 16}, {24, 16, 0, 32},
      {21, 16, 5, 21}, {40, 16, 5, 53},  {-9, 16, 0, 0},  {10, 10, 25, 15},
      // A step of 0 from a damaged settings file snaps nothing.
      {13, 0, 5, 13},  {13, -4, 0, 13},
  };
  // The value itself is rounded, and then the remainder of offset by step is added: 40 with step
  // 16 goes to 48, plus 5 is 53, and 10 with offset 25 and step 10 gives 10 + 5 = 15. The division
  // truncates toward zero, so -9 + 8 = -1 lands on 0. A step of 0 or less returns the value
  // without the offset.
  for (const Case& c : cases) EXPECT_EQ(CanvGridSnap(c.v, c.step, c.offset), c.want) << c.v << "/" << c.step;
}

TEST(CanvViewCalc, SnappingNeedsBothTheSnapAndTheShownFlag) {
  Record c = BlankRecord(100, 100);
  c->grid[kGridStepX] = 16, c->grid[kGridStepY] = 10;
  struct Case {
    int snap, shown, wantX, wantY;
  } cases[] = {{0, 0, 9, 14}, {1, 0, 9, 14}, {0, 1, 9, 14}, {1, 1, 16, 10}};
  for (const Case& k : cases) {
    c->grid[kGridSnap] = k.snap, c->grid[kGridShown] = k.shown;
    // The point is snapped in place, so it is set again for each case. With both flags on, 9 goes
    // to 16 on the 16-pixel step and 14 to 10 on the 10-pixel step.
    int x = 9, y = 14;
    CanvSnapPoint(c.get(), &x, &y, 0, 0);
    EXPECT_EQ(x, k.wantX);
    EXPECT_EQ(y, k.wantY);
  }
}

TEST(CanvViewCalc, ADraggedLayerKeepsTenPixelsOfTheCanvasWithinReach) {
  struct Case { int pos, size, want; } cases[] = {
      {0, 100, 0}, {-90, 100, -90}, {-91, 100, -90}, {-5000, 100, -90}, {90, 100, 90}, {91, 100, 90}, {4000, 100, 90},
  };
  // The limits are size - 10 on both sides of 0, here -90 and 90. The size is the canvas side; the
  // layer's own size plays no part.
  for (const Case& c : cases) EXPECT_EQ(CanvClampLayerPos(c.pos, c.size), c.want) << c.pos;
}

TEST(CanvViewCalc, TheLayerUnderAPointIsTheTopmostVisibleOne) {
  Record c = BlankRecord(100, 100);
  PutLayer(c.get(), 0, 0, 0, 100, 100, 1);
  PutLayer(c.get(), 1, 10, 10, 20, 20, 1);
  PutLayer(c.get(), 2, 15, 15, 20, 20, 1);
  PutLayer(c.get(), 3, 50, 50, 10, 10, 0);  // hidden
  struct Case { int x, y, want; } cases[] = {
      {12, 12, 1}, {16, 16, 2}, {29, 29, 2}, {30, 30, 2}, {35, 35, 0}, {34, 34, 2},
      {9, 10, 0},  {29, 12, 1}, {30, 12, 0},  // right edge excluded
      {55, 55, 0},  // a hidden layer is never picked through the stack
      {-1, -1, 0}, {500, 500, 0},
  };
  // Layers 1 and 2 overlap from 15 to 29, where the higher one wins. Layer 1 covers 10 to 29, so x
  // = 30 is already past it. A point on no visible layer gives 0, the base layer, even outside the
  // canvas.
  for (const Case& k : cases) EXPECT_EQ(CanvLayerAt(c.get(), k.x, k.y), k.want) << k.x << "," << k.y;
}

TEST(CanvViewCalc, DragZoomStepsEverySixteenPixels) {
  struct Case { int cursor, want; } cases[] = {{100, 0}, {115, 0}, {116, 1}, {300, 1}, {85, 0}, {84, -1}, {-50, -1}};
  // The first argument is the anchor. The result is only a direction: 300 is 200 pixels away and
  // still gives 1, so one call never zooms by several steps.
  for (const Case& c : cases) EXPECT_EQ(CanvDragZoomStep(100, c.cursor), c.want) << c.cursor;
}

TEST(CanvViewCalc, ScrollStepsAreClampedToTheRange) {
  // range 1016 (a picture 1000 wide), client 300: positions 0..716.
  struct Case { CanvScrollRequest request; int position, thumb, want; } cases[] = {
      {kScrollLineOn, 0, 0, 30},      {kScrollLineBack, 100, 0, -30}, {kScrollLineBack, 10, 0, -10},
      {kScrollPageOn, 0, 0, 150},     {kScrollPageBack, 400, 0, -150}, {kScrollPageOn, 700, 0, 16},
      {kScrollThumb, 100, 250, 150},  {kScrollThumb, 100, -20, -100}, {kScrollThumb, 100, 9999, 616},
      {kScrollToStart, 321, 0, -321}, {kScrollToEnd, 16, 0, 700},     {kScrollNone, 50, 0, 0},
  };
  // The result is a distance to move, not a new position. A line is a tenth of the client (30) and
  // a page half of it (150), cut so the position stays within 0 to 1016 - 300 = 716: a page on
  // from 700 moves only 16.
  for (const Case& c : cases)
    EXPECT_EQ(CanvScrollDelta(c.request, c.position, 1016, 300, c.thumb), c.want) << c.request << "@" << c.position;
  // Tiny clients still step by one pixel.
  EXPECT_EQ(CanvScrollDelta(kScrollLineOn, 0, 1016, 5, 0), 1);
  // Half of a 1-pixel client is 0 in whole numbers, so without the minimum of 1 the page step
  // would never move.
  EXPECT_EQ(CanvScrollDelta(kScrollPageOn, 0, 1016, 1, 0), 1);
  // Nothing to scroll: a picture smaller than the client.
  EXPECT_EQ(CanvScrollDelta(kScrollToEnd, 0, 216, 300, 0), 0);
}

TEST(CanvViewCalc, ASmallPictureIsCentredInTheContainer) {
  // The range is the zoomed size plus an 8-pixel margin on each side, and it does not go below 0.
  EXPECT_EQ(CanvScrollRange(200), 216);
  EXPECT_EQ(CanvScrollRange(-40), 0);
  // (client - zoomed - 16) / 2 + 8 when it fits, 8 otherwise.
  EXPECT_EQ(CanvCentreOffset(216, 300), 50);
  // The first argument is the range, margins included, so a picture of 200 is passed as 216.
  EXPECT_EQ(CanvCentreOffset(1016, 300), 8);
  EXPECT_EQ(CanvCentreOffset(300, 300), 8);
  EXPECT_EQ(CanvClampScrollPos(-5, 1016, 300), 0);
  EXPECT_EQ(CanvClampScrollPos(800, 1016, 300), 716);
  // The range is smaller than the client here, so the highest position is 0 rather than 216 - 300.
  EXPECT_EQ(CanvClampScrollPos(40, 216, 300), 0);
}

TEST(CanvViewCalc, EveryToolHasItsButtonRoute) {
  struct Case { int tool; CanvToolRoute route; bool snapshot;
  } cases[] = {
      {CMD_TOOL_BRUSH, kRouteBrush, true},
      {CMD_TOOL_SMUDGE, kRouteBrush, false},
      {CMD_TOOL_BLUR, kRouteBrush, false},
      {CMD_TOOL_CLONE, kRouteBrush, true},
      {CMD_TOOL_RAINBOW, kRouteBrush, false},
      {CMD_TOOL_ERASER, kRouteBrush, true},
      {CMD_TOOL_DAB_BRUSH, kRouteDabBrush, false},
      {CMD_TOOL_EYEDROPPER, kRouteEyedropper, false},
      {CMD_TOOL_HAND, kRouteHand, false},
      {CMD_EDIT_PASTE, kRoutePaste, false},
      {CMD_EDIT_PASTE_FILE, kRoutePaste, false},
      {CMD_TOOL_PASTE_IMAGE, kRoutePaste, false},
      {CMD_TOOL_PAINT_POLYGON, kRoutePolySel, false},
      {CMD_TOOL_PAINT_POLYGON_OUTLINE, kRoutePolySel, false},
      {CMD_TOOL_POLYGON, kRouteFreeSel, false},
      {CMD_TOOL_WIRE, kRouteFreeSel, false},
      {CMD_TOOL_LAYER, kRouteArea, false},
      {CMD_TOOL_RECT, kRouteArea, false},
      {CMD_EDIT_PASTE_LAYER, kRouteArea, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanvRouteOf(c.tool), c.route) << c.tool;
    // The snapshot answer does not follow from the route: brush and smudge share a route, yet only
    // the brush paints the snapshot.
    EXPECT_EQ(CanvRightPaintsSnapshot(c.tool), c.snapshot) << c.tool;
  }
  const int strokes[] = {0, 7, 8, 9, 10, 20};
  // The loop goes one past the listed kinds at both ends, so kinds in the gaps, such as 1 to 6,
  // and out-of-range values must be refused too.
  for (int kind = -1; kind <= 21; ++kind) {
    bool listed = false;
    for (int k : strokes) listed = listed || k == kind;
    EXPECT_EQ(CanvKindStrokes(kind), listed) << kind;
  }
}
