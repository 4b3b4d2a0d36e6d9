// The polygon tool (20004): vertices placed by clicks, finished with the
// right button or a double click and committed; a finished polygon's
// vertices are dragged, the whole polygon moved, and vertices added or
// deleted through the vertex menu. The same building draws the draft
// polygon of the brush's polygon fill (20018) and outline (20025) into
// record 1. A finished polygon holds its vertices and repeats the first as
// its last point.
#pragma once

#include <cstdint>

struct CanvData;

// A click: a vertex drag or move of record 5's finished polygon (1), or a
// vertex added to the polygon being built (0).
int32_t SelPolyDown(CanvData* canvas, int record);
// Right button or double click with the tool of that kind: finishes the
// polygon being built (committed, or painted by the brush tools), or opens
// the vertex menu on a vertex of the finished polygon. 1 when it acted.
int32_t SelPolyRClick(CanvData* canvas, int kind, int record);
// The rubber band toward the cursor while building; on record 5's finished
// polygon "posmove" over a vertex and "move" inside its points' box.
void SelPolyHover(CanvData* canvas, char* name, int record);
// A vertex drag and a move (kept 20 pixels on the canvas) of record 5's
// finished polygon of the kind; 0 when the press is not on it.
int32_t SelPolyDrag(CanvData* canvas, int kind);
int32_t SelPolyMove(CanvData* canvas, int kind);
// Draws (a second call erases) the polygon of a record: dotted lines
// around it and a square at every vertex.
void SelPolyXor(CanvData* canvas, int record);
void SelPolyDraw(CanvData* canvas, int record);
// Drops a polygon being built, its outline erased.
void SelPolyCancel(CanvData* canvas, int record);
// Fits record 5's points into a bezier path, flattened and committed with a
// repaint; the record becomes a bezier shape.
int32_t SelPolyFitBezie(CanvData* canvas, int record);

// Whether a polygon is being built into that record of the canvas.
bool SelPolyBuilding(const CanvData* canvas, int record);
