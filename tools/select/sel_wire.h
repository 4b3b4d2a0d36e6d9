// The edge-following tools: the wire (20009), a polygon clicked vertex by
// vertex whose stretch toward the cursor follows the strongest edges, and
// the free bezier (20012), a freehand loop that snaps to edges while Shift
// is held. Both end as a closed bezier path fitted through their points.
#pragma once

#include <cstdint>

struct CanvData;
struct EdgeSource;

// A press: a drag or move of the finished path or polygon (1), else a
// vertex of the wire (0, so that no after-shape action runs).
int32_t SelWireDown(CanvData* canvas);
// While a wire is being drawn, its stretch toward the cursor is traced again
// once the cursor is more than 24 pixels (Manhattan) from the last vertex;
// 1 while a wire exists (the bezier hover is then not asked).
int32_t SelWireHover(CanvData* canvas);
// Traces from (x0, y0) toward (x1, y1) every 2 pixels along the major
// axis, each point moved onto the best edge within 10 pixels, then
// straightens and shortens the new points; returns the last one found.
void SelWireTrace(CanvData* canvas, int x0, int y0, int x1, int y1, int* lastX, int* lastY);
// Draws (a second call erases) the wire: dotted lines and a square at every
// point but the last.
void SelWireDraw(CanvData* canvas);
// The right button or a double click closes the wire into a bezier path and
// commits it; 0 when no wire is being drawn on the canvas.
int32_t SelWireRClick(CanvData* canvas);
// Drops the wire being drawn, its outline erased.
void SelWireCancel(CanvData* canvas);
// The polygon of the working shape's points (a kind no tool stores).
int32_t SelWireRaster(CanvData* canvas);
// Whether a wire is being drawn on the canvas.
bool SelWireDrawing(const CanvData* canvas);

// A freehand loop while the button is held, fitted into a bezier path and
// committed. Returns 1.
int32_t SelFreeBezieDown(CanvData* canvas);

// The current plane of the canvas as the edge searches read it.
EdgeSource SelEdgeSource(CanvData* canvas);
