/*
 * Draws, drags, moves and commits a straight line whose live end points sit in four file-level
 * ints shared by the drag loops. A press first tries to grab an end, then the line itself, and
 * otherwise begins a new line; each path follows the cursor while the button is down. The outline
 * is drawn by inversion, so while it shows, the ints may change only between an erasing and a
 * drawing call. Edits end by storing the working shape, while a new selection line is also
 * committed.
 */
#include "tools/select/sel_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "tools/input/input.h"
#include "tools/select/bezier_fit.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_xor.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr char kCursorHandle[] = "posmove";
constexpr char kCursorMove[] = "move";

// The line being shown during a drag.
int g_x0, g_y0, g_x1, g_y1;

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }

// Puts y in the high 16 bits and x in the low ones: x = -1 and y = 2 give 0x0002FFFF. Without the
// mask the sign bits of x would overwrite y.
intptr_t Packed(int x, int y) {
  return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
}

void ReportStart() { StatusMsg(kStatusToBar, kStatusRectStart, Packed(g_x0, g_y0)); }
void ReportEnd() { StatusMsg(kStatusToBar, kStatusRectEnd, Packed(g_x1, g_y1)); }

void Outline(CanvData* canvas, int handles) {
  SelOutline out(canvas);
  out.Line(g_x0, g_y0, g_x1, g_y1);
  if (!handles) return;
  out.Square(g_x0, g_y0);
  out.Square(g_x1, g_y1);
}

void FromRecord(CanvData* canvas) {
  const SelShape& s = Working(canvas);
  g_x0 = s.left;
  g_y0 = s.top;
  g_x1 = s.right;
  g_y1 = s.bottom;
}

// The ends are stored in drawing order, so left may be greater than right; code that needs an
// ordered box must sort them itself. The count is cleared so that points of an earlier shape are
// not taken for this line's.
void StoreWorking(CanvData* canvas) {
  SelShape& s = Working(canvas);
  s.kind = kSelKindLine;
  s.left = g_x0;
  s.top = g_y0;
  s.right = g_x1;
  s.bottom = g_y1;
  s.count = 0;
}

// The box the hover's "move" and the move drag test, in one unit (view or
// canvas pixels): centred on the midpoint, |dx| + 1 wide and |dy| + 1 high,
// 4 where that is below 4.
bool InsideLineBox(int x0, int y0, int x1, int y1, int x, int y) {
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  // A level line from (0, 0) to (100, 0) gives a box 101 by 4, which accepts x from 1 to 99 and y
  // from -1 to 1. Without the minimum a level or upright line could not be hit at all.
  const int w = dx < 3 ? 4 : dx + 1, h = dy < 3 ? 4 : dy + 1;
  return std::abs(x - cx) < w / 2 && std::abs(y - cy) < h / 2;
}

// The end of a drag or a move: the line is stored and shown with its
// handles, not committed.
void EndEdit(CanvData* canvas, void* previousCursor) {
  // The drag showed the line without handles, so the same call takes it off again; it is drawn
  // with handles once the record holds the new ends.
  Outline(canvas, 0);
  PaintHostGet()->restoreCursor(previousCursor);
  StoreWorking(canvas);
  Outline(canvas, 1);
  PaintHostGet()->repaint(canvas);
  StatusMsg(kStatusToBar, kStatusDone, 0);
}

}  // namespace

void SelLineSnap15(int x0, int y0, int* x1, int* y1) {
  const double dx = double(*x1) - x0, dy = double(*y1) - y0;
  const double length = std::trunc(std::sqrt(dx * dx + dy * dy));
  // The cast and the integer division both cut toward 0, so 44 degrees become 30 and -11 become 0.
  // An end 100 right of and 20 above the start has length 101 and angle -11, and ends up 101 to
  // the right, level with the start.
  int degrees = static_cast<int>(std::atan2(dy, dx) * 57.29577951308232);
  degrees = degrees / 15 * 15;
  const double a = degrees * 0.017453292519943295;
  *x1 = x0 + static_cast<int>(length * std::cos(a));
  *y1 = y0 + static_cast<int>(length * std::sin(a));
}

void SelLineDraw(CanvData* canvas, int fromRecord, int withHandles) {
  if (fromRecord) FromRecord(canvas);
  Outline(canvas, withHandles);
}

void SelLineXor(CanvData* canvas) {
  if (Working(canvas).kind == kSelKindLine) SelLineDraw(canvas, 1, 1);
}

int32_t SelLineRaster(CanvData*) { return 1; }

void SelLineHover(CanvData* canvas, char* name) {
  const SelShape& s = Working(canvas);
  if (s.kind != kSelKindLine) return;
  const SelPoint v = SelCursorView(canvas);
  // The ends are tested before the box because an end square may overlap it, and there the handle
  // must win.
  if (SelNearInView(canvas, v.x, v.y, s.left, s.top) || SelNearInView(canvas, v.x, v.y, s.right, s.bottom)) {
    std::strcpy(name, kCursorHandle);
    return;
  }
  if (InsideLineBox(CanvImageToViewX(canvas, s.left), CanvImageToViewY(canvas, s.top), CanvImageToViewX(canvas, s.right),
                    CanvImageToViewY(canvas, s.bottom), v.x, v.y))
    std::strcpy(name, kCursorMove);
}

int32_t SelLineDrag(CanvData* canvas) {
  const SelShape& s = Working(canvas);
  if (s.kind != kSelKindLine) return 0;
  const SelPoint v = SelCursorView(canvas);
  int grabbed = 0;  // 1 the start, 2 the end
  if (SelNearInView(canvas, v.x, v.y, s.left, s.top)) grabbed = 1;
  if (SelNearInView(canvas, v.x, v.y, s.right, s.bottom)) grabbed = 2;
  if (!grabbed) return 0;
  // Takes the outline off with its handles while the record still holds the old ends; from here on
  // the drag inverts just the bare line.
  SelXorDraw(canvas, 1);
  FromRecord(canvas);
  auto moveEnd = [&](SelPoint p) {
    if (grabbed == 1) {
      g_x0 = p.x;
      g_y0 = p.y;
    } else {
      g_x1 = p.x;
      g_y1 = p.y;
    }
  };
  // The grabbed end goes to the pixel under the cursor at once, before grid snapping, which starts
  // with the loop.
  moveEnd({CanvViewToImageX(canvas, v.x), CanvViewToImageY(canvas, v.y)});
  ReportStart();
  ReportEnd();
  Outline(canvas, 0);
  void* previous = PaintHostGet()->setCursor(kCursorHandle);
  SelPoint last = {grabbed == 1 ? g_x0 : g_x1, grabbed == 1 ? g_y0 : g_y1};
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    // An unmoved cursor changes nothing, so the line is not erased and redrawn on every pass,
    // which would flicker.
    if (p.x == last.x && p.y == last.y) continue;
    Outline(canvas, 0);
    moveEnd(p);
    SelShowCursorPos(canvas, p.x, p.y);
    ReportStart();
    ReportEnd();
    // The view may scroll only while the line is off the screen; otherwise the next erase would be
    // mapped through another scroll position and leave traces.
    SelAutoScroll(canvas);
    Outline(canvas, 0);
    last = p;
  }
  EndEdit(canvas, previous);
  return 1;
}

int32_t SelLineMove(CanvData* canvas) {
  const SelShape& s = Working(canvas);
  if (s.kind != kSelKindLine) return 0;
  const SelPoint at = SelCursorPixel(canvas);
  const int x = at.x, y = at.y;
  if (!InsideLineBox(s.left, s.top, s.right, s.bottom, x, y)) return 0;
  const int x0 = s.left, y0 = s.top, x1 = s.right, y1 = s.bottom;
  // The offset from the start to the press goes into the snapping, so the start and not the cursor
  // lands on the grid. With a start at 10 pressed at 25, a cursor at 40 gives dx = 15 and a start
  // at 25.
  const int grabX = x - x0, grabY = y - y0;
  SelXorDraw(canvas, 1);
  FromRecord(canvas);
  Outline(canvas, 0);
  void* previous = PaintHostGet()->setCursor(kCursorMove);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, grabX, grabY);
    const int dx = p.x - x, dy = p.y - y;
    // Both ends move by the same amount, so comparing the start is enough to see that nothing
    // changed.
    if (x0 + dx == g_x0 && y0 + dy == g_y0) continue;
    Outline(canvas, 0);
    g_x0 = x0 + dx;
    g_y0 = y0 + dy;
    g_x1 = x1 + dx;
    g_y1 = y1 + dy;
    ReportStart();
    SelShowCursorPos(canvas, p.x, p.y);
    ReportEnd();
    SelAutoScroll(canvas);
    Outline(canvas, 0);
  }
  EndEdit(canvas, previous);
  return 1;
}

int32_t SelLineDown(CanvData* canvas, int commit, int* x0, int* y0, int* x1, int* y1) {
  if (commit) {
    // The end-point drag is tried first, since an end may also lie inside the box that moves the
    // line. Only when both refuse the press is the old selection dropped for a new line.
    if (SelLineDrag(canvas) || SelLineMove(canvas)) return 1;
    SelNone(canvas);
  }
  const SelPoint start = SelCursorImage(canvas, 0, 0);
  g_x0 = g_x1 = start.x;
  g_y0 = g_y1 = start.y;
  ReportStart();
  Outline(canvas, 0);
  SelPoint last = start;
  while (g_Input.InputLButton()) {
    SelPoint p = SelCursorImage(canvas, 0, 0);
    if (p.x == last.x && p.y == last.y) continue;
    // Keeps the cursor as it was before the Shift snapping; compared with the turned point, a
    // resting cursor would seem to move on every pass. Shift therefore takes effect at the next
    // cursor move.
    last = p;
    Outline(canvas, 0);
    if (g_Input.InputKey(kKeyShift)) SelLineSnap15(g_x0, g_y0, &p.x, &p.y);
    g_x1 = p.x;
    g_y1 = p.y;
    SelShowCursorPos(canvas, p.x, p.y);
    ReportEnd();
    SelAutoScroll(canvas);
    Outline(canvas, 0);
  }
  Outline(canvas, 0);
  g_x0 = std::max(g_x0, 0);
  g_y0 = std::max(g_y0, 0);
  g_x1 = std::min(g_x1, canvas->width - 1);
  g_y1 = std::min(g_y1, canvas->height - 1);
  if (commit) {
    StoreWorking(canvas);
    SelCommit(canvas, 1);
  } else {
    if (x0) *x0 = g_x0;
    if (y0) *y0 = g_y0;
    if (x1) *x1 = g_x1;
    if (y1) *y1 = g_y1;
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  return 1;
}

int32_t SelLineToBezie(CanvData* canvas) {
  if (!g_SelMgr.nodes) return 0;
  SelShape& s = Working(canvas);
  s.points[0][0] = static_cast<float>(s.left);
  s.points[0][1] = static_cast<float>(s.top);
  s.points[1][0] = static_cast<float>(s.right);
  s.points[1][1] = static_cast<float>(s.bottom);
  // The two ends must be in the point list, with its count, before the fitting runs: it is given
  // only the canvas. The node count and the closed flag are read from the manager afterwards.
  s.count = 2;
  BezieFit(canvas);
  return BezieCommitPath(canvas, g_SelMgr.nodeCount, g_SelMgr.closed);
}
