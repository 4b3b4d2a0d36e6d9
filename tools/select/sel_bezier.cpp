/*
 * Handles the mouse work on a bezier path: building it node by node, then editing it by dragging
 * anchors, handles, curve pieces or the whole path, and through two right-click menus. The state
 * is shared in g_SelMgr: inProgress counts the nodes placed so far and is 0 once the path is
 * finished, which is what opens it to editing. The outline is drawn by XOR, so a change to the
 * nodes or the selection comes between an erasing and a new drawing. Edits change only the nodes;
 * CommitPath then carries them into the working shape.
 */
#include "tools/select/sel_bezier.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "tools/input/input.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_popup.h"
#include "tools/select/sel_xor.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kKeyAlt = 0x12;
constexpr int kMoveKeep = 10;  // pixels of the anchors' box a moved path keeps on the canvas
constexpr char kCursorHandle[] = "posmove2";
constexpr char kCursorCurve[] = "posmove";
constexpr char kCursorMove[] = "move";

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }
// A node holds its anchor, the control after it and the control before the next anchor. The handle
// before node i is therefore stored in node BeziePrev(i).
BezieNode* Nodes() { return g_SelMgr.nodes; }

bool CurveKind(int kind) { return kind == kSelKindWire || kind == kSelKindBezier || kind == kSelKindFreeBezier; }

bool Same(SelPoint a, SelPoint b) { return a.x == b.x && a.y == b.y; }

// The control point that points directly away from the other one through
// the anchor, at the given length. The angle goes through degrees, as the
// tool has always turned it.
void PointAway(int ax, int ay, int otherX, int otherY, double length, int32_t* x, int32_t* y) {
  // For anchor (100, 100), other point (103, 104) and length 7 the result is (95.8, 94.4), cut to
  // (95, 94). When the other point is the anchor itself, the angle is 180 degrees and the result
  // lies straight to the left.
  const double degrees = std::atan2(double(otherY - ay), double(otherX - ax)) * 57.29577951308232 + 180.0;
  const double radians = degrees * 0.017453292519943295;
  *x = static_cast<int32_t>(ax + length * std::cos(radians));
  *y = static_cast<int32_t>(ay + length * std::sin(radians));
}

double HandleLength(int ax, int ay, int x, int y) { return std::hypot(double(x - ax), double(y - ay)); }

// The outline's end of an edit: the path flattened into the working shape's
// points and committed with a repaint.
void CommitPath(CanvData* canvas) {
  // Drawing flattens into the same points, perhaps only partly, so the whole path is flattened
  // again before the commit.
  BezieFlatten(canvas, g_SelMgr.closed, 0, 0);
  SelCommit(canvas, 1);
}

// The anchor of the finished path under the view point, the last one that
// is; -1 none.
int AnchorAt(CanvData* canvas, SelPoint v) {
  int hit = -1;
  for (int i = 0; i < g_SelMgr.nodeCount; ++i)
    if (SelNearInView(canvas, v.x, v.y, Nodes()[i].x, Nodes()[i].y)) hit = i;
  return hit;
}

// Which handle of the selected node lies under the view point: 1 its
// control after, 2 the control before it, 0 neither.
int HandleAt(CanvData* canvas, SelPoint v) {
  // When both handles lie under the point, the control after wins. The ends of an open path lack
  // one handle each.
  const int node = g_SelMgr.selectedNode;
  if (node < 0 || node >= g_SelMgr.nodeCount) return 0;
  const BezieNode& n = Nodes()[node];
  if (BezieHasNext(node) && SelNearInView(canvas, v.x, v.y, n.afterX, n.afterY)) return 1;
  const int p = BeziePrev(node);
  if (p >= 0 && SelNearInView(canvas, v.x, v.y, Nodes()[p].beforeX, Nodes()[p].beforeY)) return 2;
  return 0;
}

// Deletes node i: the nodes after it move down.
void DeleteNode(int i) {
  const int count = g_SelMgr.nodeCount;
  // The deleted node takes its two controls along. The joined segment keeps the previous node's
  // pair, so its second control is the one that led to the deleted anchor.
  std::memmove(&Nodes()[i], &Nodes()[i + 1], sizeof(BezieNode) * static_cast<size_t>(count - i - 1));
  g_SelMgr.nodeCount = count - 1;
  if (g_SelMgr.selectedNode == i) g_SelMgr.selectedNode = -1;
  else if (g_SelMgr.selectedNode > i) --g_SelMgr.selectedNode;
}

// The anchor menu: -1 when no anchor is under the cursor, 0 when the menu
// was left without a choice, 1 when the node was deleted.
int PegMenu(CanvData* canvas) {
  // Deleting needs more than 2 nodes, so at least 2 remain.
  if (g_SelMgr.nodeCount <= 2) return -1;
  const SelPoint v = SelCursorView(canvas);
  int node = -1;
  for (int i = 0; i < g_SelMgr.nodeCount && node < 0; ++i)
    if (SelNearInView(canvas, v.x, v.y, Nodes()[i].x, Nodes()[i].y)) node = i;
  if (node < 0) return -1;
  if (!SelPopup(kPopupBeziePeg, 0)) return 0;
  // The old outline has to be erased while the nodes still describe it.
  SelXorDraw(canvas, 1);
  DeleteNode(node);
  CommitPath(canvas);
  PaintHostGet()->repaint(canvas);
  return 1;
}

// The segment menu, with the same answers.
int LineMenu(CanvData* canvas) {
  const SelPoint v = SelCursorView(canvas);
  if (BezieHitTest(canvas, v.x, v.y) < 0) return -1;
  if (!SelPopup(kPopupBezieLine, 0)) return 0;
  SelXorDraw(canvas, 1);
  // The point was taken before the menu opened, so the node goes where the click was. Even when
  // none is inserted, an anchor may have moved onto the split point, so the path is committed
  // either way.
  BezieInsert(canvas, CanvViewToImageX(canvas, v.x), CanvViewToImageY(canvas, v.y));
  CommitPath(canvas);
  PaintHostGet()->repaint(canvas);
  return 1;
}

// Closes the path being built at the cursor and commits it; a path of
// fewer than 2 placed or 3 nodes is dropped.
void FinishPath(CanvData* canvas) {
  SelXorDraw(canvas, 1);
  if (g_SelMgr.inProgress < 2 || g_SelMgr.nodeCount < 3) {
    BezieClear();
    return;
  }
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  const int n = g_SelMgr.nodeCount;
  BezieNode* nodes = Nodes();
  BezieNode& last = nodes[n - 1];
  // The click is the control before node 0 of the closing segment.
  nodes[n] = {p.x, p.y, p.x, p.y, p.x, p.y};
  last.beforeX = p.x;
  last.beforeY = p.y;
  // The closing segment's second control is now the click; a first control on the same point goes
  // back to its anchor.
  if (last.afterX == p.x && last.afterY == p.y) {
    last.afterX = last.x;
    last.afterY = last.y;
  }
  // The extra node only makes the path one longer for BezieClose, which drops it again and leaves
  // the last placed node joined to node 0.
  g_SelMgr.nodeCount = n + 1;
  BezieClose();
  BezieNode& start = nodes[0];
  const double length = HandleLength(start.x, start.y, start.afterX, start.afterY);
  // Node 0's handle keeps its length but turns to point away from the click, so the path runs
  // smoothly through the start.
  PointAway(start.x, start.y, p.x, p.y, length, &start.afterX, &start.afterY);
  g_SelMgr.inProgress = 0;
  CommitPath(canvas);
  PaintHostGet()->repaint(canvas);
}

}  // namespace

bool SelBezieFinished(CanvData* canvas) {
  return CurveKind(Working(canvas).kind) && g_SelMgr.inProgress == 0 && g_SelMgr.nodeCount > 0 && Nodes();
}

void SelBezieXor(CanvData* canvas) {
  // A second call erases the first only if inProgress, nodeCount, selectedNode and the nodes are
  // unchanged in between.
  if (!Nodes()) return;
  if (g_SelMgr.inProgress > 0 || g_SelMgr.nodeCount == 0) BezieDraw(canvas, 1, 0, g_SelMgr.inProgress - 1, 0, 0);
  else if (g_SelMgr.selectedNode < 0) BezieDraw(canvas, 0, 1, -1, 0, 0);
  else BezieDraw(canvas, 1, 1, g_SelMgr.selectedNode, 1, 0);
}

int32_t SelBezieDown(CanvData* canvas) {
  // Both return 0 while a path is being built, so presses then go on to place nodes. On a finished
  // path, a press that grabs nothing starts a new one.
  if (SelBezieDrag(canvas) || SelBezieMove(canvas)) return 1;
  BezieNode* nodes = Nodes();
  if (!nodes) return 1;
  const SelPoint p = SelCursorImage(canvas, 0, 0);
  if (g_SelMgr.inProgress > 0) SelXorDraw(canvas, 1);
  else SelNone(canvas);
  const int n = g_SelMgr.inProgress;
  // Alt places no node but reshapes the last one's outgoing handle, which is why it still works
  // when the path is full.
  const bool alt = n >= 1 && g_Input.InputKey(kKeyAlt);
  if (!alt && n >= kBezieNodeMax) {
    // The path is full: the press places nothing.
    SelXorDraw(canvas, 1);
    g_Input.InputWaitLUp();
    return 1;
  }
  if (alt) {
    // The outgoing handle collapses onto the anchor; dragging then pulls it out without moving the
    // incoming one, which makes a corner.
    BezieNode& last = nodes[n - 1];
    last.afterX = last.x;
    last.afterY = last.y;
  } else {
    // With all controls on the anchor, a click without a drag leaves the node without handles.
    nodes[n] = {p.x, p.y, p.x, p.y, p.x, p.y};
    if (n > 0) {
      nodes[n - 1].beforeX = p.x;
      nodes[n - 1].beforeY = p.y;
    }
    g_SelMgr.nodeCount = n + 1;
  }
  // The control before the new anchor: node n - 1's, or the first node's
  // own slot (the closing segment's).
  int32_t* beforeX = n > 0 ? &nodes[n - 1].beforeX : &nodes[0].beforeX;
  int32_t* beforeY = n > 0 ? &nodes[n - 1].beforeY : &nodes[0].beforeY;
  // Calls must pair up: one draws, the next erases the same picture. Only the tail is drawn, since
  // a drag here changes nothing before the last segment.
  auto draw = [&] {
    if (alt) BezieDraw(canvas, 0, 0, g_SelMgr.nodeCount, 0, 1);
    else BezieDraw(canvas, 1, 0, n, 0, 1);
  };
  draw();
  SelPoint last = p;
  while (g_Input.InputLButton()) {
    const SelPoint c = SelCursorImage(canvas, 0, 0);
    SelShowCursorPos(canvas, c.x, c.y);
    if (Same(c, last)) continue;
    draw();
    if (alt) {
      nodes[n - 1].afterX = c.x;
      nodes[n - 1].afterY = c.y;
    } else {
      // Dragging out from the new anchor pulls a smooth tangent.
      nodes[n].afterX = c.x;
      // The control before is the cursor mirrored through the anchor: anchor (50, 50) and cursor
      // (60, 45) put it at (40, 55).
      nodes[n].afterY = c.y;
      *beforeX = 2 * nodes[n].x - c.x;
      *beforeY = 2 * nodes[n].y - c.y;
    }
    draw();
    last = c;
  }
  draw();
  // The drag's picture is already erased here, so the counters may change before the full outline
  // is drawn.
  if (!alt) g_SelMgr.inProgress = std::min(n + 1, kBezieNodeMax);
  g_SelMgr.selectedNode = -1;
  Working(canvas).kind = kSelKindBezier;
  SelXorDraw(canvas, 1);
  return 1;
}

int32_t SelBezieDrag(CanvData* canvas) {
  if (!SelBezieFinished(canvas)) return 0;
  enum Grab { kAnchor, kAfter, kBefore, kCurve } grab;
  const SelPoint v = SelCursorView(canvas);
  // Anchors come before handles and handles before the curve, so a handle lying on an anchor can't
  // be grabbed there.
  int node = AnchorAt(canvas, v);
  int selected = g_SelMgr.selectedNode;
  if (node >= 0) {
    grab = kAnchor;
    selected = node;
  } else if (const int handle = HandleAt(canvas, v)) {
    grab = handle == 1 ? kAfter : kBefore;
    node = selected;
  } else {
    node = BezieHitTest(canvas, v.x, v.y);
    if (node < 0) return 0;
    grab = kCurve;
    selected = -1;
  }
  BezieNode* nodes = Nodes();
  BezieNode& n = nodes[node];
  const int prev = BeziePrev(node);
  // A handle drag keeps the length of the opposite handle for Alt.
  double opposite = 0;
  if (grab == kAfter && prev >= 0) opposite = HandleLength(n.x, n.y, nodes[prev].beforeX, nodes[prev].beforeY);
  if (grab == kBefore) opposite = HandleLength(n.x, n.y, n.afterX, n.afterY);
  const int32_t curveAfter[2] = {n.afterX, n.afterY}, curveBefore[2] = {n.beforeX, n.beforeY};
  const SelPoint press = SelCursorImage(canvas, 0, 0);

  // Erased with the old selection and drawn with the new one, as the selection decides which
  // handles show.
  SelXorDraw(canvas, 1);
  g_SelMgr.selectedNode = selected;
  SelXorDraw(canvas, 1);
  void* previous = PaintHostGet()->setCursor(kCursorCurve);
  SelPoint last = press;
  while (g_Input.InputLButton()) {
    const SelPoint c = SelCursorImage(canvas, 0, 0);
    if (Same(c, last)) continue;
    SelShowCursorPos(canvas, c.x, c.y);
    SelXorDraw(canvas, 1);
    const int cx = SelClampX(canvas, c.x), cy = SelClampY(canvas, c.y);
    switch (grab) {
      case kAnchor: {
        // The step is taken before the anchor is overwritten. Both neighbouring controls follow by
        // it and keep the curve's shape at the node; with Shift the anchor moves alone.
        const int dx = cx - n.x, dy = cy - n.y;
        n.x = cx;
        n.y = cy;
        if (!g_Input.InputKey(kKeyShift)) {
          n.afterX += dx;
          n.afterY += dy;
          if (prev >= 0) {
            nodes[prev].beforeX += dx;
            nodes[prev].beforeY += dy;
          }
        }
        break;
      }
      case kAfter:
        n.afterX = cx;
        n.afterY = cy;
        if (prev >= 0 && g_Input.InputKey(kKeyAlt))
          PointAway(n.x, n.y, cx, cy, opposite, &nodes[prev].beforeX, &nodes[prev].beforeY);
        break;
      case kBefore:
        // prev is valid here, because HandleAt answers 2 only when there is a previous node.
        nodes[prev].beforeX = cx;
        nodes[prev].beforeY = cy;
        if (g_Input.InputKey(kKeyAlt)) PointAway(n.x, n.y, cx, cy, opposite, &n.afterX, &n.afterY);
        break;
      case kCurve:
        // Offsets count from the press, so steps don't add up errors. Moving both controls by 10
        // pixels moves the curve's middle (t = 0.5) by 7.5, so the curve trails the cursor.
        n.afterX = curveAfter[0] + (c.x - press.x);
        n.afterY = curveAfter[1] + (c.y - press.y);
        n.beforeX = curveBefore[0] + (c.x - press.x);
        n.beforeY = curveBefore[1] + (c.y - press.y);
        break;
    }
    SelXorDraw(canvas, 1);
    SelAutoScroll(canvas);
    last = c;
  }
  PaintHostGet()->restoreCursor(previous);
  g_SelMgr.inProgress = 0;
  CommitPath(canvas);
  return 1;
}

int32_t SelBezieMove(CanvData* canvas) {
  if (!SelBezieFinished(canvas)) return 0;
  int l, t, r, b;
  if (!BezieAnchorBox(&l, &t, &r, &b)) return 0;
  const SelPoint at = SelCursorPixel(canvas);
  const int x = at.x, y = at.y;
  // The box is that of the anchors, not of the curve's bulges. A path with its anchors on one
  // horizontal or vertical line has no inside to grab.
  if (!(l < x && x < r && t < y && y < b)) return 0;
  void* previous = PaintHostGet()->setCursor(kCursorMove);
  SelPoint ref = SelCursorImage(canvas, 0, 0);
  while (g_Input.InputLButton()) {
    const SelPoint c = SelCursorImage(canvas, 0, 0);
    BezieAnchorBox(&l, &t, &r, &b);
    int dx = c.x - ref.x, dy = c.y - ref.y;
    SelKeepOnCanvas(canvas, kMoveKeep, l, t, r, b, &dx, &dy);
    if (dx == 0 && dy == 0) continue;
    SelXorDraw(canvas, 1);
    for (int i = 0; i < g_SelMgr.nodeCount; ++i) {
      BezieNode& n = Nodes()[i];
      n.x += dx;
      n.y += dy;
      n.afterX += dx;
      n.afterY += dy;
      n.beforeX += dx;
      n.beforeY += dy;
    }
    SelXorDraw(canvas, 1);
    SelAutoScroll(canvas);
    // The reference advances by the step really made. If the cursor went 30 pixels but only 20
    // were allowed, the path stays put until the cursor has come back 10.
    ref.x += dx;
    ref.y += dy;
  }
  PaintHostGet()->restoreCursor(previous);
  CommitPath(canvas);
  return 1;
}

int32_t SelBezieRClick(CanvData* canvas) {
  if (!Nodes()) return 0;
  if (g_SelMgr.inProgress > 0) {
    FinishPath(canvas);
    return 1;
  }
  if (!SelBezieFinished(canvas)) return 0;
  int acted = PegMenu(canvas);
  // Only -1, no anchor under the cursor, leads on to the segment menu; leaving the first menu
  // without a choice ends the click.
  if (acted < 0) acted = LineMenu(canvas);
  return acted > 0 ? 1 : 0;
}

int32_t SelBeziePegPopup(CanvData* canvas) { return SelBezieFinished(canvas) && PegMenu(canvas) > 0 ? 1 : 0; }

int32_t SelBezieLinePopup(CanvData* canvas) { return SelBezieFinished(canvas) && LineMenu(canvas) > 0 ? 1 : 0; }

void SelBezieHover(CanvData* canvas, char* name) {
  if (!SelBezieFinished(canvas)) return;
  const SelPoint v = SelCursorView(canvas);
  // The tests follow SelBezieDrag's order, so the cursor shows what a press would grab. The name
  // stays as it was when nothing is hit, and its buffer must hold 9 characters with the
  // terminator.
  if (AnchorAt(canvas, v) >= 0 || HandleAt(canvas, v)) {
    std::strcpy(name, kCursorHandle);
    return;
  }
  if (BezieHitTest(canvas, v.x, v.y) >= 0) {
    std::strcpy(name, kCursorCurve);
    return;
  }
  int l, t, r, b;
  if (!BezieAnchorBox(&l, &t, &r, &b)) return;
  if (CanvImageToViewX(canvas, l) < v.x && v.x < CanvImageToViewX(canvas, r) && CanvImageToViewY(canvas, t) < v.y &&
      v.y < CanvImageToViewY(canvas, b))
    std::strcpy(name, kCursorMove);
}

int32_t SelBezieRaster(CanvData* canvas) {
  // An open path encloses no area, so only the anchors' box is stored. An empty path leaves the
  // old box in place and still returns 1.
  if (g_SelMgr.closed) return SelPolyRaster(canvas);
  SelShape& s = Working(canvas);
  int l, t, r, b;
  if (BezieAnchorBox(&l, &t, &r, &b)) {
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
  }
  return 1;
}
