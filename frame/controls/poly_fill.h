// Even-odd scan fill of a polygon, through which the selection tools turn an
// outline into spans.
#pragma once

typedef void (*PolySpanFn)(int x0, int x1, int y);
typedef void (*PolySpanCtxFn)(void* context, int x0, int x1, int y);

// Calls span(x0, x1, y) for every horizontal span inside the polygon of count
// points. Edges join point i to point i + 1; the last point is not joined to
// the first, so a closed outline repeats its first point. Rows run from the
// smallest to the largest y, both included. The bounding box of the points
// goes to the four pointers when minX is given. Returns 1, or 0 for fewer
// than 3 points. Shows the wait cursor meanwhile.
int FillPolygon(const int* xs, const int* ys, int count, PolySpanFn span, int* minX, int* minY, int* maxX,
                int* maxY);

// The same with a context handed to the span function and no cursor change.
int FillPolygonSpans(const int* xs, const int* ys, int count, PolySpanCtxFn span, void* context, int* minX,
                     int* minY, int* maxX, int* maxY);
