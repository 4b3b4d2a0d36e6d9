// Painting whole shapes with the brush: filling a rectangle, a polygon or
// an ellipse with the brush source row by row (weighted by the gradation
// mask), and stroking the outline of a rectangle, polygon, polyline,
// ellipse or spline with lines of dabs. Each paints into the current plane
// through the row blender; the callers record the undo level.
#pragma once

#include <cstdint>

struct CanvData;

// Where PaintFillRect takes its rectangle: the committed selection's box,
// a box the user drags now, or the one given.
enum PaintFillMode { kFillSelection = 0, kFillDrag = 1, kFillGiven = 2 };

// Fills the rectangle row by row, with progress every 20 rows to the main
// frame, then redraws it.
void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom);
// The four sides of the given box (given 1) or of the committed selection's
// box (0) as lines of dabs.
void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
// Fills the polygon of a record's points (even-odd), its box the fill's
// footprint.
void PaintPolyFill(CanvData* canvas, int record);
// Lines of dabs between a record's consecutive points; the last point is
// not joined to the first.
void PaintPolyOutline(CanvData* canvas, int record);
// The committed polyline's segments, more finely spaced.
void PaintPolyline(CanvData* canvas);
// The ellipse inscribed in the box: a fill paints each row once over its
// widest span; the outline lays dabs at every few points of the quarter-
// pixel circle walk, four at a time.
void PaintEllipseFill(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
// The committed spline's curve as lines of dabs; Esc, looked at before
// every tenth segment, stops it.
void PaintSplinePath(CanvData* canvas);
// The eyedropper: while the button is held, the current colour follows the
// picture under the cursor (a colour plane's composite, or on another plane
// its value as the HSV value of red).
void PaintSpoit(CanvData* canvas, int leftButton);
