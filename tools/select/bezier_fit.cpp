#include "tools/select/bezier_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/model/canv_data.h"
#include "tools/select/sel_manager.h"

namespace {

constexpr double kCloseDistance2 = 64.0;  // 8 pixels
constexpr double kStraight2 = 4.0;        // 2 pixels
constexpr double kFitTolerance2 = 16.0;   // 4 pixels
constexpr double kJointSmoothing = 0.1;
constexpr int kMaxPasses = 80;

// The state of the segment that starts at a node.
enum SegState { kSegNew = 0, kSegInitial = 1, kSegStraight = 2, kSegCubic = 3 };

struct Pt {
  double x, y;
};
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
bool operator==(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }
double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
double Len2(Pt a) { return Dot(a, a); }

// A node while fitting, in doubles; truncated when stored.
struct FitNode {
  Pt anchor, after, before;
  int index;  // of its point in the list
  int state;
};

Pt ListPoint(const SelShape& s, int i) { return {s.points[i][0], s.points[i][1]}; }

// Resamples the points to unit steps in place; false (the points as they
// were) when the list would reach the points' capacity.
bool Resample(SelShape& s, const SelShape& input) {
  const int n = input.count;
  int out = 1;
  s.points[0][0] = input.points[0][0];
  s.points[0][1] = input.points[0][1];
  Pt r = ListPoint(input, 0);
  for (int i = 1; i < n; ++i) {
    const Pt q = ListPoint(input, i);
    const double len = std::sqrt(Len2(q - r));
    if (!(len < double(kSelPointMax))) return false;  // far or not a number: too many steps
    const int k = static_cast<int>(len);
    if (k == 0) continue;
    if (out + k >= kSelPointMax) return false;
    for (int j = 1; j <= k; ++j) {
      const Pt p = j == k ? q : r + (double(j) / k) * (q - r);
      s.points[out][0] = static_cast<float>(p.x);
      s.points[out][1] = static_cast<float>(p.y);
      ++out;
    }
    r = q;
  }
  s.count = out;
  return true;
}

struct Fitter {
  const SelShape& list;
  int n;  // list length
  std::vector<FitNode> nodes;

  Pt P(int i) const {
    // Indices past the end wrap around the list, whose last point repeats
    // its first on a closed path.
    const int period = std::max(n - 1, 1);
    if (i >= n) i = (i - (n - 1)) % period;
    return ListPoint(list, std::clamp(i, 0, n - 1));
  }
  int EndOf(size_t i) const { return nodes[i + 1 < nodes.size() ? i + 1 : 0].index; }
  int Steps(int a, int b) const { return b > a ? b - a : n + b - a - 1; }

  // One cubic through the piece; false when it does not follow the points.
  bool Cubic(int a, int b, Pt* c1, Pt* c2) const {
    const int m = Steps(a, b);
    const Pt p0 = P(a), pa = P(a + m / 3), pb = P(a + (2 * m) / 3), p3 = P(b);
    if (pa == p0 || pb == pa || p3 == pb) return false;
    if (Dot(pa - p0, pb - pa) < 0 || Dot(pb - pa, p3 - pb) < 0) return false;
    const Pt d1 = pa - (8.0 / 27) * p0 - (1.0 / 27) * p3;
    const Pt d2 = pb - (1.0 / 27) * p0 - (8.0 / 27) * p3;
    *c1 = 3.0 * (d1 - 0.5 * d2);
    *c2 = 4.5 * (d1 - (4.0 / 9) * *c1);
    for (int i = 1; i < m; ++i) {
      const double t = double(i) / m, u = 1 - t;
      const Pt at = (u * u * u) * p0 + (3 * t * u * u) * *c1 + (3 * t * t * u) * *c2 + (t * t * t) * p3;
      if (Len2(P(a + i) - at) > kFitTolerance2) return false;
    }
    return true;
  }

  // One pass over the pieces still open; true when a piece was split.
  bool Pass() {
    bool split = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
      FitNode& node = nodes[i];
      if (node.state != kSegNew && node.state != kSegInitial) continue;
      const int a = node.index, b = EndOf(i);
      const int m = Steps(a, b);
      if (m <= 1) continue;
      const Pt p0 = P(a), chord = P(b) - p0;
      const double chord2 = Len2(chord);
      double far2 = -1;
      int farthest = a + 1;
      for (int k = 1; k < m; ++k) {
        const Pt v = P(a + k) - p0;
        const double cross = v.x * chord.y - v.y * chord.x;
        const double d2 = chord2 > 0 ? cross * cross / chord2 : Len2(v);
        if (d2 > far2) {
          far2 = d2;
          farthest = a + k;
        }
      }
      if (chord2 > 0 && far2 <= kStraight2) {
        node.state = kSegStraight;
        node.anchor = node.after = p0;
        node.before = P(b);
        continue;
      }
      Pt c1, c2;
      if (Cubic(a, b, &c1, &c2)) {
        node.state = kSegCubic;
        node.anchor = p0;
        node.after = c1;
        node.before = c2;
        continue;
      }
      if (nodes.size() >= static_cast<size_t>(kBezieNodeMax)) continue;
      const Pt f = P(farthest);
      const int at = farthest >= n ? farthest - (n - 1) : farthest;
      nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1, FitNode{f, f, f, at, kSegNew});
      ++i;  // the new node's half waits for the next pass
      split = true;
    }
    return split;
  }
};

}  // namespace

int32_t BezieFit(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  SelShape& backup = canvas->selShapes[kSelBackup];
  s.count = std::clamp(s.count, 0, kSelPointMax);
  const int given = s.count;
  if (given < 1 || !g_SelMgr.nodes) {
    g_SelMgr.nodeCount = 0;
    g_SelMgr.closed = 0;
    return 1;
  }
  // Closing: ends within 8 pixels meet exactly.
  const Pt first = ListPoint(s, 0), last = ListPoint(s, given - 1);
  const bool closed = Len2(last - first) <= kCloseDistance2;
  if (closed) {
    s.points[given - 1][0] = s.points[0][0];
    s.points[given - 1][1] = s.points[0][1];
  }
  std::memcpy(&backup, &s, sizeof(SelShape));
  if (!Resample(s, backup)) std::memcpy(&s, &backup, sizeof(SelShape));

  Fitter fit{s, s.count, {}};
  const int n = fit.n;
  auto initial = [&](int index) {
    const Pt p = fit.P(index);
    return FitNode{p, p, fit.P(index + 1 < n ? index + 1 : 0), index, kSegInitial};
  };
  fit.nodes = {initial(0), initial(n - 1)};
  for (int pass = 0; pass < kMaxPasses && fit.Pass(); ++pass) {
  }
  std::vector<FitNode>& nodes = fit.nodes;
  const int count = static_cast<int>(nodes.size());
  auto next = [&](int i) -> FitNode& { return nodes[i + 1 < count ? i + 1 : 0]; };

  // Straight leftovers get their controls at a third and two thirds.
  for (int i = 0; i < count; ++i) {
    FitNode& node = nodes[i];
    const Pt a = node.anchor, b = next(i).anchor;
    if (node.state == kSegCubic || !(node.after == a) || !(node.before == b)) continue;
    node.after = {a.x + std::trunc((b.x - a.x) / 3), a.y + std::trunc((b.y - a.y) / 3)};
    node.before = {a.x + std::trunc(2 * (b.x - a.x) / 3), a.y + std::trunc(2 * (b.y - a.y) / 3)};
  }

  // The handle line at each joint turns a little toward passing through
  // its anchor.
  const int firstJoint = closed ? 0 : 1;
  for (int j = firstJoint; j <= count - 2; ++j) {
    const int prev = j == 0 ? count - 2 : j - 1;
    if (prev < 0 || nodes[prev].state == kSegStraight || nodes[j].state == kSegStraight) continue;
    Pt& k1 = nodes[prev].before;
    Pt& k2 = nodes[j].after;
    const Pt dir = k2 - k1;
    const double len2 = Len2(dir);
    if (len2 == 0) continue;
    const Pt v = nodes[j].anchor - k1;
    const Pt perp = v - (Dot(v, dir) / len2) * dir;
    const Pt move = {std::trunc(kJointSmoothing * perp.x), std::trunc(kJointSmoothing * perp.y)};
    k1 = k1 + move;
    k2 = k2 + move;
  }

  const int stored = closed && count > 1 ? count - 1 : count;
  for (int i = 0; i < stored; ++i) {
    auto cut = [](double v) { return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9)); };
    BezieNode& out = g_SelMgr.nodes[i];
    out.x = cut(nodes[i].anchor.x);
    out.y = cut(nodes[i].anchor.y);
    out.afterX = cut(nodes[i].after.x);
    out.afterY = cut(nodes[i].after.y);
    out.beforeX = cut(nodes[i].before.x);
    out.beforeY = cut(nodes[i].before.y);
  }
  g_SelMgr.nodeCount = stored;
  g_SelMgr.closed = closed ? 1 : 0;
  return 1;
}
