/*
 * Builds closed bezier shapes from points that follow image edges. For the wire, a press fixes the
 * first vertex, each hover traces the stretch from the last settled point to the cursor again, a
 * further press settles that stretch, and the right button closes and commits. All points sit in
 * the working shape, split by g_fixed into settled ones and the loose tail. Outlines are drawn by
 * XOR, so each change of the points must be preceded by a draw that erases the old ones. The free
 * bezier gathers its points in one loop of its own instead.
 */
#include "tools/select/sel_wire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/doc/layer_io.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "tools/input/input.h"
#include "tools/select/bezier_fit.h"
#include "tools/select/bezier_path.h"
#include "tools/select/edge_snap.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_poly.h"
#include "tools/select/sel_xor.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kSnapRadius = 24;     // the first vertex and the reference strength
constexpr int kSearchRadius = 10;   // every traced or snapped point
constexpr int kRetraceDistance = 24;  // Manhattan pixels from the last vertex
constexpr int kTraceStep = 2;
constexpr double kStraightArea2 = 20;  // twice a triangle's area
constexpr double kShortPath = 16;      // Manhattan length of two steps
constexpr int kFreehandMax = 5110;     // a loop stops collecting beyond this many points

// The wire being drawn: its clicks (0 = none), the points up to the last
// click and the edge strength of its first vertex; the draft canvas of the
// manager is its canvas.
int g_clicks = 0;
// Points 0 to g_fixed - 1 are settled; a hover cuts the record back to this count. At least 1
// while a wire exists, which the hover relies on when it reads the last settled point.
int g_fixed = 0;
int g_reference = 0;

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }

void ReadPlaneRow(void* context, int y, int x0, int x1, uint8_t* bgrx) {
  g_LayerIo.PlaneReadRow(static_cast<CanvData*>(context), y, x0, x1, bgrx);
}

void Append(SelShape& s, int x, int y) {
  // A full record keeps its last slot for the newest point.
  if (s.count >= kSelPointMax) s.count = kSelPointMax - 1;
  s.points[s.count][0] = static_cast<float>(x);
  s.points[s.count][1] = static_cast<float>(y);
  ++s.count;
}

void RemovePoint(SelShape& s, int i) {
  std::memmove(&s.points[i], &s.points[i + 1], sizeof(s.points[0]) * static_cast<size_t>(s.count - i - 1));
  --s.count;
}

// Removes the middle point of every triple from `first` on that the test
// finds needless, testing the triple again after each removal.
template <typename Needless>
void Thin(SelShape& s, int first, Needless needless) {
  // Only a middle point can go, so the first point from here and the newest one survive, and fewer
  // than three points stay as they are.
  int i = std::max(first, 0);
  while (i + 2 < s.count) {
    const double x0 = s.points[i][0], y0 = s.points[i][1];
    const double x1 = s.points[i + 1][0], y1 = s.points[i + 1][1];
    const double x2 = s.points[i + 2][0], y2 = s.points[i + 2][1];
    if (needless(x0, y0, x1, y1, x2, y2)) RemovePoint(s, i + 1);
    else ++i;
  }
}

// Forgets the canvas too, so callers erase the outline before this.
void StopWire() {
  g_clicks = 0;
  g_fixed = 0;
  g_SelMgr.draftCanvas = nullptr;
}

}  // namespace

EdgeSource SelEdgeSource(CanvData* canvas) {
  EdgeSource source{0, 0, 0, 0, canvas, ReadPlaneRow};
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (plane->image) {
    source.left = plane->x;
    source.top = plane->y;
    source.width = plane->image->width;
    source.height = plane->image->height;
  }
  return source;
}

// The draft canvas is shared with the manager, so it proves a wire only together with a click
// count above 0.
bool SelWireDrawing(const CanvData* canvas) { return g_clicks > 0 && g_SelMgr.draftCanvas == canvas; }

void SelWireDraw(CanvData* canvas) {
  const SelShape& s = Working(canvas);
  const int c = std::clamp(s.count, 0, kSelPointMax);
  if (c < 2) return;
  SelOutline out(canvas);
  for (int i = 0; i + 1 < c; ++i) {
    const int x = SelPixel(s.points[i][0]), y = SelPixel(s.points[i][1]);
    out.Line(x, y, SelPixel(s.points[i + 1][0]), SelPixel(s.points[i + 1][1]));
    out.Square(x, y);
  }
}

void SelWireTrace(CanvData* canvas, int x0, int y0, int x1, int y1, int* lastX, int* lastY) {
  SelShape& s = Working(canvas);
  const EdgeSource source = SelEdgeSource(canvas);
  const int first = s.count;
  const bool alongX = std::abs(x1 - x0) > std::abs(y1 - y0);
  const int a0 = alongX ? x0 : y0, a1 = alongX ? x1 : y1;
  const int b0 = alongX ? y0 : x0, b1 = alongX ? y1 : x1;
  // Equal ends give a step of -2, the walk then makes no round, and the division by a1 - a0 is
  // never reached with 0.
  const int step = a1 > a0 ? kTraceStep : -kTraceStep;
  int foundX = x0, foundY = y0;
  // The walk starts one step past the last vertex and stops short of the
  // end.
  for (int a = a0 + step; step > 0 ? a < a1 : a > a1; a += step) {
    // From (0, 0) to (10, 5) the walk takes x 2, 4, 6, 8 and this line gives y 1, 2, 3, 4. The
    // 64-bit product cannot overflow.
    const int b = b0 + static_cast<int>(static_cast<int64_t>(b1 - b0) * (a - a0) / (a1 - a0));
    const int px = alongX ? a : b, py = alongX ? b : a;
    EdgeSearch(&foundX, &foundY, px, py, px, py, g_reference, kSearchRadius, source);
    Append(s, foundX, foundY);
  }
  // Drops nearly straight points: (0, 0), (2, 1), (4, 0) gives 4 and loses its middle, while (0,
  // 0), (10, 5), (20, 0) gives 100 and keeps it.
  Thin(s, first, [](double xa, double ya, double xb, double yb, double xc, double yc) {
    return std::fabs(xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb)) < kStraightArea2;
  });
  // Then drops crowded points: (0, 0), (5, 0), (5, 5) passes the straightness test with 25, but
  // its two steps add up to 10 and the corner goes.
  Thin(s, first, [](double xa, double ya, double xb, double yb, double xc, double yc) {
    return std::fabs(xa - xb) + std::fabs(ya - yb) + std::fabs(xb - xc) + std::fabs(yb - yc) < kShortPath;
  });
  *lastX = foundX;
  *lastY = foundY;
}

int32_t SelWireDown(CanvData* canvas) {
  SelShape& s = Working(canvas);
  if (!SelWireDrawing(canvas) && s.kind == kSelKindBezier && (SelBezieDrag(canvas) || SelBezieMove(canvas))) return 1;
  CanvData* other = g_SelMgr.draftCanvas;
  // A wire left on another canvas is erased there and dropped, and this press goes on as a first
  // click here.
  if (g_clicks > 0 && other != canvas) {
    if (other) SelWireDraw(other);
    StopWire();
  }
  if (g_clicks == 0 && s.kind == kSelKindPolygon &&
      (SelPolyDrag(canvas, kSelKindPolygon) || SelPolyMove(canvas, kSelKindPolygon)))
    return 1;
  g_SelMgr.draftCanvas = canvas;
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  if (g_clicks > 0) {
    g_Input.InputWaitLUp();
    // A further click adds no point of its own; it settles what the last hover traced.
    g_fixed = s.count;
    ++g_clicks;
    StatusMsg(kStatusToBar, kStatusDone, 0);
    return 0;
  }
  SelNone(canvas);
  g_SelMgr.draftCanvas = canvas;
  std::memset(s.points, 0, sizeof(s.points));
  int x = p.x, y = p.y;
  // Moves x and y onto the edge and returns its strength, which every later trace of this wire
  // uses as its reference.
  g_reference = EdgeSnap(&x, &y, p.x, p.y, kSnapRadius, SelEdgeSource(canvas));
  s.count = 0;
  Append(s, x, y);
  g_fixed = 1;
  g_clicks = 1;
  SelWireDraw(canvas);
  return 0;
}

int32_t SelWireHover(CanvData* canvas) {
  if (g_clicks == 0) return 0;
  if (g_SelMgr.draftCanvas != canvas) return 1;
  SelShape& s = Working(canvas);
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  const int fx = SelPixel(s.points[g_fixed - 1][0]), fy = SelPixel(s.points[g_fixed - 1][1]);
  // Offsets of 10 and 14 add up to 24 and leave the present trace standing; 25 traces again.
  if (std::abs(p.x - fx) + std::abs(p.y - fy) <= kRetraceDistance) return 1;
  // Has to run before the count is cut, since only the same points erase the old outline.
  SelWireDraw(canvas);
  s.count = g_fixed;
  int lx, ly;
  SelWireTrace(canvas, fx, fy, p.x, p.y, &lx, &ly);
  SelWireDraw(canvas);
  return 1;
}

int32_t SelWireRClick(CanvData* canvas) {
  if (!SelWireDrawing(canvas)) return 0;
  SelShape& s = Working(canvas);
  // Erased while the points are still those last drawn; the closing below moves the last one.
  SelWireDraw(canvas);
  StopWire();
  if (s.count > 0) {
    // The newest point is replaced by the first, not followed by it, so the count stays the same.
    s.points[s.count - 1][0] = s.points[0][0];
    s.points[s.count - 1][1] = s.points[0][1];
  }
  s.kind = kSelKindBezier;
  SelPolyFitBezie(canvas, kSelCommitted);
  SelCommit(canvas, 1);
  PaintHostGet()->repaint(canvas);
  return 1;
}

void SelWireCancel(CanvData* canvas) {
  (void)canvas;
  if (g_clicks == 0) return;
  // Erases on the canvas that holds the wire, which may differ from the one passed in.
  if (CanvData* draft = g_SelMgr.draftCanvas) SelWireDraw(draft);
  StopWire();
}

int32_t SelWireRaster(CanvData* canvas) { return SelPolyRaster(canvas); }

int32_t SelFreeBezieDown(CanvData* canvas) {
  if (SelBezieDrag(canvas) || SelBezieMove(canvas)) return 1;
  SelNone(canvas);
  SelShape& s = Working(canvas);
  const EdgeSource source = SelEdgeSource(canvas);
  const SelPoint start = SelCursorImage(canvas, 0, 0);
  int sx = start.x, sy = start.y;
  const int reference = EdgeSnap(&sx, &sy, start.x, start.y, kSnapRadius, source);
  s.count = 0;
  // The loop starts at the pressed pixel itself; the snap supplies only the reference strength.
  Append(s, start.x, start.y);
  // The outline object ends with each call, so every segment appears at once.
  auto line = [&](int i) {
    SelOutline out(canvas);
    out.Line(SelPixel(s.points[i - 1][0]), SelPixel(s.points[i - 1][1]), SelPixel(s.points[i][0]),
             SelPixel(s.points[i][1]));
  };
  // Ends on release of the button or once 5111 points are held.
  while (g_Input.InputLButton() && s.count <= kFreehandMax) {
    SelPoint c = SelCursorImage(canvas, 0, 0);
    if (g_Input.InputKey(kKeyShift)) EdgeSearch(&c.x, &c.y, c.x, c.y, c.x, c.y, reference, kSearchRadius, source);
    // A resting cursor adds no repeated points.
    if (c.x == SelPixel(s.points[s.count - 1][0]) && c.y == SelPixel(s.points[s.count - 1][1])) continue;
    Append(s, c.x, c.y);
    line(s.count - 1);
  }
  // The lines of the loop go; the path takes their place.
  for (int i = 1; i < s.count; ++i) line(i);
  // Closes the loop, after the erasing above so that no undrawn segment is inverted.
  Append(s, start.x, start.y);
  BezieFit(canvas);
  g_SelMgr.selectedNode = -1;
  s.kind = kSelKindFreeBezier;
  g_SelMgr.inProgress = 0;
  BezieFlatten(canvas, g_SelMgr.closed, 0, 0);
  SelCommit(canvas, 1);
  return 1;
}
