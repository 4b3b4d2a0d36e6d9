// The open-path tools: the polyline (20008), straight segments, and the
// spline (20010), a smooth curve through the vertices. A path is built by
// left clicks and ended with the right button; its vertices are then
// dragged, the path moved, and vertices added or deleted through the
// vertex menu. An open path selects the whole canvas: it serves the brush's
// stroke of the selection. Each operation takes the tool's kind.
#pragma once

#include <cstdint>

struct CanvData;

// A press: a vertex drag, a move of the path pressed inside its vertices'
// box, or a new path built until the right button. Returns 1.
int32_t SelPlineDown(CanvData* canvas, int kind);
// The drag of the vertex under the cursor and the move of the path; 0 when
// the press is not on it.
int32_t SelPlineDrag(CanvData* canvas, int kind);
int32_t SelPlineMove(CanvData* canvas, int kind);
// "posmove" over a vertex, "move" inside the vertices' box.
void SelPlineHover(CanvData* canvas, char* name, int kind);
// The vertex menu on a vertex; 1 when a choice was made.
int32_t SelPlineRClick(CanvData* canvas, int kind);
// Draws (a second call erases) the path while the working shape has the
// kind: the polyline's dotted segments or the spline's dotted curve (only
// the vertices while Shift is held), with a square at every vertex.
void SelPlineXor(CanvData* canvas, int kind);
void SelPlineDraw(CanvData* canvas, int kind);
// An open path writes nothing into the mask.
int32_t SelPlineRaster(CanvData* canvas);
