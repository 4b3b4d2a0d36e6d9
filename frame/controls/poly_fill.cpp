/*
 * Turns an outline into horizontal spans: each row is tested against a list of the sloping and
 * upright edges, and the x values where it crosses them are sorted and handed to the callback in
 * pairs. FillPolygon runs the same fill for a callback without a context, by passing the address
 * of its function pointer as the context.
 */
#include "frame/controls/poly_fill.h"

#include <algorithm>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct PolyEdge {
  int yLow, yHigh;
  float slope, intercept;  // x = slope * y + intercept
};

// The context is the address of a PolySpanFn variable, not the function itself; that variable has
// to live until the fill returns.
void CallPlain(void* context, int x0, int x1, int y) { (*static_cast<PolySpanFn*>(context))(x0, x1, y); }

}  // namespace

int FillPolygonSpans(const int* xs, const int* ys, int count, PolySpanCtxFn span, void* context, int* minX,
                     int* minY, int* maxX, int* maxY) {
  if (count < 3) return 0;
  int x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, xs[i]);
    x1 = std::max(x1, xs[i]);
    y0 = std::min(y0, ys[i]);
    y1 = std::max(y1, ys[i]);
  }
  // Horizontal edges cross no row and are left out.
  std::vector<PolyEdge> edges;
  edges.reserve(count - 1);
  for (int i = 0; i + 1 < count; ++i) {
    if (ys[i] == ys[i + 1]) continue;
    PolyEdge e;
    // Pixels of x gained per row. An edge from (0, 0) to (10, 5) has slope 2 and intercept 0, so
    // it crosses row 3 at x = 6.
    e.slope = static_cast<float>(xs[i + 1] - xs[i]) / static_cast<float>(ys[i + 1] - ys[i]);
    e.intercept = static_cast<float>(xs[i]) - static_cast<float>(ys[i]) * e.slope;
    e.yLow = std::min(ys[i], ys[i + 1]);
    e.yHigh = std::max(ys[i], ys[i + 1]);
    edges.push_back(e);
  }
  std::vector<int> crossings;
  crossings.reserve(edges.size());
  // The counter is wider than int, so that stepping past a y1 of INT_MAX ends the loop instead of
  // overflowing.
  for (long long row = y0; row <= y1; ++row) {
    int y = static_cast<int>(row);
    crossings.clear();
    // An edge leaves out its yHigh row, so a corner where one edge ends and the next goes on
    // counts as one crossing, not two.
    for (const PolyEdge& e : edges) {
      // An edge that ends on the lowest row also crosses it, so that row is filled.
      if ((e.yLow <= y && y < e.yHigh) || (y == e.yHigh && e.yHigh == y1))
        crossings.push_back(static_cast<int>(e.slope * static_cast<float>(y) + e.intercept));
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings 2, 5, 9 and 12 give the spans 2 to 5 and 9 to 12; an odd last crossing gives no
    // span.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) span(context, crossings[k], crossings[k + 1], y);
  }
  if (minX) {
    *minX = x0;
    if (minY) *minY = y0;
    if (maxX) *maxX = x1;
    if (maxY) *maxY = y1;
  }
  return 1;
}

int FillPolygon(const int* xs, const int* ys, int count, PolySpanFn span, int* minX, int* minY, int* maxX,
                int* maxY) {
  // Tested here too, so that a rejected outline leaves the cursor alone.
  if (count < 3) return 0;
#ifdef _WIN32
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // ShowCursor changes a counter, which the call after the fill has to balance.
  ShowCursor(TRUE);
#endif
  int result = FillPolygonSpans(xs, ys, count, CallPlain, &span, minX, minY, maxX, maxY);
#ifdef _WIN32
  ShowCursor(FALSE);
  SetCursor(previous);
#endif
  return result;
}
