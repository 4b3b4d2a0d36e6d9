// The quad warp: a rectangular picture of W by H pixels mapped onto any
// quadrilateral. Source corner k lands on quad point k, in the order
// top-left (0, 0), bottom-left (0, H - 1), bottom-right (W - 1, H - 1),
// top-right (W - 1, 0). The engines walk the target pixels of the quad's
// bounding box row by row and hand every pixel to a set of callbacks, either
// as outside the quad or with the real source position that maps onto it.
//
// Parallelograms, quads with both side edges vertical and quads with both top
// and bottom edges horizontal go to the piecewise-affine engine (four
// triangles around the centroid); every other quad to the inverse-bilinear
// engine. Both keep no state between runs; each run owns its callbacks'
// context, so a preview run on a worker and an apply run never share
// anything.
#pragma once

#include <cstdint>

struct c_Vms;

enum TrpCornerIndex { kTrpTopLeft = 0, kTrpBottomLeft = 1, kTrpBottomRight = 2, kTrpTopRight = 3, kTrpCornerCount = 4 };

struct TrpPoint {
  int32_t x, y;
};

// Four target points in corner order.
struct TrpQuad {
  TrpPoint p[kTrpCornerCount];
};

// The keystone's corner offsets in percent: x offsets of the four corners,
// then their y offsets, in corner order.
struct TrpCorners {
  int32_t x[kTrpCornerCount];
  int32_t y[kTrpCornerCount];
};
static_assert(sizeof(TrpCorners) == 32, "eight signed 32-bit offsets");

// The quad of the rectangle (x0, y0)-(x1, y1) under the offsets at scale sx,
// sy (percent): with w = x1 - x0 + 1 and all divisions truncating toward
// zero, a percentage p moves a corner by (sx * ((p * w + 50) / 100) + 50) / 100
// across (and the same with h and sy down).
void TrpCornersToQuad(const TrpCorners& corners, TrpQuad* quad, int x0, int y0, int x1, int y1, int sx, int sy);

// 1 when the quad is a parallelogram, has both side edges vertical or both
// top and bottom edges horizontal: the affine engine maps it.
int WarpIsAffine(const TrpQuad& quad);

// Minimum and maximum of the four corners; 0 when the corners are exactly
// the bounding rectangle in corner order, else 1.
int WarpQuadBounds(const TrpQuad& quad, int* minx, int* miny, int* maxx, int* maxy);

// The real roots of A v^2 + B v + C = 0 for A != 0: 0 when the discriminant
// is negative, else 2 with v1 = (sqrt(D) - B) / 2A and v2 = (-B - sqrt(D)) / 2A.
int SolveQuadratic(double a, double b, double c, double* v1, double* v2);

// The inverse of P(u, v) = TL + u (BL - TL) + v (TR - TL) + u v (TL - BL + BR - TR)
// at the target pixel (x, y): 1 with u (down the source) and v (across) both
// in 0..1, else 0.
int WarpSolveBilinear(const TrpQuad& quad, double x, double y, double* u, double* v);

// A point of doubles.
struct WarpPoint {
  double x, y;
};
WarpPoint QuadCentroid(const TrpQuad& quad);

// The affine map sx = p x + q y + e, sy = r x + s y + f carrying the target
// triangle t onto the source triangle s; 0 (and nothing written) when the
// target triangle has no area.
struct WarpAffineMap {
  double p, q, e, r, s, f;
};
int AffineFromTriangles(const WarpPoint t[3], const WarpPoint s[3], WarpAffineMap* map);

// With e1 = B - A, e2 = C - A, w = Q - A: s = w.x e1.y - w.y e1.x,
// t = e2.x w.y - e2.y w.x; inside when s >= 0, t >= 0 and
// s + t <= e1.y e2.x - e1.x e2.y. Only triangles of one orientation (the
// screen's clockwise) hold points, so crossed-over quads leave their reversed
// triangles empty.
int PointInTriangle(WarpPoint c, WarpPoint a, WarpPoint b, WarpPoint q);

// The triangle of the quad (0 top, 1 right, 2 bottom, 3 left around the
// centroid g) that holds the point, skipping those marked unusable; -1 for
// none.
int WarpFindTriangle(const TrpQuad& quad, WarpPoint g, const int usable[4], WarpPoint q);

// --- The walk and its callbacks ----------------------------------------------
// Index i of a row counts from the walk's first column x0, which is the quad's
// leftmost column unless the walk is clipped.
typedef void (*WarpOutsideFn)(void* run, int i);
typedef void (*WarpSampleFn)(void* run, double sx, double sy, int i, int y, int minx, int miny, int maxx, int maxy);
typedef void (*WarpRowFn)(void* run, int y, int x0, int x1);

struct WarpCallbacks {
  WarpOutsideFn outside;
  WarpRowFn rowBegin;
  WarpSampleFn sample;
  WarpRowFn rowEnd;
  void* run;  // the run's own context, handed to every call
};

// The part of the plane a run can write: the walk leaves out rows and
// columns of the bounding box beyond it, which no row writer would keep.
struct WarpClip {
  int x0, y0, x1, y1;
};
// No clipping.
constexpr WarpClip kWarpNoClip = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// The two engines over a source of W by H pixels: 1 when the walk ran, 0 for
// an empty source, a box that does not meet the clip, and (bilinear only) a
// quad that is exactly its own bounding rectangle. progress shows the wait
// cursor and sends the status bar the percentage every 20 rows.
int WarpBilinear(const TrpQuad& quad, int sourceWidth, int sourceHeight, const WarpClip& clip,
                 const WarpCallbacks& callbacks, int progress);
int WarpAffine(const TrpQuad& quad, int sourceWidth, int sourceHeight, const WarpClip& clip,
               const WarpCallbacks& callbacks, int progress);

// --- The keystone's two modes --------------------------------------------------
enum WarpMode { kWarpApply = 0, kWarpPreview = 1 };

// What a run reads and writes.
//  preview: source = the 32-bit preview source, target = an image of its
//           size that already holds a copy of it; nearest samples, white
//           outside the quad.
//  apply:   source = the copy of the plane taken when the dialog opened (32
//           or 8 bits), alphaSource = the 8-bit copy of the layer alpha or
//           null; target and alphaTarget the planes themselves. Bilinear
//           samples; outside the quad the unwarped pixel with alpha 0.
struct WarpImages {
  c_Vms* source;
  c_Vms* alphaSource;
  c_Vms* target;
  c_Vms* alphaTarget;
};

// The run of a mode: the quad of the source under the offsets at scale 20,
// the engine WarpIsAffine picks; progress on for an apply, off for a
// preview, which runs on a worker thread. 1 when the run happened; 0 when
// the images do not fit the mode (nothing is written then) or memory for
// the rows was refused.
int WarpQuad(const TrpCorners& corners, const WarpImages& images, int mode);
