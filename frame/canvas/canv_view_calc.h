// The arithmetic of the canvas view that needs no window: the limits of a dragged layer, the layer under a point, the
// scroll steps and ranges of the scroll container and the drag-zoom step.
#pragma once

// The grid snapping of a point lives with the canvas record's grid.
#include "core/model/canv_data.h"

// A dragged layer's new position on one axis, kept so that at least 10
// pixels of the canvas side stay reachable: 10 - size .. size - 10.
int CanvClampLayerPos(int position, int canvasSize);

// The topmost layer, from the top of the stack down to layer 0, that is not
// hidden and whose rectangle (right and bottom edges excluded) holds the
// image point; 0 when none does.
int CanvLayerAt(const CanvData* canvas, int x, int y);

// The drag-zoom decision for a cursor x against the anchor: -1 zoom out
// (16 or more pixels left), 1 zoom in (16 or more right), 0 nothing.
int CanvDragZoomStep(int anchorX, int cursorX);

// The scroll requests of the container, without the platform's codes.
enum CanvScrollRequest {
  kScrollLineBack,
  kScrollLineOn,
  kScrollPageBack,
  kScrollPageOn,
  kScrollThumb,
  kScrollToStart,
  kScrollToEnd,
  kScrollNone,
};

// The change of the scroll position that a request asks for, clamped so the
// position stays within 0..max(0, range - client): a line is a tenth of the
// client size and a page half of it, at least one pixel each.
int CanvScrollDelta(CanvScrollRequest request, int position, int range, int client, int thumb);

// The scroll range of a zoomed size: the size and the 8-pixel margins on
// both sides, 0 when negative.
int CanvScrollRange(int zoomed);

// Where the picture's margin starts in the container: centred when the
// range is smaller than the client size, else at 8.
int CanvCentreOffset(int range, int client);

// The position kept within 0..max(0, range - client).
int CanvClampScrollPos(int position, int range, int client);

// How the display window hands a button press to the current tool.
enum CanvToolRoute {
  kRouteBrush,       // brush, smudge, blur, clone, rainbow, eraser
  kRouteDabBrush,    // CMD_TOOL_DAB_BRUSH: dabs on both buttons
  kRouteEyedropper,  // CMD_TOOL_EYEDROPPER
  kRouteHand,        // CMD_TOOL_HAND
  kRoutePaste,       // the floating pastes from the clipboard, a file, the parts box
  kRoutePolySel,     // the polygon paint tools: right click and double click end the polygon
  kRouteFreeSel,     // polygon and wire: double click as a right click
  kRouteArea,        // every other tool
};
CanvToolRoute CanvRouteOf(int tool);

// The brush tools whose right button paints with the layer snapshot
// (20005, 20023, 20518); the others of the group take the area tools' right
// click.
bool CanvRightPaintsSnapshot(int tool);

// The brush kinds that paint through the spaced stroke (0, 7, 8, 9, 10, 20);
// the others stamp dabs.
bool CanvKindStrokes(int kind);
