// The trimming panel's rectangle: its corners with their ranges, the
// working shape and committed box selection it becomes, and the composite
// the panel's preview shows.
#pragma once

#include <cstdint>

struct CanvData;
struct c_Vms;

// Inclusive canvas coordinates of the two corners.
struct TrimRect {
  int32_t startX, startY, endX, endY;
};

// The corners by the order of the panel's edits.
enum TrimCorner { kTrimStartX = 0, kTrimStartY = 1, kTrimEndX = 2, kTrimEndY = 3, kTrimCorners = 4 };

// The whole canvas: (0, 0) to (width - 1, height - 1).
TrimRect TrimWhole(const CanvData* canvas);
// What the panel's edits show when it opens: the working shape's box when
// the shape has a kind, else the whole canvas.
TrimRect TrimInitial(const CanvData* canvas);

int32_t* TrimValue(TrimRect* rect, int corner);
// The range of a corner: the start stays below the end and the end above
// the start, both inside the canvas. On a canvas one pixel wide or high
// the start and the end may meet at 0 rather than leave the canvas.
void TrimRange(const TrimRect& rect, int corner, int width, int height, int* max, int* min);
// A corner set to the value clamped to its range.
void TrimSet(TrimRect* rect, int corner, int value, int width, int height);

// The point of the rectangle tool's notices: x in the low word, y in the
// high word, both signed 16-bit.
void TrimPointOf(uint32_t packed, int* x, int* y);

// The rectangle as the working shape (a box of the rectangle tool's kind),
// committed as the selection; the display is repainted when repaint is set.
void TrimCommit(CanvData* canvas, const TrimRect& rect, int repaint);

// The composite of the rectangle's layers over white as a new 32-bit image,
// shrunk by nearest pixel to fit maxWidth by maxHeight when it is larger,
// kept at its size otherwise. Null for an empty rectangle or when the image
// cannot be made.
c_Vms* TrimViewImage(CanvData* canvas, const TrimRect& rect, int maxWidth, int maxHeight);
