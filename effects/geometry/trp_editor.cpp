// The keystone corner editor's arithmetic.
#include "effects/geometry/trp_editor.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Converts between the percent offsets of the four corners and pixel positions in the editor box.
// A drag finds its handle with TrpHitCorner, follows the cursor through TrpDragPoint and is stored
// by TrpDropCorner, which measures from the reference rectangle.
constexpr int kEditorScale = 100;
constexpr int kHandleReach = 3;

// Half the span is added for rounding. In a box 256 wide the span is 129, so 10 pixels right give
// (64 + 1000) / 129 = 8 percent.
int Offset(int at, int reference, int span) { return (span / 2 + (at - reference) * 100) / span; }
}  // namespace

TrpEditorBox TrpEditorReference(int w, int h) { return {w / 4, h / 4, 3 * w / 4, 3 * h / 4}; }

void TrpEditorQuad(const TrpCorners& corners, int w, int h, TrpQuad* quad) {
  const TrpEditorBox r = TrpEditorReference(w, h);
  TrpCornersToQuad(corners, quad, r.x0, r.y0, r.x1, r.y1, kEditorScale, kEditorScale);
}

void TrpEditorCorners(int w, int h, TrpQuad* corners) {
  const TrpCorners none = {};
  TrpEditorQuad(none, w, h, corners);
}

int TrpHitCorner(const TrpQuad& quad, int x, int y) {
  int hit = -1;
  for (int k = 0; k < kTrpCornerCount; ++k)
    if (std::abs(quad.p[k].x - x) <= kHandleReach && std::abs(quad.p[k].y - y) <= kHandleReach) hit = k;
  return hit;
}

// On a tie the vertical movement wins. Pressed at (64, 64) with shift and the cursor at (80, 70),
// the corner goes to (80, 64).
TrpPoint TrpDragPoint(int x, int y, int pressX, int pressY, int w, int h, int shift) {
  x = std::clamp(x, 0, w);
  y = std::clamp(y, 0, h);
  if (shift) {
    if (std::abs(y - pressY) >= std::abs(x - pressX))
      x = pressX;
    else
      y = pressY;
  }
  return {x, y};
}

int TrpDropCorner(TrpCorners* corners, int k, TrpPoint at, int w, int h) {
  const TrpEditorBox r = TrpEditorReference(w, h);
  TrpQuad reference;
  TrpEditorCorners(w, h, &reference);
  const int x = Offset(at.x, reference.p[k].x, r.x1 - r.x0 + 1);
  const int y = Offset(at.y, reference.p[k].y, r.y1 - r.y0 + 1);
  const int changed = x != corners->x[k] || y != corners->y[k];
  corners->x[k] = x;
  corners->y[k] = y;
  return changed;
}
