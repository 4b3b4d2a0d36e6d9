/*
 * Does the arithmetic for layer dragging, layer picking, scrolling and the drag zoom, and sorts
 * tools and brush kinds into groups. Nothing here keeps state or touches a window. For scrolling,
 * CanvScrollRange turns a zoomed size into the range that CanvScrollDelta and CanvClampScrollPos
 * then hold the position to.
 */
#include "frame/canvas/canv_view_calc.h"

#include <algorithm>

#include "core/model/canv_data.h"
#include "res/ids.h"

namespace {

constexpr int kLayerReach = 10;    // pixels of a dragged layer that stay on the canvas side
constexpr int kDragZoomStep = 16;  // cursor pixels per zoom step
constexpr int kScrollMargin = 8;   // grey margin on each side of the picture

}  // namespace

int CanvClampLayerPos(int position, int canvasSize) {
  if (position + canvasSize < kLayerReach) position = kLayerReach - canvasSize;
  if (position > canvasSize - kLayerReach) position = canvasSize - kLayerReach;
  return position;
}

int CanvLayerAt(const CanvData* canvas, int x, int y) {
  for (int layer = kLayerMax - 1; layer >= 0; --layer) {
    // The colour plane alone decides, by its blend mode and rectangle. A result of 0 can mean
    // layer 0 or no hit.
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
  // Clamping the target shortens the last step: at position 90, range 300, client 200, a line of
  // 20 aims at 110, is cut to 100 and returns 10. Even kScrollNone returns a change when the
  // position lies outside the range.
  return CanvClampScrollPos(position + d, range, client) - position;
}

int CanvScrollRange(int zoomed) { return std::max(0, zoomed + 2 * kScrollMargin); }

int CanvCentreOffset(int range, int client) {
  // The range already holds both margins: 316 in a client of 400 gives 42 + 8 = 50, which centres
  // a 300-pixel picture.
  return range < client ? (client - range) / 2 + kScrollMargin : kScrollMargin;
}

int CanvClampScrollPos(int position, int range, int client) {
  // The lower bound is applied last, so a range smaller than the client gives 0.
  return std::max(0, std::min(position, range - client));
}

CanvToolRoute CanvRouteOf(int tool) {
  switch (tool) {
    case CMD_TOOL_BRUSH:
    case CMD_TOOL_SMUDGE:
    case CMD_TOOL_BLUR:
    case CMD_TOOL_CLONE:
    case CMD_TOOL_RAINBOW:
    case CMD_TOOL_ERASER: return kRouteBrush;
    case CMD_TOOL_DAB_BRUSH: return kRouteDabBrush;
    case CMD_TOOL_EYEDROPPER: return kRouteEyedropper;
    case CMD_TOOL_HAND: return kRouteHand;
    case CMD_EDIT_PASTE: case CMD_EDIT_PASTE_FILE: case CMD_TOOL_PASTE_IMAGE: return kRoutePaste;
    case CMD_TOOL_PAINT_POLYGON: case CMD_TOOL_PAINT_POLYGON_OUTLINE: return kRoutePolySel;
    case CMD_TOOL_POLYGON: case CMD_TOOL_WIRE: return kRouteFreeSel;
    default: return kRouteArea;
  }
}

bool CanvRightPaintsSnapshot(int tool) {
  return tool == CMD_TOOL_BRUSH || tool == CMD_TOOL_CLONE || tool == CMD_TOOL_ERASER;
}

bool CanvKindStrokes(int kind) {
  switch (kind) {
    case 0: case 7: case 8: case 9: case 10: case 20: return true;
    default: return false;
  }
}
