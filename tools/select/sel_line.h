// The line tool (20002): a straight line as the working shape, its box
// holding the start (left, top) and the end (right, bottom) in drawing
// order. A line selects the whole canvas; it serves the brush's stroke of
// the selection and the conversion into a bezier path. The shape-paint
// line (20015) takes its two end points from the same drag.
#pragma once

#include <cstdint>

struct CanvData;

// The mouse-down: with commit, an end-point drag, a move or a new line,
// committed; without, only the dragged end points through the pointers
// (which may be null). Returns 1.
int32_t SelLineDown(CanvData* canvas, int commit, int* x0, int* y0, int* x1, int* y1);
// Drags the end point within 3 view pixels of the cursor (the end wins
// over the start), or moves the whole line pressed inside its hover box;
// neither commits. 0 when the press is elsewhere.
int32_t SelLineDrag(CanvData* canvas);
int32_t SelLineMove(CanvData* canvas);
// "posmove" on an end point, "move" inside the box around the line.
void SelLineHover(CanvData* canvas, char* name);
// The dotted line of the working shape with its end squares.
void SelLineXor(CanvData* canvas);
void SelLineDraw(CanvData* canvas, int fromRecord, int withHandles);
// A line selects nothing narrower than the whole canvas: writes nothing.
int32_t SelLineRaster(CanvData* canvas);
// Turns the end point's direction from the start down to a multiple of 15
// degrees (toward 0), keeping the length (both truncated).
void SelLineSnap15(int x0, int y0, int* x1, int* y1);
// The line as a bezier path through the curve fitting, committed with a
// repaint.
int32_t SelLineToBezie(CanvData* canvas);
