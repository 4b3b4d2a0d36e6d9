/*
 * Builds a polygon click by click and edits the finished one. Unlike a drag, building spans many
 * calls: SelPolyDown adds a vertex, SelPolyHover moves the rubber point, SelPolyRClick closes the
 * polygon and SelPolyCancel drops it, with g_vertices, g_record and the manager's draftCanvas
 * carrying the state between them. A finished polygon repeats its first point as its last, and the
 * edits keep the two equal. Outlines are XOR-drawn, so the old one is erased before its points
 * change.
 */
#include "tools/select/sel_poly.h"

#include <algorithm>
#include <cstring>

#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/bezier_fit.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_popup.h"
#include "tools/select/sel_xor.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/stroke.h"

namespace {

constexpr int kMoveKeep = 20;      // pixels of its box a moved polygon keeps on the canvas
constexpr int kAddLimit = 5110;    // the vertex menu adds below this many points
constexpr int kDeleteAbove = 4;    // and deletes above this many (more than three vertices)
constexpr int kGreyDeleteBelow = 5;
constexpr int kAddOffset = 5;
constexpr char kCursorHandle[] = "posmove";
constexpr char kCursorMove[] = "move";

// The polygon being built: the clicked vertices so far (0 = none), and the
// record it is built into; the draft canvas of the manager is its canvas.
int g_vertices = 0;
int g_record = kSelWorking;

SelShape& Record(CanvData* canvas, int record) { return canvas->selShapes[record]; }

void SetPoint(SelShape& s, int i, float x, float y) {
  s.points[i][0] = x;
  s.points[i][1] = y;
}

bool Finished(CanvData* canvas, int kind) {
  return Record(canvas, kSelWorking).kind == kind && !SelPolyBuilding(canvas, kSelWorking);
}

// The last vertex (below `limit`) within reach of the view point; -1 none.
int VertexAt(CanvData* canvas, const SelShape& s, SelPoint v, int limit) {
  int hit = -1;
  for (int i = 0; i < std::min(limit, s.count); ++i)
    if (SelNearInView(canvas, v.x, v.y, s.points[i][0], s.points[i][1])) hit = i;
  return hit;
}

// The box of a record's points in canvas pixels.
void PointBox(const SelShape& s, int* l, int* t, int* r, int* b) {
  *l = *t = 0;
  *r = *b = -1;
  for (int i = 0; i < s.count; ++i) {
    const int x = SelPixel(s.points[i][0]), y = SelPixel(s.points[i][1]);
    if (i == 0 || x < *l) *l = x;
    if (i == 0 || x > *r) *r = x;
    if (i == 0 || y < *t) *t = y;
    if (i == 0 || y > *b) *b = y;
  }
}

void StopBuilding() {
  g_vertices = 0;
  g_SelMgr.draftCanvas = nullptr;
}

// The brush polygon tools paint the finished draft polygon.
void PaintFinished(CanvData* canvas, int kind, int record) {
  PaintState& paint = g_AppState.paint;
  if (kind == CMD_TOOL_PAINT_POLYGON) {
    const int32_t patternMode = paint.patternMode;
    paint.patternMode = 0;
    PaintBegin(canvas, 0);
    // The undo state is saved before the first paint call, so it holds the canvas without the
    // polygon. The pattern mode is off only for this fill and gets its old value back at the end.
    g_CanvUndo.CanvUndoSave(canvas, -1, 1);
    PaintPolyFill(canvas, record);
    PaintEnd(canvas);
    paint.patternMode = patternMode;
    return;
  }
  PaintBegin(canvas, 0);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  SelShapeBrushBegin();
  PaintPolyOutline(canvas, record);
  SelShapeBrushEnd();
  PaintEnd(canvas);
}

}  // namespace

bool SelPolyBuilding(const CanvData* canvas, int record) {
  return g_vertices > 0 && g_SelMgr.draftCanvas == canvas && g_record == record;
}

void SelPolyDraw(CanvData* canvas, int record) {
  const SelShape& s = Record(canvas, record);
  const int c = std::clamp(s.count, 0, kSelPointMax);
  if (c <= 0) return;
  SelOutline out(canvas);
  auto at = [&](int i, int k) { return SelPixel(s.points[i][k]); };
  // Two points need their own case: the loop below would draw the line there and back, and the
  // second XOR would erase the first.
  if (c == 2) {
    out.Line(at(0, 0), at(0, 1), at(1, 0), at(1, 1));
    out.Square(at(0, 0), at(0, 1));
    return;
  }
  for (int i = 0; i < c; ++i) {
    const int j = i + 1 < c ? i + 1 : 0;
    out.Line(at(i, 0), at(i, 1), at(j, 0), at(j, 1));
    // The last point gets no square. In a finished polygon it lies on the first vertex, where a
    // second square would erase the first; in a draft it is the rubber point.
    if (i < c - 1) out.Square(at(i, 0), at(i, 1));
  }
}

void SelPolyXor(CanvData* canvas, int record) {
  if (SelPolyBuilding(canvas, record) || (record == kSelWorking && Finished(canvas, kSelKindPolygon)))
    SelPolyDraw(canvas, record);
}

int32_t SelPolyDown(CanvData* canvas, int record) {
  CanvData* other = g_SelMgr.draftCanvas;
  if (g_vertices > 0 && (other != canvas || g_record != record)) {
    // A draft on another canvas or record is erased there before its state is dropped, since
    // afterwards nothing would know where its outline is.
    if (other) SelPolyDraw(other, g_record);
    StopBuilding();
  }
  if (record == kSelWorking && Finished(canvas, kSelKindPolygon) &&
      (SelPolyDrag(canvas, kSelKindPolygon) || SelPolyMove(canvas, kSelKindPolygon)))
    return 1;
  g_SelMgr.draftCanvas = canvas;
  g_record = record;
  // The position is read before the wait for the release, so moving the mouse with the button held
  // does not shift the vertex.
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  SelShape& s = Record(canvas, record);
  if (g_vertices > 0) {
    SelPolyDraw(canvas, record);
  } else {
    if (record == kSelWorking) {
      // A new polygon takes the place of the working shape.
      SelXorDraw(canvas, 1);
      s.kind = kSelKindNone;
    }
    std::memset(s.points, 0, sizeof(s.points));
    s.count = 1;
  }
  g_Input.InputWaitLUp();
  // A polygon that fills the record takes no more vertices.
  if (g_vertices + 2 < kSelPointMax) {
    SetPoint(s, g_vertices, static_cast<float>(p.x), static_cast<float>(p.y));
    SetPoint(s, g_vertices + 1, static_cast<float>(p.x), static_cast<float>(p.y));
    ++s.count;
    ++g_vertices;
  }
  SelPolyDraw(canvas, record);
  StatusMsg(kStatusToBar, kStatusDone, 0);
  return 0;
}

void SelPolyHover(CanvData* canvas, char* name, int record) {
  SelShape& s = Record(canvas, record);
  if (SelPolyBuilding(canvas, record)) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    // An unmoved cursor leaves the outline alone, which avoids needless erasing and redrawing.
    if (s.points[g_vertices][0] == p.x && s.points[g_vertices][1] == p.y) return;
    SelPolyDraw(canvas, record);
    SetPoint(s, g_vertices, static_cast<float>(p.x), static_cast<float>(p.y));
    SetPoint(s, g_vertices + 1, static_cast<float>(p.x), static_cast<float>(p.y));
    SelPolyDraw(canvas, record);
    return;
  }
  if (record != kSelWorking || !Finished(canvas, kSelKindPolygon)) return;
  const SelPoint v = SelCursorView(canvas);
  // The limit leaves out the repeated last point, as vertex 0 already stands for it.
  if (VertexAt(canvas, s, v, s.count - 1) >= 0) {
    std::strcpy(name, kCursorHandle);
    return;
  }
  int l, t, r, b;
  PointBox(s, &l, &t, &r, &b);
  if (CanvImageToViewX(canvas, l) < v.x && v.x < CanvImageToViewX(canvas, r) && CanvImageToViewY(canvas, t) < v.y &&
      v.y < CanvImageToViewY(canvas, b))
    std::strcpy(name, kCursorMove);
}

int32_t SelPolyRClick(CanvData* canvas, int kind, int record) {
  SelShape& s = Record(canvas, record);
  if (SelPolyBuilding(canvas, record)) {
    SelPolyDraw(canvas, record);
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    SetPoint(s, g_vertices, static_cast<float>(p.x), static_cast<float>(p.y));
    SetPoint(s, g_vertices + 1, static_cast<float>(p.x), static_cast<float>(p.y));
    // The right click places the last vertex and closes the polygon. After left clicks at A and B,
    // a right click at C makes the count 4 and the points A, B, C, A.
    ++s.count;
    s.kind = kSelKindPolygon;
    SetPoint(s, s.count - 1, s.points[0][0], s.points[0][1]);
    StopBuilding();
    if (kind == CMD_TOOL_POLYGON) {
      SelCommit(canvas, 1);
      PaintHostGet()->repaint(canvas);
    } else {
      PaintFinished(canvas, kind, record);
    }
    return 1;
  }
  if (record != kSelWorking || s.kind != kind || kind != kSelKindPolygon) return 0;
  const SelPoint v = SelCursorView(canvas);
  // The full count is searched and the last match wins, so a click on the first vertex finds the
  // closing point, which is then mapped back to 0.
  int i = VertexAt(canvas, s, v, s.count);
  if (i < 0) return 0;
  if (i == s.count - 1) i = 0;  // the repeated last point is the first vertex
  const int command = SelPopup(kPopupDraftPoly, s.count < kGreyDeleteBelow ? CMD_POINT_MENU_DELETE : 0);
  if (!command) return 0;
  SelXorDraw(canvas, 1);
  if (command == CMD_POINT_MENU_ADD) {
    if (s.count < kAddLimit) {
      // The clicked vertex moves up to i + 1 and slot i takes a copy of it shifted by 5. The
      // closing point moves along, which is why it must be set again when i is 0.
      std::memmove(&s.points[i + 1], &s.points[i], sizeof(s.points[0]) * static_cast<size_t>(s.count - i));
      SetPoint(s, i, s.points[i + 1][0] + kAddOffset, s.points[i + 1][1] + kAddOffset);
      ++s.count;
      // The polygon stays closed when its first vertex is the new one.
      if (i == 0) SetPoint(s, s.count - 1, s.points[0][0], s.points[0][1]);
    }
  } else if (s.count > kDeleteAbove) {
    // Deleting the first vertex of A, B, C, D, A leaves B, C, D, A; the closing point is then set
    // to B, giving B, C, D, B.
    std::memmove(&s.points[i], &s.points[i + 1], sizeof(s.points[0]) * static_cast<size_t>(s.count - i - 1));
    --s.count;
    if (i == 0) SetPoint(s, s.count - 1, s.points[0][0], s.points[0][1]);
  }
  SelXorDraw(canvas, 1);
  SelCommit(canvas, 1);
  return 1;
}

int32_t SelPolyDrag(CanvData* canvas, int kind) {
  SelShape& s = Record(canvas, kSelWorking);
  if (s.kind != kind || SelPolyBuilding(canvas, kSelWorking)) return 0;
  const SelPoint v = SelCursorView(canvas);
  const int i = VertexAt(canvas, s, v, s.count - 1);
  if (i < 0) return 0;
  SelXorDraw(canvas, 1);
  SelPolyDraw(canvas, kSelWorking);
  void* previous = PaintHostGet()->setCursor(kCursorHandle);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    const int x = SelClampX(canvas, p.x), y = SelClampY(canvas, p.y);
    if (s.points[i][0] == x && s.points[i][1] == y) continue;
    SelShowCursorPos(canvas, p.x, p.y);
    SelPolyDraw(canvas, kSelWorking);
    SetPoint(s, i, static_cast<float>(x), static_cast<float>(y));
    // Vertex 0 and the closing point are one corner, so they move together.
    if (i == 0 && s.count > 1) SetPoint(s, s.count - 1, s.points[0][0], s.points[0][1]);
    SelPolyDraw(canvas, kSelWorking);
    SelAutoScroll(canvas);
  }
  SelPolyDraw(canvas, kSelWorking);
  PaintHostGet()->restoreCursor(previous);
  SelCommit(canvas, 1);
  return 1;
}

int32_t SelPolyMove(CanvData* canvas, int kind) {
  SelShape& s = Record(canvas, kSelWorking);
  if (s.kind != kind || SelPolyBuilding(canvas, kSelWorking)) return 0;
  const SelPoint at = SelCursorPixel(canvas);
  const int x = at.x, y = at.y;
  // The hit test uses the box stored in the record, not one computed from the points.
  if (!(s.left < x && x < s.right && s.top < y && y < s.bottom)) return 0;
  const int count = std::clamp(s.count, 0, kSelPointMax);
  SelShape& copy = Record(canvas, kSelBackup);
  std::memcpy(copy.points, s.points, sizeof(s.points[0]) * static_cast<size_t>(count));
  const int l = s.left, t = s.top, r = s.right, b = s.bottom;
  const int grabX = x - l, grabY = y - t;
  SelXorDraw(canvas, 1);
  SelPolyDraw(canvas, kSelWorking);
  void* previous = PaintHostGet()->setCursor(kCursorMove);
  int shownX = 0, shownY = 0;
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, grabX, grabY);
    int dx = p.x - x, dy = p.y - y;
    // The offset is limited before it is compared, so pushing the cursor past the limit causes no
    // redraw. The box is the one from the press, because dx and dy count from there.
    SelKeepOnCanvas(canvas, kMoveKeep, l, t, r, b, &dx, &dy);
    if (dx == shownX && dy == shownY) continue;
    SelPolyDraw(canvas, kSelWorking);
    // Each step starts from the copied points, so offsets do not add up, and the closing point
    // moves with the rest.
    for (int i = 0; i < count; ++i) SetPoint(s, i, copy.points[i][0] + dx, copy.points[i][1] + dy);
    shownX = dx;
    shownY = dy;
    SelPolyDraw(canvas, kSelWorking);
    SelAutoScroll(canvas);
  }
  SelPolyDraw(canvas, kSelWorking);
  PaintHostGet()->restoreCursor(previous);
  SelCommit(canvas, 1);
  return 1;
}

void SelPolyCancel(CanvData* canvas, int record) {
  if (g_vertices <= 0 || g_record != record) return;
  CanvData* draft = g_SelMgr.draftCanvas;
  // The erase goes to the canvas that holds the draft, which may differ from the one passed in. It
  // must come before StopBuilding, which clears draftCanvas.
  if (draft) SelPolyDraw(draft, record);
  (void)canvas;
  StopBuilding();
}

int32_t SelPolyFitBezie(CanvData* canvas, int record) {
  BezieFit(canvas);
  Record(canvas, record).kind = kSelKindBezier;
  g_SelMgr.inProgress = 0;
  g_SelMgr.selectedNode = -1;
  // The closed flag is read after BezieFit has run. The record already has the bezier kind and the
  // path counts as finished with no node selected before it is flattened and committed.
  BezieFlatten(canvas, g_SelMgr.closed, 0, 0);
  SelCommit(canvas, 1);
  return 1;
}
