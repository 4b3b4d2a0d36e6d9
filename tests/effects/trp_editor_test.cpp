// The keystone corner editor's arithmetic in its 256-pixel box: the handle
// under the cursor, where a dragged corner may go (box edges, Shift) and the
// offsets a dropped corner stores.
#include <gtest/gtest.h>

#include "effects/geometry/trp_editor.h"

namespace {

// Takes the corner editor's arithmetic through one drag using plain numbers, with no window. The
// reference square gives the four handles their home places, a press is matched to one of them,
// the drag limits where it may go, and the drop turns its distance from home into a stored
// percentage. The tests share only the box size, so each stands alone.
constexpr int kBox = 256;

TEST(TrpEditor, ReferenceSquareAndItsCorners) {
  const TrpEditorBox r = TrpEditorReference(kBox, kBox);
  EXPECT_EQ(r.x0, 64);
  EXPECT_EQ(r.y0, 64);
  EXPECT_EQ(r.x1, 192);
  EXPECT_EQ(r.y1, 192);
  TrpQuad q;
  TrpEditorCorners(kBox, kBox, &q);
  // The corners run down the left side, across, and up the right side. The offsets are stored by
  // this same index, so the order matters beyond this test.
  const int expected[4][2] = {{64, 64}, {64, 192}, {192, 192}, {192, 64}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(q.p[k].x, expected[k][0]) << k;
    EXPECT_EQ(q.p[k].y, expected[k][1]) << k;
  }
}

TEST(TrpEditor, HandlesAreHitWithinThreePixelsAndTheLastWins) {
  TrpQuad q;
  TrpEditorCorners(kBox, kBox, &q);
  struct Case {
    int x, y, corner;
  } cases[] = {
      {64, 64, kTrpTopLeft}, {67, 61, kTrpTopLeft}, {68, 64, -1}, {64, 60, -1},
      {190, 194, kTrpBottomRight}, {192, 67, kTrpTopRight}, {128, 128, -1},
  };
  // Each axis is measured on its own: (67, 61) is 3 off both ways and hits, while (68, 64) is 4
  // off in x and misses.
  for (const Case& c : cases) EXPECT_EQ(TrpHitCorner(q, c.x, c.y), c.corner) << c.x << "," << c.y;
  // Two handles on one place: the later corner is taken.
  q.p[kTrpTopRight] = q.p[kTrpBottomLeft];
  EXPECT_EQ(TrpHitCorner(q, 64, 192), kTrpTopRight);
}

TEST(TrpEditor, DraggedCornerStaysInTheBoxAndShiftKeepsTheLargerMove) {
  struct Case {
    const char* what;
    int x, y, shift, ex, ey;
  } cases[] = {
      {"free", 90, 70, 0, 90, 70},
      {"past the left and top edges", -30, -5, 0, 0, 0},
      {"past the right and bottom edges", 400, 300, 0, kBox, kBox},
      {"shift, mostly down: only vertical", 70, 100, 1, 64, 100},
      {"shift, mostly across: only horizontal", 100, 70, 1, 100, 64},
      {"shift, equal moves count as down", 74, 74, 1, 64, 74},
  };
  for (const Case& c : cases) {
    // Shift compares the move from the start (64, 64): (70, 100) is 6 across and 36 down, so x
    // goes back to 64.
    const TrpPoint p = TrpDragPoint(c.x, c.y, 64, 64, kBox, kBox, c.shift);
    EXPECT_EQ(p.x, c.ex) << c.what;
    EXPECT_EQ(p.y, c.ey) << c.what;
  }
}

TEST(TrpEditor, DroppedCornersStoreOffsetsInPercentOfTheSquare) {
  struct Case {
    const char* what;
    int corner;
    TrpPoint at;
    int x, y;
  } cases[] = {
      // (64 + d * 100) / 129, truncating toward zero.
      {"top-left to the box's left edge", kTrpTopLeft, {0, 64}, -49, 0},
      {"top-left to the box's far corner", kTrpTopLeft, {kBox, kBox}, 149, 149},
      {"top-right to the right edge", kTrpTopRight, {kBox, 64}, 50, 0},
      {"bottom-right to the top-left", kTrpBottomRight, {0, 0}, -148, -148},
      {"bottom-left a little in", kTrpBottomLeft, {90, 170}, 20, -16},
  };
  for (const Case& c : cases) {
    TrpCorners corners = {};
    // The divisor 129 is the square's side with both ends counted, 192 - 64 + 1. For {90, 170} x
    // gives (64 + 2600) / 129 = 20 and y gives (64 - 2200) / 129 = -16.
    EXPECT_EQ(TrpDropCorner(&corners, c.corner, c.at, kBox, kBox), 1) << c.what;
    EXPECT_EQ(corners.x[c.corner], c.x) << c.what;
    EXPECT_EQ(corners.y[c.corner], c.y) << c.what;
    for (int k = 0; k < 4; ++k)
      if (k != c.corner) {
        EXPECT_EQ(corners.x[k] | corners.y[k], 0) << c.what << ": only the dragged corner";
      }
  }
  // Dropped where it was: nothing changed.
  TrpCorners corners = {};
  EXPECT_EQ(TrpDropCorner(&corners, kTrpTopLeft, {64, 64}, kBox, kBox), 0);
  EXPECT_EQ(TrpDropCorner(&corners, kTrpTopLeft, {63, 64}, kBox, kBox), 0) << "(64 - 100) / 129 is 0";
  EXPECT_EQ(TrpDropCorner(&corners, kTrpTopLeft, {65, 64}, kBox, kBox), 1) << "(64 + 100) / 129 is 1";
  EXPECT_EQ(corners.x[kTrpTopLeft], 1);
}

}  // namespace
