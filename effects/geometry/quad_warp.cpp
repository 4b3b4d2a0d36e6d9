// The quad warp's geometry and its two engines.
#include "effects/geometry/quad_warp.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/plat/plat.h"
#include "core/port/status_msg.h"

namespace {

constexpr int kProgressRows = 20;

// Quad points stay within this reach of the origin, whatever offsets are
// handed in, so that no coordinate sum of the engines overflows.
constexpr int64_t kReach = int64_t{1} << 29;

// A corner's coordinate moved by a percentage of a side at a scale: both
// steps round half up and truncate toward zero.
int32_t MovedCorner(int base, int32_t percent, int side, int scale) {
  const int64_t part = (static_cast<int64_t>(percent) * side + 50) / 100;
  const int64_t moved = base + (static_cast<int64_t>(scale) * part + 50) / 100;
  return static_cast<int32_t>(std::clamp(moved, -kReach, kReach));
}

WarpPoint Real(TrpPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The walked part of the bounding box: the box, cut to the clip.
struct WalkBox {
  int minx, miny, maxx, maxy;  // the quad's bounding box
  int x0, y0, x1, y1;          // the part that is walked
};

int MakeWalk(const TrpQuad& quad, const WarpClip& clip, WalkBox* box) {
  WarpQuadBounds(quad, &box->minx, &box->miny, &box->maxx, &box->maxy);
  box->x0 = std::max(box->minx, clip.x0);
  box->y0 = std::max(box->miny, clip.y0);
  box->x1 = std::min(box->maxx, clip.x1);
  box->y1 = std::min(box->maxy, clip.y1);
  return box->x0 <= box->x1 && box->y0 <= box->y1;
}

// The walk common to both engines: per row the row calls around one call
// per pixel; pixel(x, y, &sx, &sy) says whether the pixel maps into the
// source and where.
template <typename Pixel>
void Walk(const WalkBox& box, const WarpCallbacks& cb, int progress, Pixel pixel) {
  // The wait cursor lasts for the run; the native build has none.
  std::optional<PlatWaitCursor> cursor;
  if (progress) cursor.emplace();
  const int64_t rows = static_cast<int64_t>(box.y1) - box.y0 + 1;
  for (int y = box.y0;; ++y) {
    if (progress && y % kProgressRows == 0)
      StatusMsg(kStatusToBar, kStatusWorking, static_cast<intptr_t>((static_cast<int64_t>(y) - box.y0) * 100 / rows));
    cb.rowBegin(cb.run, y, box.x0, box.x1);
    for (int x = box.x0;; ++x) {
      double sx = 0, sy = 0;
      const int i = x - box.x0;
      if (pixel(x, y, &sx, &sy))
        cb.sample(cb.run, sx, sy, i, y, box.minx, box.miny, box.maxx, box.maxy);
      else
        cb.outside(cb.run, i);
      if (x == box.x1) break;
    }
    cb.rowEnd(cb.run, y, box.x0, box.x1);
    if (y == box.y1) break;
  }
  if (!progress) return;
  cursor.reset();
  StatusMsg(kStatusToBar, kStatusDone, 0);
}

// The inverse-bilinear terms of one quad: P(u, v) = TL + u b + v c + u v a.
struct Bilinear {
  WarpPoint tl, a, b, c;
  explicit Bilinear(const TrpQuad& q) {
    const WarpPoint TL = Real(q.p[kTrpTopLeft]), BL = Real(q.p[kTrpBottomLeft]);
    const WarpPoint BR = Real(q.p[kTrpBottomRight]), TR = Real(q.p[kTrpTopRight]);
    tl = TL;
    b = {BL.x - TL.x, BL.y - TL.y};
    c = {TR.x - TL.x, TR.y - TL.y};
    a = {TL.x - BL.x + BR.x - TR.x, TL.y - BL.y + BR.y - TR.y};
  }

  // u for a candidate v from whichever coordinate equation has the larger
  // denominator: where the quad's down direction is vertical (a vertical
  // side edge) the x equation gives nothing and the y equation still does.
  // No usable denominator: a u that fails the range test.
  double UFor(const WarpPoint& d, double v) const {
    const double dx = b.x + a.x * v, dy = b.y + a.y * v;
    if (dx == 0.0 && dy == 0.0) return -1000.0;
    return std::fabs(dx) >= std::fabs(dy) ? (d.x - c.x * v) / dx : (d.y - c.y * v) / dy;
  }

  int Solve(double x, double y, double* u, double* v) const {
    const WarpPoint d = {x - tl.x, y - tl.y};
    const double A = a.x * c.y - c.x * a.y;
    const double B = d.x * a.y - c.x * b.y + b.x * c.y - a.x * d.y;
    const double C = d.x * b.y - b.x * d.y;
    double v1, v2;
    int count = 2;
    if (A != 0.0) {
      if (!SolveQuadratic(A, B, C, &v1, &v2)) return 0;
    } else if (B != 0.0) {
      // Top and bottom edges parallel: the equation for v is linear.
      v1 = v2 = -C / B;
      count = 1;
    } else {
      return 0;
    }
    const double vs[2] = {v1, v2};
    for (int k = 0; k < count; ++k) {
      const double cu = UFor(d, vs[k]);
      if (cu >= 0.0 && cu <= 1.0 && vs[k] >= 0.0 && vs[k] <= 1.0) {
        *u = cu;
        *v = vs[k];
        return 1;
      }
    }
    return 0;
  }
};

// Rounds half up by truncation, as the range tests of the engine count it.
bool RoundsInto(double position, int side) {
  const double r = position + 0.5;
  if (!(r > -1.0) || !(r < static_cast<double>(side))) return false;
  const int k = static_cast<int>(r);
  return k >= 0 && k <= side - 1;
}

}  // namespace

void TrpCornersToQuad(const TrpCorners& corners, TrpQuad* quad, int x0, int y0, int x1, int y1, int sx, int sy) {
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  const int baseX[kTrpCornerCount] = {x0, x0, x1, x1};
  const int baseY[kTrpCornerCount] = {y0, y1, y1, y0};
  for (int k = 0; k < kTrpCornerCount; ++k) {
    quad->p[k].x = MovedCorner(baseX[k], corners.x[k], w, sx);
    quad->p[k].y = MovedCorner(baseY[k], corners.y[k], h, sy);
  }
}

int WarpIsAffine(const TrpQuad& q) {
  const TrpPoint TL = q.p[kTrpTopLeft], BL = q.p[kTrpBottomLeft], BR = q.p[kTrpBottomRight], TR = q.p[kTrpTopRight];
  const bool parallelogram = static_cast<int64_t>(TL.x) - TR.x == static_cast<int64_t>(BL.x) - BR.x &&
                             static_cast<int64_t>(TL.y) - TR.y == static_cast<int64_t>(BL.y) - BR.y;
  const bool sidesVertical = TL.x == BL.x && BR.x == TR.x;
  const bool topBottomLevel = TL.y == TR.y && BL.y == BR.y;
  return parallelogram || sidesVertical || topBottomLevel ? 1 : 0;
}

int WarpQuadBounds(const TrpQuad& q, int* minx, int* miny, int* maxx, int* maxy) {
  int x0 = q.p[0].x, x1 = q.p[0].x, y0 = q.p[0].y, y1 = q.p[0].y;
  for (const TrpPoint& p : q.p) {
    x0 = std::min(x0, static_cast<int>(p.x));
    x1 = std::max(x1, static_cast<int>(p.x));
    y0 = std::min(y0, static_cast<int>(p.y));
    y1 = std::max(y1, static_cast<int>(p.y));
  }
  *minx = x0;
  *miny = y0;
  *maxx = x1;
  *maxy = y1;
  const TrpPoint TL = q.p[kTrpTopLeft], BL = q.p[kTrpBottomLeft], BR = q.p[kTrpBottomRight], TR = q.p[kTrpTopRight];
  const bool rectangle = TL.x == x0 && TL.y == y0 && BL.x == x0 && BL.y == y1 && BR.x == x1 && BR.y == y1 &&
                         TR.x == x1 && TR.y == y0;
  return rectangle ? 0 : 1;
}

int SolveQuadratic(double a, double b, double c, double* v1, double* v2) {
  const double d = b * b - 4.0 * a * c;
  if (d < 0.0) return 0;
  const double root = std::sqrt(d);
  *v1 = (root - b) / (2.0 * a);
  *v2 = (-b - root) / (2.0 * a);
  return 2;
}

int WarpSolveBilinear(const TrpQuad& quad, double x, double y, double* u, double* v) {
  return Bilinear(quad).Solve(x, y, u, v);
}

WarpPoint QuadCentroid(const TrpQuad& q) {
  double x = 0, y = 0;
  for (const TrpPoint& p : q.p) {
    x += p.x;
    y += p.y;
  }
  return {x / 4.0, y / 4.0};
}

int AffineFromTriangles(const WarpPoint t[3], const WarpPoint s[3], WarpAffineMap* m) {
  const double D = (t[1].x - t[2].x) * (t[0].y - t[1].y) - (t[0].x - t[1].x) * (t[1].y - t[2].y);
  if (D == 0.0) return 0;
  m->p = ((t[0].y - t[1].y) * (s[1].x - s[2].x) - (t[1].y - t[2].y) * (s[0].x - s[1].x)) / D;
  m->q = ((t[0].x - t[1].x) * (s[1].x - s[2].x) - (t[1].x - t[2].x) * (s[0].x - s[1].x)) / -D;
  m->r = ((s[1].y - s[2].y) * (t[0].y - t[1].y) - (s[0].y - s[1].y) * (t[1].y - t[2].y)) / D;
  m->s = ((s[0].y - s[1].y) * (t[1].x - t[2].x) - (s[1].y - s[2].y) * (t[0].x - t[1].x)) / D;
  m->e = s[0].x - t[0].x * m->p - t[0].y * m->q;
  m->f = s[0].y - t[0].x * m->r - t[0].y * m->s;
  return 1;
}

int PointInTriangle(WarpPoint c, WarpPoint a, WarpPoint b, WarpPoint q) {
  const WarpPoint e1 = {b.x - a.x, b.y - a.y}, e2 = {c.x - a.x, c.y - a.y}, w = {q.x - a.x, q.y - a.y};
  const double s = w.x * e1.y - w.y * e1.x;
  const double t = e2.x * w.y - e2.y * w.x;
  return s >= 0.0 && t >= 0.0 && s + t <= e1.y * e2.x - e1.x * e2.y ? 1 : 0;
}

int WarpFindTriangle(const TrpQuad& quad, WarpPoint g, const int usable[4], WarpPoint q) {
  // Triangle k runs from corner cn[k] over the centroid to corner bn[k].
  static const int cn[4] = {kTrpTopLeft, kTrpTopRight, kTrpBottomRight, kTrpBottomLeft};
  static const int bn[4] = {kTrpTopRight, kTrpBottomRight, kTrpBottomLeft, kTrpTopLeft};
  for (int k = 0; k < 4; ++k)
    if (usable[k] && PointInTriangle(Real(quad.p[cn[k]]), g, Real(quad.p[bn[k]]), q)) return k;
  return -1;
}

int WarpBilinear(const TrpQuad& quad, int W, int H, const WarpClip& clip, const WarpCallbacks& cb, int progress) {
  if (W < 1 || H < 1) return 0;
  int minx, miny, maxx, maxy;
  if (!WarpQuadBounds(quad, &minx, &miny, &maxx, &maxy)) return 0;
  WalkBox box;
  if (!MakeWalk(quad, clip, &box)) return 0;
  const Bilinear map(quad);
  // The source corners are the quad's corners: u and v of 0..1 span the
  // pixels 0..H-1 and 0..W-1.
  const double spanX = W - 1, spanY = H - 1;
  Walk(box, cb, progress, [&](int x, int y, double* sx, double* sy) {
    double u, v;
    if (!map.Solve(x, y, &u, &v)) return false;
    *sy = u * spanY;
    *sx = v * spanX;
    return RoundsInto(*sx, W) && RoundsInto(*sy, H);
  });
  return 1;
}

int WarpAffine(const TrpQuad& quad, int W, int H, const WarpClip& clip, const WarpCallbacks& cb, int progress) {
  if (W < 1 || H < 1) return 0;
  WalkBox box;
  if (!MakeWalk(quad, clip, &box)) return 0;
  const WarpPoint S = {(W - 1) * 0.5, (H - 1) * 0.5};
  const WarpPoint G = QuadCentroid(quad);
  const WarpPoint TL = Real(quad.p[kTrpTopLeft]), BL = Real(quad.p[kTrpBottomLeft]);
  const WarpPoint BR = Real(quad.p[kTrpBottomRight]), TR = Real(quad.p[kTrpTopRight]);
  const WarpPoint sTL = {0, 0}, sBL = {0, H - 1.0}, sBR = {W - 1.0, H - 1.0}, sTR = {W - 1.0, 0};
  const WarpPoint targets[4][3] = {{TL, G, TR}, {TR, G, BR}, {BR, G, BL}, {BL, G, TL}};
  const WarpPoint sources[4][3] = {{sTL, S, sTR}, {sTR, S, sBR}, {sBR, S, sBL}, {sBL, S, sTL}};
  WarpAffineMap maps[4] = {};
  int usable[4];
  // A triangle without area has no map and holds no pixel.
  for (int k = 0; k < 4; ++k) usable[k] = AffineFromTriangles(targets[k], sources[k], &maps[k]);
  Walk(box, cb, progress, [&](int x, int y, double* sx, double* sy) {
    const int k = WarpFindTriangle(quad, G, usable, {static_cast<double>(x), static_cast<double>(y)});
    if (k < 0) return false;
    const WarpAffineMap& m = maps[k];
    *sx = m.p * x + m.q * y + m.e;
    *sy = m.r * x + m.s * y + m.f;
    return true;
  });
  return 1;
}
