// The keystone dialog's corner editor without windows: the reference square
// inside the editor box, the handle under the cursor, where a dragged corner
// may go, and the offsets in percent that a dropped corner stands for.
#pragma once

#include "effects/geometry/quad_warp.h"

// The editor's reference rectangle (w / 4, h / 4)-(3w / 4, 3h / 4) of a box
// of w by h pixels.
struct TrpEditorBox {
  int x0, y0, x1, y1;
};
TrpEditorBox TrpEditorReference(int w, int h);

// The quad the offsets give the reference rectangle at scale 100, and the
// reference rectangle's own corners, in corner order.
void TrpEditorQuad(const TrpCorners& corners, int w, int h, TrpQuad* quad);
void TrpEditorCorners(int w, int h, TrpQuad* corners);

// The corner whose handle lies within 3 pixels of (x, y) on both axes; the
// last in corner order when several do, -1 for none.
int TrpHitCorner(const TrpQuad& quad, int x, int y);

// Where a corner pressed at (pressX, pressY) goes with the cursor at (x, y):
// clamped into 0..w by 0..h; with shift, only the larger movement from the
// press point is kept.
TrpPoint TrpDragPoint(int x, int y, int pressX, int pressY, int w, int h, int shift);

// Stores the offsets of corner k dropped at (x, y) of the editor:
// (W' / 2 + (x - reference x) * 100) / W' with W' = 3w / 4 - w / 4 + 1 (and
// the same down). 1 when either offset changed.
int TrpDropCorner(TrpCorners* corners, int k, TrpPoint at, int w, int h);
