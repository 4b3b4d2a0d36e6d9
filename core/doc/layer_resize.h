// Growing or shrinking one layer on each of its four sides: the rectangle
// that the side changes give, the side changes that a rectangle gives, and
// the change itself, which replaces every plane of the layer by one of the
// new size holding the old pixels at their place. The layer-resize dialog
// and its rectangle handles drive it.
#pragma once

#include <cstdint>

#include "core/doc/layers.h"

struct CanvData;

enum LayResizeSide { kSideLeft = 0, kSideRight = 1, kSideTop = 2, kSideBottom = 3 };
constexpr int kLayResizeAmountMax = 1000;

struct LayResizeSides {
  int32_t changes[4];  // 1 when that side changes
  int32_t shrink[4];   // 0 grows, 1 shrinks
  int32_t amount[4];   // pixels, 1..1,000
};

// Inclusive canvas coordinates.
struct LayResizeRect {
  int32_t left, top, right, bottom;
};

// The pixels a side moves outward (negative inward).
int LayResizeGrowth(const LayResizeSides& s, int side);
// The layer's new bounds.
LayResizeRect LayResizeRectOf(const LayerBox& box, const LayResizeSides& s);
// The side changes of a rectangle (its corners in any order): each edge that
// differs from the layer's becomes a change by the distance, growing when it
// lies outside; the other sides are unchanged (directions and amounts of
// unchanged sides stay as they were).
void LayResizeSidesOf(const LayerBox& box, const LayResizeRect& r, LayResizeSides* s);

// Applies the side changes to the layer of the plane index. The new planes
// are made first; only when all of them exist are the old ones replaced, so
// a size below 1 or above 30,000 pixels, or an image that cannot be made,
// leaves the layer as it was (with a message) and gives 0. A grown base
// layer is white and opaque where it grew. Resizing the base layer resizes
// the canvas: the other layers keep their place on the picture, the
// selection is dropped. The canvas history is emptied, since its levels
// belong to the images that were replaced. 1 when the layer changed.
int LayResizeApply(CanvData* canvas, int planeIndex, const LayResizeSides& s);
