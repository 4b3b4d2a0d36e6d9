#include "tools/select/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_xor.h"

namespace {

// A segment sampled more finely than this many steps gains nothing on any
// canvas; the cap keeps a path with far controls (from a damaged draft, say)
// from taking forever.
constexpr int64_t kMaxSegmentSteps = 1 << 16;

struct Segment {
  double x[4], y[4];  // P0 (anchor), P1 (control after), P2 (control before the next anchor), P3 (next anchor)
};

int NodeCount() { return std::clamp(g_SelMgr.nodeCount, 0, kBezieNodeMax); }

int NextOf(int i, int count) { return i + 1 < count ? i + 1 : 0; }

Segment SegmentOf(int i) {
  const int count = NodeCount();
  const BezieNode& a = g_SelMgr.nodes[i];
  const BezieNode& b = g_SelMgr.nodes[NextOf(i, count)];
  return {{double(a.x), double(a.afterX), double(a.beforeX), double(b.x)},
          {double(a.y), double(a.afterY), double(a.beforeY), double(b.y)}};
}

double Length(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// The steps of a segment and whether it is curved: a loop (P0 = P3), or a
// control a pixel or more off the chord.
int64_t Steps(const Segment& s, bool* curved) {
  const bool loop = s.x[0] == s.x[3] && s.y[0] == s.y[3];
  *curved = loop || BezieSegDist(s.x[1], s.y[1], s.x[0], s.y[0], s.x[3], s.y[3]) >= 1.0 ||
            BezieSegDist(s.x[2], s.y[2], s.x[0], s.y[0], s.x[3], s.y[3]) >= 1.0;
  const double len = *curved ? Length(s.x[0], s.y[0], s.x[1], s.y[1]) + Length(s.x[1], s.y[1], s.x[2], s.y[2]) +
                                   Length(s.x[2], s.y[2], s.x[3], s.y[3])
                             : Length(s.x[0], s.y[0], s.x[3], s.y[3]);
  const double n = std::floor(len);
  return n < 1.0 ? 1 : n > double(kMaxSegmentSteps) ? kMaxSegmentSteps : static_cast<int64_t>(n);
}

void PointAt(const Segment& s, bool curved, double t, double* x, double* y) {
  if (!curved) {
    *x = s.x[0] + t * (s.x[3] - s.x[0]);
    *y = s.y[0] + t * (s.y[3] - s.y[0]);
    return;
  }
  const double u = 1.0 - t;
  const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
  *x = b0 * s.x[0] + b1 * s.x[1] + b2 * s.x[2] + b3 * s.x[3];
  *y = b0 * s.y[0] + b1 * s.y[1] + b2 * s.y[2] + b3 * s.y[3];
}

// One sample of a walk over the path: kept when it is its segment's first
// or lies farther than the spacing from the last kept point; the range's
// end anchor comes last, kept, with end set.
struct Sample {
  double x, y, t;
  int segment;
  bool kept, end;
};

// Walks the samples of segments first..end-1; the sink returns false to
// stop the walk. Returns false when the sink stopped it.
template <typename Sink>
bool Walk(int closed, int first, int end, double spacing, Sink sink) {
  const int count = NodeCount();
  if (count < 1 || !g_SelMgr.nodes) return true;
  const int segments = closed ? count : count - 1;
  if (end == 0) end = segments;
  first = std::max(first, 0);
  end = std::min(end, segments);
  const double spacing2 = spacing * spacing;
  double lastX = 0, lastY = 0;
  for (int i = first; i < end; ++i) {
    const Segment s = SegmentOf(i);
    bool curved = false;
    const int64_t n = Steps(s, &curved);
    for (int64_t k = 0; k < n; ++k) {
      Sample p{0, 0, double(k) / double(n), i, false, false};
      PointAt(s, curved, p.t, &p.x, &p.y);
      const double dx = p.x - lastX, dy = p.y - lastY;
      p.kept = k == 0 || dx * dx + dy * dy > spacing2;
      if (!sink(p)) return false;
      if (p.kept) {
        lastX = p.x;
        lastY = p.y;
      }
    }
  }
  if (first < end) {
    const Segment s = SegmentOf(end - 1);
    return sink(Sample{s.x[3], s.y[3], 1.0, end - 1, true, true});
  }
  return true;
}

// Stores the kept samples into the working shape's points; stops when they
// are full.
struct Store {
  SelShape* shape;
  bool operator()(const Sample& p) const {
    if (!p.kept) return true;
    if (shape->count >= kSelPointMax) return false;
    shape->points[shape->count][0] = static_cast<float>(p.x);
    shape->points[shape->count][1] = static_cast<float>(p.y);
    ++shape->count;
    return true;
  }
};

}  // namespace

double BezieSegDist(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len = std::hypot(dx, dy);
  if (len == 0.0) return -1.0;
  return std::fabs((px - ax) * dy - (py - ay) * dx) / len;
}

void BezieNearest(CanvData* canvas, double spacing, int first, int end, BezieSearch* search) {
  SelShape& shape = canvas->selShapes[kSelWorking];
  shape.count = 0;
  if (search) {
    search->segment = -1;
    search->point = 0;
    search->dist2 = HUGE_VAL;
    search->t = 0;
  }
  const Store store{&shape};
  Walk(g_SelMgr.closed, first, end, spacing, [&](const Sample& p) {
    if (search && !p.end) {
      const double dx = p.x - search->x, dy = p.y - search->y;
      const double d2 = dx * dx + dy * dy;
      if (d2 <= search->dist2) {
        const Segment s = SegmentOf(p.segment);
        search->dist2 = d2;
        search->segment = p.segment;
        search->t = p.t;
        search->point = shape.count;
        search->startX = static_cast<int32_t>(s.x[0]);
        search->startY = static_cast<int32_t>(s.y[0]);
        search->endX = static_cast<int32_t>(s.x[3]);
        search->endY = static_cast<int32_t>(s.y[3]);
      }
    }
    return store(p);
  });
}

void BezieFlatten(CanvData* canvas, int closed, int first, int end) {
  SelShape& shape = canvas->selShapes[kSelWorking];
  shape.count = 0;
  const int count = NodeCount();
  if (count < 1 || !g_SelMgr.nodes) return;
  const int segments = closed ? count : count - 1;
  const int from = std::max(first, 0), to = std::min(end == 0 ? segments : end, segments);
  if (from >= to) return;
  // Every segment's first sample (its anchor) and the end anchor are kept,
  // so that no corner is cut. A whole closed path of as many nodes as the
  // points hold would need one point more: its start is left out then, for
  // the end anchor is the same node and closes the outline there.
  const bool skipStart = closed && from == 0 && to == count && to + 1 > kSelPointMax;
  const int64_t anchors = to - from + 1 - (skipStart ? 1 : 0);
  // The spacing grows until the kept samples fit; every segment keeps its
  // first sample, so a few more rounds may be needed than the ratio says.
  double spacing = 1.0;
  for (int round = 0; round < 8; ++round) {
    int64_t kept = skipStart ? -1 : 0;
    Walk(closed, first, end, spacing, [&kept](const Sample& p) {
      kept += p.kept ? 1 : 0;
      return true;
    });
    if (kept <= kSelPointMax || kept <= anchors) break;
    spacing *= 1.05 * static_cast<double>(kept) / (kSelPointMax - 1);
  }
  // The anchors not yet stored have their slots kept for them: a sample
  // between anchors that would take one is passed over.
  Walk(closed, first, end, spacing, [&](const Sample& p) {
    if (!p.kept) return true;
    const bool start = p.t == 0.0 && !p.end;
    if (skipStart && start && p.segment == from) return true;
    const int64_t after = p.end ? 0 : to - p.segment;  // the later segments' anchors and the end anchor
    if (!start && !p.end && shape.count + 1 + after > kSelPointMax) return true;
    if (shape.count >= kSelPointMax) return true;
    shape.points[shape.count][0] = static_cast<float>(p.x);
    shape.points[shape.count][1] = static_cast<float>(p.y);
    ++shape.count;
    return true;
  });
}

int BezieSplit(int index, double t, double minDistance) {
  const int count = NodeCount();
  if (count >= kBezieNodeMax || index < 0 || index >= count || !(t > 0.0 && t < 1.0)) return 0;
  if (!g_SelMgr.closed && index == count - 1) return 0;
  const Segment p = SegmentOf(index);
  const double s = 1.0 - t;
  double a[2], b[2], c[2], d[2], e[2], m[2];
  for (int k = 0; k < 2; ++k) {
    const double* v = k == 0 ? p.x : p.y;
    a[k] = s * v[0] + t * v[1];
    b[k] = s * v[1] + t * v[2];
    c[k] = s * v[2] + t * v[3];
    d[k] = s * a[k] + t * b[k];
    e[k] = s * b[k] + t * c[k];
    m[k] = s * d[k] + t * e[k];
  }
  auto trunc = [](double v) { return static_cast<int32_t>(v); };
  BezieNode* nodes = g_SelMgr.nodes;
  const bool nearStart = Length(m[0], m[1], p.x[0], p.y[0]) < minDistance;
  const bool nearEnd = Length(m[0], m[1], p.x[3], p.y[3]) < minDistance;
  if (nearStart || nearEnd) {
    BezieNode& moved = nearStart ? nodes[index] : nodes[NextOf(index, count)];
    moved.x = trunc(m[0]);
    moved.y = trunc(m[1]);
    return 0;
  }
  std::memmove(&nodes[index + 2], &nodes[index + 1], sizeof(BezieNode) * static_cast<size_t>(count - index - 1));
  nodes[index].afterX = trunc(a[0]);
  nodes[index].afterY = trunc(a[1]);
  nodes[index].beforeX = trunc(d[0]);
  nodes[index].beforeY = trunc(d[1]);
  BezieNode& added = nodes[index + 1];
  added.x = trunc(m[0]);
  added.y = trunc(m[1]);
  added.afterX = trunc(e[0]);
  added.afterY = trunc(e[1]);
  added.beforeX = trunc(c[0]);
  added.beforeY = trunc(c[1]);
  g_SelMgr.nodeCount = count + 1;
  return 1;
}

int BezieInsert(CanvData* canvas, double x, double y) {
  if (NodeCount() >= kBezieNodeMax) return 0;
  BezieSearch search{};
  search.x = x;
  search.y = y;
  BezieNearest(canvas, 1.0, 0, 0, &search);
  if (search.segment < 0) return 0;
  const int segment = search.segment;
  BezieNearest(canvas, 1.0, segment, segment + 1, &search);
  if (search.segment < 0) return 0;
  return BezieSplit(segment, search.t, 1.0);
}

void BezieClose() {
  if (g_SelMgr.closed || g_SelMgr.nodeCount <= 2) return;
  g_SelMgr.closed = 1;
  --g_SelMgr.nodeCount;
}

int BezieHasNext(int i) { return g_SelMgr.closed || i < g_SelMgr.nodeCount - 1 ? 1 : 0; }

int BezieNext(int i) { return i + 1 == g_SelMgr.nodeCount ? 0 : i + 1; }

int BeziePrev(int i) {
  if (i > 0) return i - 1;
  return g_SelMgr.closed ? g_SelMgr.nodeCount - 1 : -1;
}

void BezieClear() {
  g_SelMgr.nodeCount = 0;
  g_SelMgr.closed = 0;
  g_SelMgr.inProgress = 0;
  g_SelMgr.selectedNode = -1;
}

int BezieHitTest(CanvData* canvas, int viewX, int viewY) {
  const int count = NodeCount();
  const int segments = g_SelMgr.closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    // The curve lies inside the box of its four points: a segment whose box
    // is out of reach is passed over unsampled.
    const Segment s = SegmentOf(i);
    const double* xs = s.x;
    const double* ys = s.y;
    const int l = CanvImageToViewX(canvas, SelPixel(*std::min_element(xs, xs + 4)));
    const int r = CanvImageToViewX(canvas, SelPixel(*std::max_element(xs, xs + 4)));
    const int t = CanvImageToViewY(canvas, SelPixel(*std::min_element(ys, ys + 4)));
    const int b = CanvImageToViewY(canvas, SelPixel(*std::max_element(ys, ys + 4)));
    if (viewX <= l - kSelHitReach || viewX >= r + kSelHitReach || viewY <= t - kSelHitReach ||
        viewY >= b + kSelHitReach)
      continue;
    bool hit = false;
    Walk(g_SelMgr.closed, i, i + 1, 1.0, [&](const Sample& p) {
      if (p.kept && SelNearInView(canvas, viewX, viewY, p.x, p.y)) hit = true;
      return !hit;
    });
    if (hit) return i;
  }
  return -1;
}

void BezieDraw(CanvData* canvas, int showNode, int dotted, int node, int handles, int tailOnly) {
  const int count = NodeCount();
  const BezieNode* nodes = g_SelMgr.nodes;
  SelOutline out(canvas);
  if (count >= 1) {
    if (tailOnly && count > 3 && !g_SelMgr.closed) BezieFlatten(canvas, 0, count - 3, count - 1);
    else BezieFlatten(canvas, g_SelMgr.closed, 0, 0);
    const SelShape& shape = canvas->selShapes[kSelWorking];
    const int style = dotted ? kXorInvertDotLine : kXorPenLine;
    for (int i = 0; i + 1 < shape.count; ++i)
      out.Line(SelPixel(shape.points[i][0]), SelPixel(shape.points[i][1]), SelPixel(shape.points[i + 1][0]),
               SelPixel(shape.points[i + 1][1]), style, kSelCurveColour);
    // A closed path whose points leave out its start closes from the end
    // anchor to the first point.
    const int last = shape.count - 1;
    if (g_SelMgr.closed && last > 0 &&
        (shape.points[0][0] != shape.points[last][0] || shape.points[0][1] != shape.points[last][1]))
      out.Line(SelPixel(shape.points[last][0]), SelPixel(shape.points[last][1]), SelPixel(shape.points[0][0]),
               SelPixel(shape.points[0][1]), style, kSelCurveColour);
    for (int i = 0; i < count; ++i) out.Square(nodes[i].x, nodes[i].y);
  }
  if (!showNode || node < 0 || node >= count) {
    if (!dotted && node >= 1 && node - 1 < count)
      out.Line(nodes[node - 1].x, nodes[node - 1].y, nodes[node - 1].afterX, nodes[node - 1].afterY);
    return;
  }
  const BezieNode& n = nodes[node];
  if (!handles) out.Square(n.x, n.y);
  if (BezieHasNext(node) || !dotted) {
    out.Line(n.x, n.y, n.afterX, n.afterY, kXorPenLine, kSelHandleColour);
    if (handles) out.ColourSquare(n.afterX, n.afterY, kSelAfterSquareColour);
  }
  const int p = BeziePrev(node);
  if (p >= 0) {
    out.Line(n.x, n.y, nodes[p].beforeX, nodes[p].beforeY, kXorPenLine, kSelHandleColour);
    if (handles) out.ColourSquare(nodes[p].beforeX, nodes[p].beforeY, kSelBeforeSquareColour);
  }
}

int BezieAnchorBox(int* left, int* top, int* right, int* bottom) {
  const int count = NodeCount();
  if (count < 1) return 0;
  int l = g_SelMgr.nodes[0].x, r = l, t = g_SelMgr.nodes[0].y, b = t;
  for (int i = 1; i < count; ++i) {
    l = std::min(l, g_SelMgr.nodes[i].x);
    r = std::max(r, g_SelMgr.nodes[i].x);
    t = std::min(t, g_SelMgr.nodes[i].y);
    b = std::max(b, g_SelMgr.nodes[i].y);
  }
  *left = l;
  *top = t;
  *right = r;
  *bottom = b;
  return 1;
}

int32_t BezieCommitPath(CanvData* canvas, int nodeCount, int closed) {
  g_SelMgr.nodeCount = nodeCount;
  g_SelMgr.closed = closed;
  g_SelMgr.inProgress = 0;
  g_SelMgr.selectedNode = -1;
  canvas->selShapes[kSelWorking].kind = kSelKindBezier;
  BezieFlatten(canvas, closed, 0, 0);
  SelCommit(canvas, 1);
  return 1;
}
