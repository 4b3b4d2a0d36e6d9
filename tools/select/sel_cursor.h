// What the selection tools' drag loops read and tell while they run: the
// cursor in view and image pixels, the cursor position on the status bar,
// the scrolling at the display window's edges and the trimming dialog.
#pragma once

struct CanvData;

struct SelPoint {
  int x, y;
};

// The cursor in the display window's client pixels (view pixels).
SelPoint SelCursorView(CanvData* canvas);
// The cursor in canvas pixels as the view maps it, not snapped.
SelPoint SelCursorPixel(CanvData* canvas);
// The cursor in canvas pixels, snapped to the grid when the canvas snaps to
// its shown grid, keeping the offset (so that a dragged shape's corner, not
// the cursor, lands on the grid).
SelPoint SelCursorImage(CanvData* canvas, int offsetX, int offsetY);
// A canvas coordinate held to the canvas's columns or rows.
int SelClampX(const CanvData* canvas, int x);
int SelClampY(const CanvData* canvas, int y);
// Holds a move (dx, dy) of the box left..right, top..bottom so that at
// least keep pixels of it stay on the canvas: the upper limits first, then
// the lower ones (a box wider than the canvas keeps its left side on it).
void SelKeepOnCanvas(const CanvData* canvas, int keep, int left, int top, int right, int bottom, int* dx, int* dy);
// Shows an image point in the status bar's coordinate field.
void SelShowCursorPos(CanvData* canvas, int x, int y);
// Scrolls the view by a line toward each edge of the scroll container that
// the cursor is within 8 pixels of; called on every step of a drag.
void SelAutoScroll(CanvData* canvas);
// Tells the trimming dialog, while it exists, the committed rectangle.
void SelTrimNotify(int left, int top, int right, int bottom);
