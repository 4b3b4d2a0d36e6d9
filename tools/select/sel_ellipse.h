// The ellipse tool: the ellipse selection (20003) and the gradation ellipse
// (20024), an ellipse given by its bounding box that is drawn, resized and
// moved like the rectangle; the shape-paint tools take a box from its
// drawing part.
#pragma once

#include <cstdint>

struct CanvData;

// The mouse-down: with commit, a resize, a move or a new ellipse of the
// kind, committed when at least 3 pixels wide and high; without, only the
// dragged box through the pointers. Returns 1.
int32_t SelCircleDown(CanvData* canvas, int commit, int* left, int* top, int* right, int* bottom, int kind);
// The resize by a corner or an edge midpoint and the move; 0 when the
// working shape is not of the kind or the press is not on it.
int32_t SelCircleSize(CanvData* canvas, int kind);
int32_t SelCircleMove(CanvData* canvas, int kind);
// "posmove" on a corner, "move" inside the box.
void SelCircleHover(CanvData* canvas, char* name);
// The outline of the working ellipse with its corner handles.
void SelCircleXor(CanvData* canvas);
// The ellipse inscribed in the dragged box (inverting), the box dashed and,
// with handles, squares at its corners.
void SelCircleDraw(CanvData* canvas, int fromRecord, int withHandles);
// The mask of the working ellipse: the circle of radius max(w, h) / 2
// walked by the midpoint rule, its shorter axis scaled, each row selected
// over its widest span.
int32_t SelCircleRaster(CanvData* canvas);
// The working ellipse as a closed bezier path of four nodes, committed with
// a repaint.
int32_t SelCircleToBezie(CanvData* canvas);
