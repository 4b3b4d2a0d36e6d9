/*
 * Paints rectangles, polygons, ellipses and splines with the current brush in two ways. Fills cut
 * the shape into horizontal spans and send each through SpanFiller, which fetches the brush
 * source, weights it by the tone mask and blends it into the canvas. Outlines walk the shape and
 * lay dabs with PaintLine or PenDab. The box comes from the caller or from the committed
 * selection, with all four edges inclusive, and each painter sets the shared dab counter to 0
 * before its first span or dab.
 */
#include "tools/stroke/paint_shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/status_msg.h"
#include "frame/controls/poly_fill.h"
#include "tools/input/input.h"
#include "tools/select/circle_walk.h"
#include "tools/select/sel_box.h"
#include "tools/select/sel_xor.h"
#include "tools/select/spline_curve.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/pen_dab.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"
#include "tools/tone/tone.h"

namespace {

constexpr int kProgressRows = 20;
constexpr int kKeyEscape = 0x1B;
constexpr int kEscapeSegments = 10;  // Esc is looked at before every tenth segment
constexpr char kEscapeText[] = "[ESC]で中断できます";

PaintState& Paint() { return g_AppState.paint; }

const SelShape& Committed(CanvData* canvas) { return canvas->selShapes[kSelCommitted]; }

// Makes both ranges run upwards. A box with its right edge left of its left one would otherwise
// give no spans, as Fill returns when x0 > x1.
void Order(int* l, int* t, int* r, int* b) {
  if (*l > *r) std::swap(*l, *r);
  if (*t > *b) std::swap(*t, *b);
}

// One span of a fill: the brush source over the shape's box, weighted by
// the gradation mask, through the row blender.
class SpanFiller {
 public:
  // The box is kept unclipped, even where it leaves the canvas, because the source and the tone
  // mask are asked for their rows relative to the whole shape.
  SpanFiller(CanvData* canvas, int left, int top, int right, int bottom)
      : m_canvas(canvas), m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}
  void Fill(int x0, int x1, int y) {
    // Only the part on the canvas can be painted.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_canvas->width - 1);
    if (x0 > x1 || y < 0 || y >= m_canvas->height) return;
    // Both ends are inclusive: 10..19 is 10 pixels, with 4 colour bytes each and one byte in each
    // other buffer. The buffers are members so that their memory is reused from span to span.
    const size_t n = static_cast<size_t>(x1 - x0 + 1);
    m_colour.assign(n * 4, 0);
    m_alpha.assign(n, 0);
    m_mask.assign(n, 0);
    // Full weight unless ToneMaskRow lowers it.
    m_weight.assign(n, 255);
    int kind = kSrcPaint;
    if (PenSrcRow(m_canvas, m_colour.data(), m_alpha.data(), m_mask.data(), y, x0, x1, m_left, m_top, m_right, m_bottom,
                  &kind)) {
      ToneMaskRow(y, x0, x1, m_left, m_top, m_right, m_bottom, m_weight.data(), 1);
      PenApplyRow(m_canvas, m_colour.data(), m_weight.data(), m_alpha.data(), m_mask.data(), kind, y, x0, x1, 0);
    }
    // Counts spans that touch the canvas, even when the source had nothing to paint; spans clipped
    // away do not count.
    ++Paint().dabCounter;
  }

 private:
  CanvData* m_canvas;
  int m_left, m_top, m_right, m_bottom;
  std::vector<uint8_t> m_colour, m_alpha, m_mask, m_weight;
};

// Turns the inclusive box into the host's exclusive one: a right edge of 19 is passed as 20.
void Redraw(CanvData* canvas, int left, int top, int right, int bottom) {
  PaintHostGet()->redraw(canvas, nullptr, left, top, right + 1, bottom + 1);
}

double TipSize() { return static_cast<double>(PenTipSize()); }

// Lines of dabs between a record's consecutive points.
void PolyLines(CanvData* canvas, int record, double spacing) {
  const SelShape& s = canvas->selShapes[record];
  const int n = std::clamp(s.count, 0, kSelPointMax);
  if (n < 2) return;
  const PaintHost* host = PaintHostGet();
  void* dc = host->getDc(canvas);
  {
    PlatWaitCursor wait;
    Paint().dabCounter = 0;
    // One flag serves all the segments, so what PaintLine leaves in it carries over to the next
    // one and the line goes on as a single stroke.
    int first = 1;
    for (int i = 0; i + 1 < n; ++i)
      PaintLine(canvas, dc, s.points[i][0], s.points[i][1], s.points[i + 1][0], s.points[i + 1][1], 0, 0, nullptr,
                nullptr, nullptr, nullptr, 1, spacing, &first);
  }
  host->releaseDc(canvas, dc);
}

// The box of a shape painter: the given one or the committed selection's.
void TakeBox(CanvData* canvas, int given, int* l, int* t, int* r, int* b) {
  if (given) return;
  const SelShape& s = Committed(canvas);
  *l = s.left;
  *t = s.top;
  *r = s.right;
  *b = s.bottom;
}

}  // namespace

void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom) {
  if (mode == kFillSelection) {
    TakeBox(canvas, 0, &left, &top, &right, &bottom);
  } else if (mode == kFillDrag) {
    // When the drag gives no box, nothing is painted and no status message is sent.
    if (!SelBoxDown(canvas, 0, &left, &top, &right, &bottom)) return;
  }
  Order(&left, &top, &right, &bottom);
  Paint().dabCounter = 0;
  SpanFiller filler(canvas, left, top, right, bottom);
  // Counted in 64 bits, and at least 1 after Order, so the percentage below never divides by zero.
  // With 200 rows, row 40 reports 20.
  const int64_t height = int64_t(bottom) - top + 1;
  for (int64_t i = 0; i < height; ++i) {
    if (i % kProgressRows == 0)
      StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(i * 100 / height));
    filler.Fill(left, right, static_cast<int>(top + i));
  }
  Redraw(canvas, left, top, right, bottom);
  StatusMsg(kStatusToFrame, kStatusDone, 0);
}

void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom) {
  TakeBox(canvas, given, &left, &top, &right, &bottom);
  // A tenth of the tip, but no less than one pixel: a tip of 50 gives 5, a tip of 5 gives 1.
  const double spacing = std::max(1.0, 0.1 * TipSize());
  PlatWaitCursor wait;
  Paint().dabCounter = 0;
  int first = 1;
  // The first corner is repeated at the end so that the fourth side closes the outline.
  const double corners[5][2] = {{double(left), double(top)},
                                {double(right), double(top)},
                                {double(right), double(bottom)},
                                {double(left), double(bottom)},
                                {double(left), double(top)}};
  for (int i = 0; i < 4; ++i)
    PaintLine(canvas, nullptr, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], 0, 0, nullptr,
              nullptr, nullptr, nullptr, 1, spacing, &first);
}

void PaintPolyFill(CanvData* canvas, int record) {
  const SelShape& s = canvas->selShapes[record];
  const int n = std::clamp(s.count, 0, kSelPointMax);
  // Fewer than three points enclose nothing; this also keeps the box search below from running on
  // empty lists.
  if (n < 3) return;
  std::vector<int> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    xs[i] = SelPixel(s.points[i][0]);
    ys[i] = SelPixel(s.points[i][1]);
  }
  const int l = *std::min_element(xs.begin(), xs.end()), r = *std::max_element(xs.begin(), xs.end());
  const int t = *std::min_element(ys.begin(), ys.end()), b = *std::max_element(ys.begin(), ys.end());
  Paint().dabCounter = 0;
  // The points' box is the footprint: the draft polygon of the brush tools
  // is never committed, so its record keeps no box of its own.
  SpanFiller filler(canvas, l, t, r, b);
  {
    PlatWaitCursor wait;
    // The callback captures nothing, so the filler travels through the context pointer and is cast
    // back for each span.
    FillPolygonSpans(
        xs.data(), ys.data(), n,
        [](void* context, int x0, int x1, int y) { static_cast<SpanFiller*>(context)->Fill(x0, x1, y); }, &filler,
        nullptr, nullptr, nullptr, nullptr);
  }
  Redraw(canvas, l, t, r, b);
}

// A quarter of the tip between dabs: 10 pixels for a tip of 40, where PaintPolyline's eighth gives
// 5.
void PaintPolyOutline(CanvData* canvas, int record) { PolyLines(canvas, record, std::max(1.0, TipSize() / 4)); }

void PaintPolyline(CanvData* canvas) { PolyLines(canvas, kSelCommitted, std::max(1.0, TipSize() / 8)); }

void PaintEllipseFill(CanvData* canvas, int given, int left, int top, int right, int bottom) {
  TakeBox(canvas, given, &left, &top, &right, &bottom);
  const int64_t w = int64_t(right) - left + 1, h = int64_t(bottom) - top + 1;
  if (w < 1 || h < 1) return;
  const int64_t cx = (int64_t(left) + right) / 2, cy = (int64_t(top) + bottom) / 2;
  // The walk's circle is sized by the longer side; EllipseMap then scales its points to the box's
  // width and height.
  const int r = static_cast<int>(std::min<int64_t>(std::max(w, h) / 2, INT_MAX / 4));
  // Each row of the box is painted once, over the widest span the walk gives
  // it; rows are offsets from the box's top, a few beyond its bottom kept.
  const int64_t rows = h + 100;
  // Half-widths by row; -1 means the walk never reached the row, while 0 is a span of one pixel.
  std::vector<int64_t> half(static_cast<size_t>(rows), -1);
  CircleQuadrant(r, 2 - 2 * int64_t(r), [&](int x, int y) {
    const EllipseStep e = EllipseMap(x, y, w, h);
    // Each point of the quadrant serves two rows, mirrored about the centre. Several points can
    // fall on one row, so the widest is kept; painting them all would blend the brush over the
    // same pixels repeatedly.
    for (const int64_t row : {cy - e.dy, cy + e.dy}) {
      const int64_t k = row - top;
      if (k >= 0 && k < rows) half[static_cast<size_t>(k)] = std::max(half[static_cast<size_t>(k)], e.dx);
    }
  });
  Paint().dabCounter = 0;
  SpanFiller filler(canvas, left, top, right, bottom);
  for (int64_t k = 0; k < rows; ++k) {
    const int64_t d = half[static_cast<size_t>(k)];
    if (d >= 0) filler.Fill(static_cast<int>(cx - d), static_cast<int>(cx + d), static_cast<int>(top + k));
  }
  Redraw(canvas, left, top, right, bottom);
}

void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom) {
  TakeBox(canvas, given, &left, &top, &right, &bottom);
  PlatWaitCursor wait;
  // Quarter pixels.
  const int64_t w = 4 * (int64_t(right) - left) + 4, h = 4 * (int64_t(bottom) - top) + 4;
  // The centre is halved to a whole pixel before scaling: 10..20 gives 15, held as 60, and
  // dividing by 4.0 brings it back to 15.
  const int64_t cx = 4 * ((int64_t(left) + right) / 2), cy = 4 * ((int64_t(top) + bottom) / 2);
  const int r = static_cast<int>(std::clamp<int64_t>(std::max(w, h) / 2, 0, INT_MAX / 8));
  // Counted in points of the circle walk and cut to a whole number, so a tip of 10 gives 2. The
  // lower bound of 1 keeps the modulus below from being zero.
  const int64_t step = static_cast<int64_t>(std::max(1.0, TipSize() / 4));
  Paint().dabCounter = 0;
  const PaintHost* host = PaintHostGet();
  void* dc = host->getDc(canvas);
  int first = 1;
  int64_t k = 0;
  CircleQuadrant(r, 4 - 4 * int64_t(r), [&](int x, int y) {
    if (k++ % step != 0) return;
    const EllipseStep e = EllipseMap(x, y, w, h);
    // The quadrant's point is mirrored into all four quarters.
    for (const int sx : {1, -1})
      for (const int sy : {1, -1})
        PenDab(canvas, dc, (cx + sx * e.dx) / 4.0, (cy + sy * e.dy) / 4.0, 0, nullptr, nullptr, nullptr, nullptr, 0.0,
               &first);
    ++Paint().dabCounter;
  });
  host->releaseDc(canvas, dc);
  // Dabs are centred on the outline and reach past the box, so the redraw is widened by the tip
  // size on each side.
  const int size = PenTipSize();
  Redraw(canvas, left - size, top - size, right + size, bottom + size);
}

void PaintSplinePath(CanvData* canvas) {
  const SelShape& s = Committed(canvas);
  const int n = std::clamp(s.count, 0, kSelPointMax);
  const double spacing = std::max(1.0, TipSize() / 8);
  std::vector<double> tx, ty;
  SplineTangents(s.points, n, &tx, &ty);
  PlatWaitCursor wait;
  Paint().dabCounter = 0;
  StatusMsg(kStatusToBar, kStatusPassing, reinterpret_cast<intptr_t>(kEscapeText));
  const PaintHost* host = PaintHostGet();
  void* dc = host->getDc(canvas);
  int first = 1;
  for (int i = 0; i + 1 < n; ++i) {
    // Leaves the loop rather than the function, so the device context is still released and the
    // status bar still reset.
    if (i % kEscapeSegments == 0 && g_Input.InputKey(kKeyEscape)) break;
    double lastX = 0, lastY = 0;
    SplineSegment(s.points, tx, ty, i, [&](double x, double y, int64_t j) {
      // The point at j = 0 only sets the start of the segment; later points that repeat the last
      // one draw no line.
      if (j > 0 && (x != lastX || y != lastY))
        PaintLine(canvas, dc, lastX, lastY, x, y, 0, 0, nullptr, nullptr, nullptr, nullptr, 1, spacing, &first);
      lastX = x;
      lastY = y;
    });
  }
  host->releaseDc(canvas, dc);
  StatusMsg(kStatusToBar, kStatusDone, 0);
  // Waits until Esc is let go, so the press that stopped the curve is not still down when the
  // caller goes on.
  while (g_Input.InputKey(kKeyEscape)) {
  }
}
