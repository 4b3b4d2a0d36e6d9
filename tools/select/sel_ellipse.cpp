/*
 * Runs the ellipse tool by lending a style to the shared box drag, and turns the finished box into
 * a mask or a bezier path. Press, resize, move, hover and drawing all forward to that drag, which
 * gets the outline function as part of the style. The mask and path builders read the box of the
 * working shape directly, so it must be stored before they are called.
 */
#include "tools/select/sel_ellipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model/canv_data.h"
#include "tools/select/bezier_path.h"
#include "tools/select/circle_walk.h"
#include "tools/select/sel_box_drag.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_xor.h"

namespace {

void EllipseOutline(CanvData* canvas, int left, int top, int right, int bottom, int handles) {
  SelOutline out(canvas);
  out.Box(kXorInvertEllipse, left, top, right, bottom);
  out.Box(kXorDashRect, left, top, right, bottom);
  if (!handles) return;
  out.Square(left, top);
  out.Square(right, top);
  out.Square(right, bottom);
  out.Square(left, bottom);
}

SelBoxStyle StyleOf(int kind) { return {kind, EllipseOutline, false, true, false, false, true, false, true}; }

// Hover and drawing are given no kind by their caller, so it comes from the working shape;
// whatever is not a gradation ellipse, an empty shape included, is treated as the plain ellipse.
int WorkingKind(CanvData* canvas) {
  const int kind = canvas->selShapes[kSelWorking].kind;
  return kind == kSelKindGradEllipse ? kSelKindGradEllipse : kSelKindEllipse;
}

}  // namespace

int32_t SelCircleDown(CanvData* canvas, int commit, int* left, int* top, int* right, int* bottom, int kind) {
  return SelBoxDragDown(canvas, StyleOf(kind), commit, left, top, right, bottom);
}

int32_t SelCircleSize(CanvData* canvas, int kind) { return SelBoxDragSize(canvas, StyleOf(kind)); }
int32_t SelCircleMove(CanvData* canvas, int kind) { return SelBoxDragMove(canvas, StyleOf(kind)); }

void SelCircleHover(CanvData* canvas, char* name) { SelBoxDragHover(canvas, StyleOf(WorkingKind(canvas)), name); }

void SelCircleDraw(CanvData* canvas, int fromRecord, int withHandles) {
  SelBoxDragDraw(canvas, StyleOf(WorkingKind(canvas)), fromRecord, withHandles);
}

void SelCircleXor(CanvData* canvas) {
  const int kind = canvas->selShapes[kSelWorking].kind;
  if (kind == kSelKindEllipse || kind == kSelKindGradEllipse) SelCircleDraw(canvas, 1, 1);
}

int32_t SelCircleRaster(CanvData* canvas) {
  SelShape& s = canvas->selShapes[kSelWorking];
  // The fill comes before the size test, so a reversed box returns 0 with the mask already filled
  // and no row selected.
  SelMaskFill(canvas, 1);
  // Both edges belong to the box, so 10..19 is 10 wide. The sums are made in 64 bits because the
  // coordinates may lie far outside the canvas.
  const int64_t w = int64_t(s.right) - s.left + 1, h = int64_t(s.bottom) - s.top + 1;
  if (w < 1 || h < 1) return 0;
  const int64_t cx = (int64_t(s.left) + s.right) / 2, cy = (int64_t(s.top) + s.bottom) / 2;
  // The longer side sets the radius: a box 10 wide and 6 high walks a circle of radius 5. The cap
  // of 1 << 24 keeps it within an int.
  const int r = static_cast<int>(std::min<int64_t>(std::max(w, h) / 2, 1 << 24));
  // Spans are clipped to the canvas here; rows beyond it are dropped.
  const std::vector<uint8_t> zeros(static_cast<size_t>(std::max(canvas->width, 1)), kSelMaskSelected);
  // After clipping no span is longer than a canvas row, so the one row of zeros serves every
  // write.
  auto span = [&](int64_t y, int64_t x0, int64_t x1) {
    if (y < 0 || y >= canvas->height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, canvas->width - 1);
    if (x0 <= x1) SelMaskWriteRow(canvas, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), zeros.data());
  };
  // One quadrant is walked and each step mirrored to both sides and to the rows above and below
  // the centre. Rows met twice are simply written again, so the widest span decides.
  CircleQuadrant(r, 2 - 2 * int64_t(r), [&](int x, int y) {
    const EllipseStep e = EllipseMap(x, y, w, h);
    span(cy + e.dy, cx - e.dx, cx + e.dx);
    span(cy - e.dy, cx - e.dx, cx + e.dx);
  });
  return 1;
}

int32_t SelCircleToBezie(CanvData* canvas) {
  BezieNode* nodes = g_SelMgr.nodes;
  if (!nodes) return 0;
  SelShape& s = canvas->selShapes[kSelWorking];
  const double cx = (s.left + double(s.right)) * 0.5, cy = (s.top + double(s.bottom)) * 0.5;
  const double rx = std::fabs(double(s.right) - s.left) * 0.5, ry = std::fabs(double(s.bottom) - s.top) * 0.5;
  // The usual handle length, about 0.5523 of the radius, with which a cubic curve follows a
  // quarter circle closely; a radius of 100 puts the handles about 55 from the node.
  const double k = 4.0 * (std::sqrt(2.0) - 1.0) / 3.0;
  const double m = rx * k, u = ry * k;
  auto node = [](double ax, double ay, double bx, double by, double cx2, double cy2) {
    return BezieNode{static_cast<int32_t>(ax), static_cast<int32_t>(ay), static_cast<int32_t>(bx),
                     static_cast<int32_t>(by), static_cast<int32_t>(cx2), static_cast<int32_t>(cy2)};
  };
  // The nodes run bottom, right, top, left in image coordinates. Each holds its own point and then
  // the two control points of the curve toward the next node, the last one leading back to the
  // first.
  nodes[0] = node(cx, cy + ry, cx + m, cy + ry, cx + rx, cy + u);
  nodes[1] = node(cx + rx, cy, cx + rx, cy - u, cx + m, cy - ry);
  nodes[2] = node(cx, cy - ry, cx - m, cy - ry, cx - rx, cy - u);
  nodes[3] = node(cx - rx, cy, cx - rx, cy + u, cx - m, cy + ry);
  return BezieCommitPath(canvas, 4, 1);
}
