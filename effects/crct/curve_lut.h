// The tone curve's table from its control points: a Bezier curve with all
// points as control points, or straight segments between them; and the
// rules of a point drag.
#pragma once

#include <cstdint>

#include "effects/crct/crct_data.h"

// Identity table 1 and the points spread evenly on the diagonal
// (i * (256 / (count - 1)), capped at 255); slots beyond the count stay.
void CurveReset(CrctData* record);

// A line of the drawn Bezier curve in graph coordinates (y down).
typedef void (*CurveLineFn)(void* context, int x0, int y0, int x1, int y1);

// The Bezier curve sampled at t = k / 100: fills table 1 between the
// samples when fill is set and hands each piece to draw when given. Levels
// outside the points' span keep their values.
void CurveBezierLut(CrctData* record, int fill, CurveLineFn draw, void* context);
// Straight segments between consecutive points into table 1.
void CurveLineLut(CrctData* record);
void CurveFillSegment(uint8_t* table, int xa, int ya, int xb, int yb);
// The method's table: Bezier (filling, drawing when draw is given) or
// straight; other methods build nothing.
void CurveBuild(CrctData* record, CurveLineFn draw, void* context);

// The point under graph position (x, y) (y down): the first with both
// distances below 4, or -1.
int CurveHitPoint(const CrctData* record, int x, int y);
// Moves point index to graph position (x, y), clamped to the graph and kept
// between its neighbours' x.
void CurveDragPoint(CrctData* record, int index, int x, int y);
