/*
 * Builds and edits an open path in the canvas's working shape, with mouse loops that keep control
 * until a button changes. A press is tried as a vertex drag, then as a move of the path, and
 * otherwise starts a new path. The outline is XOR-drawn, so each change of the points is wrapped
 * in two SelPlineDraw calls, one that erases the old outline and one that draws the new. Each edit
 * ends with SelCommit.
 */
#include "tools/select/sel_pline.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_popup.h"
#include "tools/select/sel_xor.h"
#include "tools/select/spline_curve.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kAddLimit = 5110;  // the vertex menu adds below this many vertices
constexpr int kDeleteAbove = 3;  // and deletes above this many
constexpr int kMinVertices = 3;  // a shorter path is dropped
constexpr int kAddOffset = 5;
constexpr char kCursorHandle[] = "posmove";
constexpr char kCursorMove[] = "move";

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }

void SetPoint(SelShape& s, int i, int x, int y) {
  s.points[i][0] = static_cast<float>(x);
  s.points[i][1] = static_cast<float>(y);
}

// The search does not stop at the first match: where vertices 2 and 5 are both within reach, it
// returns 5.
int VertexAt(CanvData* canvas, const SelShape& s, SelPoint v) {
  int hit = -1;
  for (int i = 0; i < s.count; ++i)
    if (SelNearInView(canvas, v.x, v.y, s.points[i][0], s.points[i][1])) hit = i;
  return hit;
}

// The comparison is strict, so a box from 10 to 20 holds 11 to 19. A path that is exactly
// horizontal or vertical has no inside and cannot be picked up for a move.
bool InsideVertices(const SelShape& s, int x, int y) {
  if (s.count < 1) return false;
  int l = SelPixel(s.points[0][0]), r = l, t = SelPixel(s.points[0][1]), b = t;
  for (int i = 1; i < s.count; ++i) {
    l = std::min(l, SelPixel(s.points[i][0]));
    r = std::max(r, SelPixel(s.points[i][0]));
    t = std::min(t, SelPixel(s.points[i][1]));
    b = std::max(b, SelPixel(s.points[i][1]));
  }
  return l < x && x < r && t < y && y < b;
}

}  // namespace

void SelPlineDraw(CanvData* canvas, int kind) {
  const SelShape& s = Working(canvas);
  const int n = std::clamp(s.count, 0, kSelPointMax);
  SelOutline out(canvas);
  if (kind == kSelKindSpline) {
    if (n < 2) return;
    if (!g_Input.InputKey(kKeyShift)) {
      std::vector<double> tx, ty;
      SplineTangents(s.points, n, &tx, &ty);
      for (int k = 0; k + 1 < n; ++k) {
        int lastX = 0, lastY = 0;
        SplineSegment(s.points, tx, ty, k, [&](double x, double y, int64_t j) {
          const int ix = SelPixel(x), iy = SelPixel(y);
          // The first sample of a segment only sets the start point. Later samples that fall on
          // the same pixel as the one before add no line, so dense sampling costs no extra
          // drawing.
          if (j > 0 && (ix != lastX || iy != lastY)) out.Line(lastX, lastY, ix, iy);
          lastX = ix;
          lastY = iy;
        });
      }
    }
  } else {
    for (int i = 0; i + 1 < n; ++i)
      out.Line(SelPixel(s.points[i][0]), SelPixel(s.points[i][1]), SelPixel(s.points[i + 1][0]),
               SelPixel(s.points[i + 1][1]));
  }
  for (int i = 0; i < n; ++i) out.Square(SelPixel(s.points[i][0]), SelPixel(s.points[i][1]));
}

void SelPlineXor(CanvData* canvas, int kind) {
  if (Working(canvas).kind == kind) SelPlineDraw(canvas, kind);
}

int32_t SelPlineRaster(CanvData*) { return 1; }

void SelPlineHover(CanvData* canvas, char* name, int kind) {
  const SelShape& s = Working(canvas);
  if (s.kind != kind) return;
  const SelPoint v = SelCursorView(canvas);
  if (VertexAt(canvas, s, v) >= 0) {
    std::strcpy(name, kCursorHandle);
    return;
  }
  if (InsideVertices(s, CanvViewToImageX(canvas, v.x), CanvViewToImageY(canvas, v.y))) std::strcpy(name, kCursorMove);
}

int32_t SelPlineDrag(CanvData* canvas, int kind) {
  SelShape& s = Working(canvas);
  if (s.kind != kind) return 0;
  const int i = VertexAt(canvas, s, SelCursorView(canvas));
  if (i < 0) return 0;
  SelXorDraw(canvas, 1);
  SelPlineDraw(canvas, kind);
  void* previous = PaintHostGet()->setCursor(kCursorHandle);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    const int x = SelClampX(canvas, p.x), y = SelClampY(canvas, p.y);
    if (s.points[i][0] == x && s.points[i][1] == y) continue;
    SelShowCursorPos(canvas, p.x, p.y);
    // The old outline must be erased while the points still hold the old position; after SetPoint
    // the XOR would hit other pixels and leave the old line on the screen.
    SelPlineDraw(canvas, kind);
    SetPoint(s, i, x, y);
    SelPlineDraw(canvas, kind);
    SelAutoScroll(canvas);
  }
  SelPlineDraw(canvas, kind);
  PaintHostGet()->restoreCursor(previous);
  SelCommit(canvas, 1);
  return 1;
}

int32_t SelPlineMove(CanvData* canvas, int kind) {
  SelShape& s = Working(canvas);
  if (s.kind != kind) return 0;
  const SelPoint at = SelCursorPixel(canvas);
  const int x = at.x, y = at.y;
  if (!InsideVertices(s, x, y)) return 0;
  SelShape& copy = canvas->selShapes[kSelBackup];
  const int n = std::clamp(s.count, 0, kSelPointMax);
  // The move works from this copy, not from the last drawn position, so offsets do not add up. A
  // vertex at 100 with the press at 40 goes to 107 when the cursor reads 47, then to 105 when it
  // reads 45.
  std::memcpy(copy.points, s.points, sizeof(s.points[0]) * static_cast<size_t>(n));
  const int grabX = x - SelPixel(s.points[0][0]), grabY = y - SelPixel(s.points[0][1]);
  // The press is read with the same grab offset as the later positions, so their difference is the
  // pure movement.
  const SelPoint press = SelCursorImage(canvas, grabX, grabY);
  SelXorDraw(canvas, 1);
  SelPlineDraw(canvas, kind);
  void* previous = PaintHostGet()->setCursor(kCursorMove);
  SelPoint shown = press;
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, grabX, grabY);
    if (p.x == shown.x && p.y == shown.y) continue;
    SelPlineDraw(canvas, kind);
    for (int i = 0; i < n; ++i) {
      s.points[i][0] = copy.points[i][0] + (p.x - press.x);
      s.points[i][1] = copy.points[i][1] + (p.y - press.y);
    }
    SelPlineDraw(canvas, kind);
    SelAutoScroll(canvas);
    shown = p;
  }
  SelPlineDraw(canvas, kind);
  PaintHostGet()->restoreCursor(previous);
  SelCommit(canvas, 1);
  return 1;
}

int32_t SelPlineDown(CanvData* canvas, int kind) {
  if (SelPlineDrag(canvas, kind) || SelPlineMove(canvas, kind)) return 1;
  SelNone(canvas);
  SelShape& s = Working(canvas);
  std::memset(s.points, 0, sizeof(s.points));
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  SetPoint(s, 0, p.x, p.y);
  // The path starts with two points on the same spot: the fixed first vertex and the rubber
  // vertex, which is the last one and follows the cursor.
  SetPoint(s, 1, p.x, p.y);
  s.count = 2;
  // The path being built is the working shape, so that a repaint shows it.
  s.kind = kind;
  SelPlineDraw(canvas, kind);
  SelPoint shown = p;
  for (bool ended = false; !ended;) {
    // Without this wait the press that placed the last vertex would at once count as the next
    // click.
    g_Input.InputWaitLUp();
    while (!g_Input.InputLButton()) {
      if (g_Input.InputRButton()) {
        ended = true;
        break;
      }
      const SelPoint c = SelCursorImage(canvas, 0, 0);
      if (c.x == shown.x && c.y == shown.y) continue;
      SelShowCursorPos(canvas, c.x, c.y);
      SelPlineDraw(canvas, kind);
      SetPoint(s, s.count - 1, c.x, c.y);
      shown = c;
      SelAutoScroll(canvas);
      SelPlineDraw(canvas, kind);
    }
    if (ended) break;
    // A click fixes the rubber vertex inside the canvas; a new one follows.
    const SelPoint c = SelCursorImage(canvas, 0, 0);
    SelPlineDraw(canvas, kind);
    const int last = s.count - 1;
    SetPoint(s, last, SelClampX(canvas, SelPixel(s.points[last][0])), SelClampY(canvas, SelPixel(s.points[last][1])));
    // The first click after the press turns a count of 2 into 3: vertices 0 and 1 are fixed and 2
    // is the new rubber vertex. In a full record no vertex is added and the last one goes on
    // following the cursor.
    if (s.count < kSelPointMax) {
      SetPoint(s, s.count, SelClampX(canvas, c.x), SelClampY(canvas, c.y));
      ++s.count;
    }
    shown = c;
    SelPlineDraw(canvas, kind);
  }
  SelPlineDraw(canvas, kind);
  // The rubber vertex was never clicked and is dropped. A press and two clicks give a count of 4,
  // so 3 vertices stay; a press and one click leave 2, which is too short, and the shape is
  // cleared.
  --s.count;
  if (s.count < kMinVertices) {
    s.kind = kSelKindNone;
    s.count = 0;
  }
  SelCommit(canvas, 1);
  while (g_Input.InputLButton() || g_Input.InputRButton()) {
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  return 1;
}

int32_t SelPlineRClick(CanvData* canvas, int kind) {
  SelShape& s = Working(canvas);
  if (s.kind != kind) return 0;
  const int j = VertexAt(canvas, s, SelCursorView(canvas));
  if (j < 0) return 0;
  const int command = SelPopup(kPopupDraftPoly, 0);
  if (!command) return 0;
  SelXorDraw(canvas, 1);
  if (command == CMD_POINT_MENU_ADD) {
    if (s.count < kAddLimit) {
      // The tail moves up one place and slot j keeps its old value, so the new vertex is a copy of
      // the clicked one, shifted by 5. Vertex 2 at (50, 60) becomes vertex 3, and the new vertex 2
      // lies at (55, 65).
      std::memmove(&s.points[j + 1], &s.points[j], sizeof(s.points[0]) * static_cast<size_t>(s.count - j));
      s.points[j][0] += kAddOffset;
      s.points[j][1] += kAddOffset;
      ++s.count;
    }
  } else if (command == CMD_POINT_MENU_DELETE && s.count > kDeleteAbove) {
    // For the last vertex the length is 0 and only the count drops.
    std::memmove(&s.points[j], &s.points[j + 1], sizeof(s.points[0]) * static_cast<size_t>(s.count - j - 1));
    --s.count;
  }
  SelXorDraw(canvas, 1);
  SelCommit(canvas, 1);
  return 1;
}
