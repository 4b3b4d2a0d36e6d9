// Growing and shrinking a layer on its sides: the rectangle of the side
// changes and back, the pixels at their place in the new planes, the base
// layer that resizes the canvas, and the refusals that leave the layer as
// it was.
#include <gtest/gtest.h>

#include "core/doc/canv_undo.h"
#include "core/doc/layer_resize.h"
#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

namespace {

// A side change: which side, by how much, shrinking or not.
struct Change {
  int side;
  int amount;
  bool shrink;
};

LayResizeSides SidesOf(std::initializer_list<Change> changes) {
  LayResizeSides s = {{0, 0, 0, 0}, {0, 0, 0, 0}, {8, 8, 8, 8}};
  for (const Change& c : changes) {
    s.changes[c.side] = 1;
    s.amount[c.side] = c.amount;
    s.shrink[c.side] = c.shrink ? 1 : 0;
  }
  return s;
}

// Each pixel of the layer tells where it was: blue x, green y.
Bgr Marked(int x, int y) { return {10 + x, 20 + y, 99}; }

TEST(LayResize, RectangleAndSidesAreEachOthersInverse) {
  const LayerBox box = {5, 6, 10, 4};
  struct Case {
    std::initializer_list<Change> changes;
    LayResizeRect rect;
  } cases[] = {
      {{}, {5, 6, 14, 9}},
      {{{kSideLeft, 3, false}}, {2, 6, 14, 9}},
      {{{kSideRight, 2, true}, {kSideBottom, 1, false}}, {5, 6, 12, 10}},
      {{{kSideTop, 2, true}, {kSideLeft, 1, true}}, {6, 8, 14, 9}},
  };
  for (const Case& c : cases) {
    const LayResizeSides sides = SidesOf(c.changes);
    const LayResizeRect r = LayResizeRectOf(box, sides);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
    LayResizeSides back = SidesOf({});
    LayResizeSidesOf(box, r, &back);
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(LayResizeGrowth(back, side), LayResizeGrowth(sides, side)) << side;
    }
  }
  // A dragged rectangle whose corners crossed counts in order.
  LayResizeSides s = SidesOf({});
  LayResizeSidesOf(box, {16, 6, 5, 9}, &s);
  EXPECT_EQ(LayResizeGrowth(s, kSideRight), 2);
  EXPECT_EQ(LayResizeGrowth(s, kSideLeft), 0);
}

TEST(LayResize, EachSideGrowsAndShrinksWithThePixelsInPlace) {
  struct Case {
    std::initializer_list<Change> changes;
    int x, y, width, height;
  } cases[] = {
      {{{kSideLeft, 2, false}}, 0, 1, 8, 4},
      {{{kSideLeft, 3, true}}, 5, 1, 3, 4},
      {{{kSideRight, 1, false}}, 2, 1, 7, 4},
      {{{kSideRight, 4, true}}, 2, 1, 2, 4},
      {{{kSideTop, 1, false}, {kSideBottom, 2, true}}, 2, 0, 6, 3},
      {{{kSideTop, 2, true}, {kSideBottom, 3, false}}, 2, 3, 6, 5},
  };
  for (const Case& c : cases) {
    DocCanvas doc(10, 8);
    const int layer = doc.AddLayer(2, 1, 6, 4, {0, 0, 0}, 200);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) doc.SetColor(layer, x, y, Marked(x, y));
    ASSERT_EQ(LayResizeApply(doc.get(), PlaneIndexOf(layer, 0), SidesOf(c.changes)), 1);
    const PlaneData& colour = doc.Plane(layer, kPlaneColor);
    EXPECT_EQ(colour.x, c.x);
    EXPECT_EQ(colour.y, c.y);
    EXPECT_EQ(colour.width, c.width);
    EXPECT_EQ(colour.height, c.height);
    EXPECT_EQ(doc.Plane(layer, kPlaneAlpha).x, c.x) << "the planes move together";
    EXPECT_EQ(doc->width, 10) << "only the base layer resizes the canvas";
    // Every new pixel holds the old pixel of its canvas place, or the fill
    // of a new layer where the layer grew.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int ox = x + c.x - 2, oy = y + c.y - 1;
        const bool old = ox >= 0 && ox < 6 && oy >= 0 && oy < 4;
        const Bgr want = old ? Marked(ox, oy) : Bgr{255, 255, 255};
        EXPECT_EQ(doc.GetColor(layer, x, y), want) << x << "," << y;
        EXPECT_EQ(doc.GetValue(layer, kPlaneAlpha, x, y), old ? 200 : 0) << x << "," << y;
      }
  }
}

TEST(LayResize, TheBaseLayerResizesTheCanvasAndGrowsWhiteAndOpaque) {
  DocCanvas doc(6, 5, {0, 0, 0});
  const int layer = doc.AddLayer(1, 1, 2, 2, {50, 50, 50}, 255);
  doc->selShapes[kSelCommitted].kind = kSelKindRect;
  ASSERT_EQ(LayResizeApply(doc.get(), 0, SidesOf({{kSideLeft, 3, false}, {kSideBottom, 2, false}})), 1);
  EXPECT_EQ(doc->width, 9);
  EXPECT_EQ(doc->height, 7);
  EXPECT_EQ(doc.Plane(0, kPlaneColor).x, 0);
  EXPECT_EQ(doc.Plane(0, kPlaneColor).y, 0);
  // The other layer keeps its place on the picture, which moved right.
  EXPECT_EQ(doc.Plane(layer, kPlaneColor).x, 4);
  EXPECT_EQ(doc.Plane(layer, kPlaneColor).y, 1);
  const SelShape& sel = doc->selShapes[kSelCommitted];
  EXPECT_EQ(sel.kind, kSelKindNone);
  EXPECT_EQ(sel.right, 8);
  EXPECT_EQ(sel.bottom, 6);
  struct Probe {
    int x, y;
    Bgr colour;
  } probes[] = {{0, 0, {255, 255, 255}}, {2, 6, {255, 255, 255}}, {3, 0, {0, 0, 0}}, {8, 4, {0, 0, 0}}, {8, 5, {255, 255, 255}}};
  for (const Probe& p : probes) {
    EXPECT_EQ(doc.GetColor(0, p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(doc.GetValue(0, kPlaneAlpha, p.x, p.y), 255) << p.x << "," << p.y;
  }
}

TEST(LayResize, RefusalsLeaveTheLayerAsItWas) {
  struct Case {
    int width;
    std::initializer_list<Change> changes;
    int message;
  } cases[] = {
      {6, {{kSideLeft, 3, true}, {kSideRight, 3, true}}, IDS_SIZE_BELOW_ONE},
      {6, {{kSideTop, 1, true}}, IDS_SIZE_BELOW_ONE},
      {29500, {{kSideRight, 600, false}}, IDS_LAYER_SIZE_TOO_LARGE},
  };
  for (const Case& c : cases) {
    DocCanvas doc(c.width, 1);
    const int layer = doc.AddLayer(0, 0, c.width, 1, {1, 2, 3}, 255);
    c_Vms* image = doc.Plane(layer, kPlaneColor).image;
    MessageLog log;
    EXPECT_EQ(LayResizeApply(doc.get(), PlaneIndexOf(layer, 0), SidesOf(c.changes)), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(c.message)});
    EXPECT_EQ(doc.Plane(layer, kPlaneColor).image, image);
    EXPECT_EQ(doc.Plane(layer, kPlaneColor).width, c.width);
  }
}

TEST(LayResize, TheHistoryOfTheReplacedImagesIsEmptied) {
  DocCanvas doc(8, 8);
  const int layer = doc.AddLayer(0, 0, 4, 4, {0, 0, 0}, 255);
  doc->curPlane = PlaneIndexOf(layer, 0);
  g_CanvUndo.CanvUndoSave(doc.get(), -1, 0);
  g_CanvUndo.CanvUndoSave(doc.get(), -1, 0);
  ASSERT_GT(doc->undoCount, 0);
  ASSERT_EQ(LayResizeApply(doc.get(), doc->curPlane, SidesOf({{kSideRight, 2, false}})), 1);
  EXPECT_EQ(doc->undoCount, 0);
  // Undo after the change steps nothing that no longer exists.
  g_CanvUndo.CanvUndoStep(doc.get(), 0);
  EXPECT_EQ(doc.Plane(layer, kPlaneColor).width, 6);
}

}  // namespace
