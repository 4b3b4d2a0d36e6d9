#include "frame/canvas/canv_view_calc.h"

#include <algorithm>

#include "core/model/canv_data.h"

namespace {

constexpr int kLayerReach = 10;    // pixels of a dragged layer that stay on the canvas side
constexpr int kDragZoomStep = 16;  // cursor pixels per zoom step
constexpr int kScrollMargin = 8;   // grey margin on each side of the picture

}  // namespace

int CanvGridSnap(int v, int step, int offset) {
  if (step <= 0) return v;
  return ((v + step / 2) / step) * step + offset % step;
}

void CanvSnapPoint(const CanvData* canvas, int* x, int* y, int offsetX, int offsetY) {
  if (!canvas->grid[kGridSnap] || !canvas->grid[kGridShown]) return;
  *x = CanvGridSnap(*x, canvas->grid[kGridStepX], offsetX);
  *y = CanvGridSnap(*y, canvas->grid[kGridStepY], offsetY);
}

int CanvClampLayerPos(int position, int canvasSize) {
  if (position + canvasSize < kLayerReach) position = kLayerReach - canvasSize;
  if (position > canvasSize - kLayerReach) position = canvasSize - kLayerReach;
  return position;
}

int CanvLayerAt(const CanvData* canvas, int x, int y) {
  for (int layer = kLayerMax - 1; layer >= 0; --layer) {
    const PlaneData& colour = canvas->planes[layer][0];
    if (!colour.image || colour.blendMode == BlendHidden) continue;
    if (x >= colour.x && y >= colour.y && x < colour.x + colour.width && y < colour.y + colour.height)
      return layer;
  }
  return 0;
}

int CanvDragZoomStep(int anchorX, int cursorX) {
  if (cursorX <= anchorX - kDragZoomStep) return -1;
  if (cursorX >= anchorX + kDragZoomStep) return 1;
  return 0;
}

int CanvScrollDelta(CanvScrollRequest request, int position, int range, int client, int thumb) {
  const int line = std::max(1, client / 10);
  const int page = std::max(1, client / 2);
  int d = 0;
  switch (request) {
    case kScrollLineBack: d = -line; break;
    case kScrollLineOn: d = line; break;
    case kScrollPageBack: d = -page; break;
    case kScrollPageOn: d = page; break;
    case kScrollThumb: d = thumb - position; break;
    case kScrollToStart: d = -position; break;
    case kScrollToEnd: d = range - client - position; break;
    case kScrollNone: break;
  }
  return CanvClampScrollPos(position + d, range, client) - position;
}

int CanvScrollRange(int zoomed) { return std::max(0, zoomed + 2 * kScrollMargin); }

int CanvCentreOffset(int range, int client) {
  return range < client ? (client - range) / 2 + kScrollMargin : kScrollMargin;
}

int CanvClampScrollPos(int position, int range, int client) {
  return std::max(0, std::min(position, range - client));
}

CanvToolRoute CanvRouteOf(int tool) {
  switch (tool) {
    case 20005: case 20021: case 20022: case 20023: case 20029: case 20518: return kRouteBrush;
    case 20000: return kRouteDabBrush;
    case 20519: return kRouteEyedropper;
    case 20521: return kRouteHand;
    case 14001: case 14003: case 20006: return kRoutePaste;
    case 20018: case 20025: return kRoutePolySel;
    case 20004: case 20009: return kRouteFreeSel;
    default: return kRouteArea;
  }
}

bool CanvRightPaintsSnapshot(int tool) { return tool == 20005 || tool == 20023 || tool == 20518; }

bool CanvKindStrokes(int kind) {
  switch (kind) {
    case 0: case 7: case 8: case 9: case 10: case 20: return true;
    default: return false;
  }
}
