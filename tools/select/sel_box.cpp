/*
 * Runs the polled mouse drags of a box-shaped selection under a style, and wraps them for the
 * rectangle. A mouse-down with commit tries a resize, then a move, then clears the selection and
 * draws a new box. While a drag runs, the four file-level edges hold the box and the style's
 * outline function inverts it on screen, so the edges may change only between an erase and the
 * next draw. When the button is released the edges are ordered and copied to the working shape,
 * which SelCommit then turns into the mask. Without commit the edges go back to the caller and the
 * working shape is not written.
 */
#include "tools/select/sel_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "tools/input/input.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_box_drag.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_manager.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kMinSide = 3;      // a smaller box is dropped
constexpr int kMoveKeep = 10;    // pixels a moved box keeps on the canvas
constexpr int kHandleReach = 4;  // a handle is hit within 3 view pixels
constexpr char kCursorHandle[] = "posmove";
constexpr char kCursorMove[] = "move";

// The box being shown during a drag; the outline is always drawn from
// these, so erasing draws the same values again.
int g_left, g_top, g_right, g_bottom;

SelShape& Working(CanvData* canvas) { return canvas->selShapes[kSelWorking]; }

void Outline(CanvData* canvas, const SelBoxStyle& style, int handles) {
  style.outline(canvas, g_left, g_top, g_right, g_bottom, handles);
}

// A point as the status messages carry it: y in the high 16 bits, x in the
// low ones.
intptr_t Packed(int x, int y) {
  // Masking x stops a negative one from spilling into the y half: x = -1, y = 2 gives 0x0002FFFF.
  // Shifting as unsigned avoids shifting a negative y.
  return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
}

void ReportStart() { StatusMsg(kStatusToBar, kStatusRectStart, Packed(g_left, g_top)); }
void ReportEnd() { StatusMsg(kStatusToBar, kStatusRectEnd, Packed(g_right, g_bottom)); }
void ReportCorners() {
  ReportStart();
  ReportEnd();
}

// Dragging a corner past its opposite leaves left above right or top above bottom; each axis is
// put right on its own, and equal edges stay as they are.
void Normalise(int* l, int* t, int* r, int* b) {
  if (*l > *r) std::swap(*l, *r);
  if (*t > *b) std::swap(*t, *b);
}

// Record 5 becomes the box of the drag, ordered.
void StoreWorking(CanvData* canvas, const SelBoxStyle& style) {
  // Ordering works on copies, so the drag's own edges keep the orientation in which they were last
  // drawn.
  int l = g_left, t = g_top, r = g_right, b = g_bottom;
  Normalise(&l, &t, &r, &b);
  SelShape& s = Working(canvas);
  s.kind = style.kind;
  s.left = l;
  s.top = t;
  s.right = r;
  s.bottom = b;
  s.count = 0;
}

// The trimming dialog hears of every rectangle the tool commits.
void TellTrimming(CanvData* canvas, const SelBoxStyle& style) {
  if (!style.tellsTrimming) return;
  const SelShape& s = Working(canvas);
  SelTrimNotify(s.left, s.top, s.right, s.bottom);
}

// Handles in view pixels: the four corners, then the four edge midpoints,
// a later hit replacing an earlier one. -1 when none is hit.
enum Handle { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3, kTop = 10, kBottom = 11, kLeft = 12, kRight = 13 };

// Hits are tested in view pixels, so the reach of a handle stays the same at any zoom. With edges
// false the search ends at the first midpoint, which relies on the table listing the corners first
// and on the midpoint ids starting at 10.
int HandleAt(CanvData* canvas, int vx, int vy, bool edges) {
  const SelShape& s = Working(canvas);
  const int l = CanvImageToViewX(canvas, s.left), t = CanvImageToViewY(canvas, s.top);
  const int r = CanvImageToViewX(canvas, s.right), b = CanvImageToViewY(canvas, s.bottom);
  const int mx = (l + r) / 2, my = (t + b) / 2;
  const struct {
    int id, x, y;
  } handles[] = {{kTopLeft, l, t},   {kTopRight, r, t},    {kBottomRight, r, b}, {kBottomLeft, l, b},
                 {kTop, mx, t},      {kBottom, mx, b},     {kLeft, l, my},       {kRight, r, my}};
  int hit = -1;
  for (const auto& h : handles) {
    if (!edges && h.id >= kTop) break;
    // The last match wins, so midpoints beat corners on a tiny box: with view edges 100 to 104
    // both ways and the cursor at (100, 100), the top-left corner, the top and the left all match,
    // and kLeft is returned.
    if (std::abs(vx - h.x) < kHandleReach && std::abs(vy - h.y) < kHandleReach) hit = h.id;
  }
  return hit;
}

// Moves the edges that the handle grabs to the image point.
void MoveEdges(int handle, int x, int y) {
  switch (handle) {
    case kTopLeft: g_left = x; g_top = y; break;
    case kTopRight: g_right = x; g_top = y; break;
    case kBottomRight: g_right = x; g_bottom = y; break;
    case kBottomLeft: g_left = x; g_bottom = y; break;
    case kTop: g_top = y; break;
    case kBottom: g_bottom = y; break;
    case kLeft: g_left = x; break;
    case kRight: g_right = x; break;
    default: break;
  }
}

// With Shift a dragged corner makes a square with the fixed corner.
void SquareCorner(int handle, int y) {
  // The width sets the side and the cursor's y only chooses the direction. With left 20, right 50,
  // bottom 60 and the top-left corner dragged to y = 40, the side is 30 and the top becomes 30. A
  // y equal to the fixed edge puts the square above it.
  const int side = std::abs(g_right - g_left);
  int* dragged = handle == kTopLeft || handle == kTopRight ? &g_top : &g_bottom;
  const int fixed = dragged == &g_top ? g_bottom : g_top;
  *dragged = y > fixed ? fixed + side : fixed - side;
}

// The end of a resize or a move: the outline goes, the cursor comes back,
// and the box is stored, told and committed with a repaint.
void EndDrag(CanvData* canvas, const SelBoxStyle& style, void* previousCursor) {
  // This erases the drag's last outline, which was drawn without handles, so the flag must be 0
  // here too. The store has to come before the next two calls, as both read the working shape.
  Outline(canvas, style, 0);
  PaintHostGet()->restoreCursor(previousCursor);
  StoreWorking(canvas, style);
  TellTrimming(canvas, style);
  SelCommit(canvas, 1);
}

// A new box from the press point.
void DrawNew(CanvData* canvas, const SelBoxStyle& style) {
  // The fixed corner is clamped into the canvas at once, while the moving one follows the cursor.
  // Edges may be crossed during the loop and are ordered after it.
  const SelPoint start = SelCursorImage(canvas, 0, 0);
  const int sx = SelClampX(canvas, start.x), sy = SelClampY(canvas, start.y);
  g_left = sx;
  g_top = sy;
  // Unclamped, the corner starts at the raw press point; if that lies off the canvas, the first
  // pass of the loop sees a difference and redraws it clamped.
  g_right = style.clampedStart ? sx : start.x;
  g_bottom = style.clampedStart ? sy : start.y;
  if (style.bothCornersReported) ReportCorners();
  else ReportStart();
  Outline(canvas, style, 0);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    const int x = SelClampX(canvas, p.x);
    int y = SelClampY(canvas, p.y);
    // Shift takes the height from the width: from (10, 10) with the cursor at (30, 12), y becomes
    // 30. This comes after the clamp, so y can leave the canvas again until the style's final
    // clamp cuts it, which may leave the box no longer square.
    if (g_Input.InputKey(kKeyShift)) {
      const int d = std::abs(x - sx);
      y = y < sy ? sy - d : sy + d;
    }
    if (x == g_right && y == g_bottom) continue;
    Outline(canvas, style, 0);
    g_right = x;
    g_bottom = y;
    SelShowCursorPos(canvas, x, y);
    if (style.bothCornersReported) ReportCorners();
    else ReportEnd();
    // The view scrolls while the outline is erased; otherwise inverted pixels would move with the
    // picture and the next erase would miss them.
    SelAutoScroll(canvas);
    Outline(canvas, style, 0);
  }
  Outline(canvas, style, 0);
  // Ordering comes before the clamp, which limits left and top from below and right and bottom
  // from above.
  Normalise(&g_left, &g_top, &g_right, &g_bottom);
  if (!style.clampedEnd) return;
  g_left = std::max(g_left, 0);
  g_top = std::max(g_top, 0);
  g_right = std::min(g_right, canvas->width - 1);
  g_bottom = std::min(g_bottom, canvas->height - 1);
}

// The rectangle's outline: the inverting rubber band with its eight
// handles.
void RectOutline(CanvData* canvas, int left, int top, int right, int bottom, int handles) {
  PaintHostGet()->xorBox(canvas, left, top, right, bottom, handles);
}

// The flags in field order: midpoints show the handle cursor, the moving corner starts unclamped,
// both corners are reported, a new box ends inside the canvas, a move does not scroll, the
// trimming dialog is told, and a new box commits without a repaint.
const SelBoxStyle kRectStyle = {kSelKindRect, RectOutline, true, false, true, true, false, true, false};

}  // namespace

// With fromRecord set the drag's edges are overwritten by the working shape; with 0 the edges of
// the latest drag or draw are used again.
void SelBoxDragDraw(CanvData* canvas, const SelBoxStyle& style, int fromRecord, int handles) {
  if (fromRecord) {
    const SelShape& s = Working(canvas);
    g_left = s.left;
    g_top = s.top;
    g_right = s.right;
    g_bottom = s.bottom;
  }
  Outline(canvas, style, handles);
}

// Handles are tested before the inside, since they overlap it. When nothing is hit, name is not
// touched, so the caller must have emptied it; it needs room for 8 bytes, the longest name and its
// terminator.
void SelBoxDragHover(CanvData* canvas, const SelBoxStyle& style, char* name) {
  const SelShape& s = Working(canvas);
  if (s.kind != style.kind) return;
  const SelPoint v = SelCursorView(canvas);
  if (HandleAt(canvas, v.x, v.y, style.edgeHover) >= 0) {
    std::strcpy(name, kCursorHandle);
    return;
  }
  const int l = CanvImageToViewX(canvas, s.left), t = CanvImageToViewY(canvas, s.top);
  const int r = CanvImageToViewX(canvas, s.right), b = CanvImageToViewY(canvas, s.bottom);
  if (l < v.x && v.x < r && t < v.y && v.y < b) std::strcpy(name, kCursorMove);
}

int32_t SelBoxDragSize(CanvData* canvas, const SelBoxStyle& style) {
  SelShape& s = Working(canvas);
  if (s.kind != style.kind) return 0;
  const SelPoint v = SelCursorView(canvas);
  // Midpoints can be grabbed whatever edgeHover says; that flag governs the hover cursor alone.
  const int handle = HandleAt(canvas, v.x, v.y, true);
  if (handle < 0) return 0;
  const int x = CanvViewToImageX(canvas, v.x), y = CanvViewToImageY(canvas, v.y);
  SelXorDraw(canvas, 1);
  g_left = s.left;
  g_top = s.top;
  g_right = s.right;
  g_bottom = s.bottom;
  MoveEdges(handle, x, y);
  g_left = SelClampX(canvas, g_left);
  g_top = SelClampY(canvas, g_top);
  Outline(canvas, style, 0);
  ReportCorners();
  void* previous = PaintHostGet()->setCursor(kCursorHandle);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, 0, 0);
    const int px = SelClampX(canvas, p.x), py = SelClampY(canvas, p.y);
    // The outline is drawn from the shared edges, so the shown values are saved before the handle
    // moves them. They are put back for the erase, and the moved ones are then set for the draw.
    const int shown[4] = {g_left, g_top, g_right, g_bottom};
    MoveEdges(handle, px, py);
    // Ids up to kBottomLeft are the corners; Shift has no effect on a midpoint, which moves a
    // single edge.
    if (handle <= kBottomLeft && g_Input.InputKey(kKeyShift)) SquareCorner(handle, py);
    const int moved[4] = {g_left, g_top, g_right, g_bottom};
    if (std::equal(moved, moved + 4, shown)) continue;
    // The outline shown goes, the moved one comes.
    g_left = shown[0];
    g_top = shown[1];
    g_right = shown[2];
    g_bottom = shown[3];
    Outline(canvas, style, 0);
    g_left = moved[0];
    g_top = moved[1];
    g_right = moved[2];
    g_bottom = moved[3];
    SelShowCursorPos(canvas, px, py);
    ReportCorners();
    SelAutoScroll(canvas);
    Outline(canvas, style, 0);
  }
  EndDrag(canvas, style, previous);
  return 1;
}

int32_t SelBoxDragMove(CanvData* canvas, const SelBoxStyle& style) {
  SelShape& s = Working(canvas);
  if (s.kind != style.kind) return 0;
  const SelPoint at = SelCursorPixel(canvas);
  const int x = at.x, y = at.y;
  // The border itself does not count: a box from 10 to 20 is moved by a press at 11 to 19.
  if (!(s.left < x && x < s.right && s.top < y && y < s.bottom)) return 0;
  const int grabX = x - s.left, grabY = y - s.top;
  const int l0 = s.left, t0 = s.top, r0 = s.right, b0 = s.bottom;
  SelXorDraw(canvas, 1);
  SelBoxDragDraw(canvas, style, 1, 0);
  ReportCorners();
  void* previous = PaintHostGet()->setCursor(kCursorMove);
  while (g_Input.InputLButton()) {
    const SelPoint p = SelCursorImage(canvas, grabX, grabY);
    // The offset is measured from the press and applied to the box as it was then, so rounding
    // does not add up over the steps and the size stays constant.
    int tx = p.x - x, ty = p.y - y;
    SelKeepOnCanvas(canvas, kMoveKeep, l0, t0, r0, b0, &tx, &ty);
    // The comparison uses the limited offset, so pushing the box further against the limit causes
    // no redraw.
    if (l0 + tx == g_left && t0 + ty == g_top) continue;
    Outline(canvas, style, 0);
    g_left = l0 + tx;
    g_top = t0 + ty;
    g_right = r0 + tx;
    g_bottom = b0 + ty;
    ReportStart();
    SelShowCursorPos(canvas, p.x, p.y);
    ReportEnd();
    if (style.moveScrolls) SelAutoScroll(canvas);
    Outline(canvas, style, 0);
  }
  EndDrag(canvas, style, previous);
  return 1;
}

int32_t SelBoxDragDown(CanvData* canvas, const SelBoxStyle& style, int commit, int* left, int* top, int* right,
                       int* bottom) {
  if (commit) {
    // The resize is tried first, so a press just inside a corner grabs the handle instead of
    // moving the box.
    if (SelBoxDragSize(canvas, style) || SelBoxDragMove(canvas, style)) return 1;
    SelNone(canvas);
  }
  DrawNew(canvas, style);
  // No minimum size applies here: a plain click hands back a box of one pixel.
  if (!commit) {
    if (left) *left = g_left;
    if (top) *top = g_top;
    if (right) *right = g_right;
    if (bottom) *bottom = g_bottom;
    StatusMsg(kStatusToBar, kStatusDone, 0);
    return 1;
  }
  // Sides count both end pixels, so 10 to 12 is 3 wide and is kept. A dropped box leaves nothing
  // selected, because SelNone has already run.
  if (g_right - g_left + 1 < kMinSide || g_bottom - g_top + 1 < kMinSide) {
    StatusMsg(kStatusToBar, kStatusDone, 0);
    return 1;
  }
  StoreWorking(canvas, style);
  SelCommit(canvas, style.commitRepaints ? 1 : 0);
  TellTrimming(canvas, style);
  return 1;
}

int32_t SelBoxDown(CanvData* canvas, int commit, int* left, int* top, int* right, int* bottom) {
  return SelBoxDragDown(canvas, kRectStyle, commit, left, top, right, bottom);
}

int32_t SelBoxSize(CanvData* canvas) { return SelBoxDragSize(canvas, kRectStyle); }
int32_t SelBoxMove(CanvData* canvas) { return SelBoxDragMove(canvas, kRectStyle); }
void SelBoxHover(CanvData* canvas, char* name) { SelBoxDragHover(canvas, kRectStyle, name); }
void SelBoxDraw(CanvData* canvas, int fromRecord, int withHandles) {
  SelBoxDragDraw(canvas, kRectStyle, fromRecord, withHandles);
}

void SelBoxXor(CanvData* canvas) {
  if (Working(canvas).kind == kSelKindRect) SelBoxDraw(canvas, 1, 1);
}

// Turns the working rectangle into a closed four-node path and commits it; returns 0 when there is
// no node buffer.
int32_t SelBoxToBezie(CanvData* canvas) {
  BezieNode* nodes = g_SelMgr.nodes;
  if (!nodes) return 0;
  SelShape& s = Working(canvas);
  const int l = s.left, t = s.top, r = s.right, b = s.bottom;
  const double w = r - l, h = b - t;
  auto at = [](int base, double fraction, double side) { return base + static_cast<int32_t>(fraction * side); };
  // The corners run clockwise from the top left, each followed by the points at a quarter and
  // three quarters of the side to the next corner. On the bottom and left sides the fractions are
  // swapped because the path runs backwards there. Results are truncated: l = 0 and r = 101 give
  // 25 and 75.
  nodes[0] = {l, t, at(l, 0.25, w), t, at(l, 0.75, w), t};
  nodes[1] = {r, t, r, at(t, 0.25, h), r, at(t, 0.75, h)};
  nodes[2] = {r, b, at(l, 0.75, w), b, at(l, 0.25, w), b};
  nodes[3] = {l, b, l, at(t, 0.75, h), l, at(t, 0.25, h)};
  return BezieCommitPath(canvas, 4, 1);
}
