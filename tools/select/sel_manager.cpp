/*
 * Routes presses, right clicks, hovers and outline drawing to the selection or shape tool they
 * belong to. Mouse actions go by the current tool, but the outline goes mainly by the kind of the
 * working shape, so a selection stays visible when another tool is chosen. Many finished shapes
 * pass through one after-shape step, which can stroke or fill them by a frame command and then
 * deselect. The shared manager state holds the bezier nodes and floating images, and must be set
 * up before a line or an ellipse can become a path.
 */
#include "tools/select/sel_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/doc/canv_edit.h"
#include "core/doc/view_coords.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/doc/canv_undo.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_box.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_ellipse.h"
#include "tools/select/sel_line.h"
#include "tools/select/sel_pline.h"
#include "tools/select/sel_poly.h"
#include "tools/select/sel_popup.h"
#include "tools/select/sel_wand.h"
#include "tools/select/sel_wire.h"
#include "tools/select/select.h"
#include "tools/select/sel_layer.h"
#include "tools/paste/paste.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/stroke.h"
#include "tools/tip/tip.h"
#include "tools/tip/tip_shapes.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"
#endif

c_SelMgr g_SelMgr;
// 1 strokes a finished shape and 2 fills it, both deselecting afterwards; with 0 the shape stays
// as the selection.
int32_t g_SelAfterShape = 0;

namespace {

constexpr int kAreaReach = 100;  // view pixels around the box that open the area menu
constexpr char kHistFolder[] = "selhist";

int Tool() { return g_AppState.paint.ToolId; }

void UndoLevel(CanvData* canvas) { g_CanvUndo.CanvUndoSave(canvas, -1, 1); }

// The after-shape action, then the canvas is marked modified.
int32_t AfterShape(CanvData* canvas) {
  SelAfterShape(canvas);
  CanvSetModified(canvas);
  return 1;
}

#ifdef _WIN32

void SendFrameCommand(int command) {
  // SendMessage returns only after the frame has handled the command, so a caller may drop the
  // selection right after it.
  if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
}
#else
void SendFrameCommand(int) {}
#endif

}  // namespace

void SelMgrInit() {
  // Freeing comes before the clearing, which would otherwise wipe the pointers of an earlier setup
  // and leak what they hold.
  SelMgrFree();
  std::memset(&g_SelMgr, 0, sizeof(g_SelMgr));
  g_SelMgr.nodes = static_cast<BezieNode*>(PlatGlobalAlloc(sizeof(BezieNode) * kBezieNodeRoom));
  // 0 is a valid node index, so -1 stands for no selected node.
  g_SelMgr.selectedNode = -1;
}

void SelMgrFree() {
  for (c_Vms** image : {&g_SelMgr.floatImage, &g_SelMgr.floatAlpha, &g_SelMgr.floatSelMask, &g_SelMgr.floatTextMask})
    g_Vms.VmsFree(image);
  PlatGlobalFreePtr(&g_SelMgr.nodes);
}

// Drawing is by inversion: a second call with nothing changed takes the outline off again. Code
// that changes a shape on screen must therefore call this before the change, while the old shape
// is still in the record.
void SelXorDraw(CanvData* canvas, int draw) {
  if (!draw || !canvas) return;
  SelLayerXor(canvas);
  const int tool = Tool();
  // The polygon of the paint tools lives in a record of its own, apart from the selection, and
  // shows only while one of those tools is current.
  if (tool == CMD_TOOL_PAINT_POLYGON || tool == CMD_TOOL_PAINT_POLYGON_OUTLINE) SelPolyXor(canvas, kSelPaintPoly);
  // A wire or polygon on its way shows on its canvas, also across a repaint.
  if (SelWireDrawing(canvas)) SelWireDraw(canvas);
  const int kind = canvas->selShapes[kSelWorking].kind;
  // A polygon still being built may not have its kind in the record yet, hence the second
  // condition. Both share one call, because drawing the same outline twice would erase it.
  if (kind == kSelKindPolygon || SelPolyBuilding(canvas, kSelWorking)) SelPolyXor(canvas, kSelWorking);
  switch (kind) {
    case kSelKindRect: SelBoxXor(canvas); break;
    case kSelKindLine: SelLineXor(canvas); break;
    case kSelKindEllipse:
    case kSelKindGradEllipse: SelCircleXor(canvas); break;
    case kSelKindWand: SelWandXor(canvas); break;
    case kSelKindPolyline:
    case kSelKindSpline: SelPlineXor(canvas, kind); break;
    case kSelKindWire:
    case kSelKindBezier:
    case kSelKindFreeBezier: SelBezieXor(canvas); break;
    default: break;
  }
}

void SelHover(CanvData* canvas) {
  char name[256] = "";
  switch (Tool()) {
    case CMD_TOOL_RECT:
    case CMD_TOOL_TRIM: SelBoxHover(canvas, name); break;
    case CMD_TOOL_LINE: SelLineHover(canvas, name); break;
    case CMD_TOOL_ELLIPSE:
    case CMD_TOOL_GRAD_ELLIPSE: SelCircleHover(canvas, name); break;
    case CMD_TOOL_POLYGON: SelPolyHover(canvas, name, kSelWorking); break;
    case CMD_TOOL_PAINT_POLYGON:
    case CMD_TOOL_PAINT_POLYGON_OUTLINE: SelPolyHover(canvas, name, kSelPaintPoly); break;
    case CMD_TOOL_POLYLINE: SelPlineHover(canvas, name, kSelKindPolyline); break;
    case CMD_TOOL_SPLINE: SelPlineHover(canvas, name, kSelKindSpline); break;
    case CMD_TOOL_WIRE:
      // A wire on its way gets the hover first; if it does not take it, the working shape is
      // tested as a bezier path, the way its outline is drawn too.
      if (!SelWireHover(canvas)) SelBezieHover(canvas, name);
      break;
    case CMD_TOOL_BEZIER:
    case CMD_TOOL_FREE_BEZIER: SelBezieHover(canvas, name); break;
    case CMD_EDIT_PASTE:
    case CMD_EDIT_PASTE_FILE:
    case CMD_TOOL_PASTE_IMAGE: PasteHover(canvas, name); break;
    default: break;
  }
  AppState& app = g_AppState;
  const PaintHost* host = PaintHostGet();
  if (app.toolCursorName[0]) {
    // Still the same cursor, so nothing is set again on each mouse move.
    if (std::strcmp(name, app.toolCursorName) == 0) return;
    // Another cursor or none: the one the tool cursor replaced comes back.
    host->showCursor(0);
    // The replaced cursor comes back before another is set, so that the next setCursor returns
    // that one and not the last hover cursor. Going from "move" to "posmove" thus still saves the
    // tool's own cursor.
    host->restoreCursor(app.savedCursor);
    app.savedCursor = nullptr;
    app.toolCursorName[0] = 0;
  }
  if (!name[0]) return;
  // Each cursor set here is matched by one showCursor(1), and each restore above by one
  // showCursor(0); keep them in pairs.
  app.savedCursor = static_cast<HCURSOR>(host->setCursor(name));
  host->showCursor(1);
  std::snprintf(app.toolCursorName, sizeof(app.toolCursorName), "%s", name);
}

// Changes the shared pen, so it is called after the drag and closed by SelShapeBrushEnd right
// after the painting. The size is a diameter: 9 gives radii of 4.5. Radii and tip type are set
// before the tip is built.
void SelShapeBrushBegin() {
  PaintState& paint = g_AppState.paint;
  paint.pen.radiusX = paint.pen.radiusY = g_AppState.shapeSize * 0.5;
  paint.pen.TipType = g_AppState.shapeTip ? kTipSquare : kTipEllipse;
  PenTipBuild(0);
}

void SelShapeBrushEnd() { PenTipBuild(1); }

namespace {

// The shape-paint tools: each paints the dragged shape with the brush as one
// undo level, the selection's outline hidden meanwhile.
int32_t PaintShape(CanvData* canvas, int tool) {
  PaintState& paint = g_AppState.paint;
  // Hides the selection outline, and the same call at the end brings it back. This works because
  // the drags here run with commit 0 and leave the working shape alone, so both calls invert the
  // same lines.
  SelXorDraw(canvas, 1);
  int l = 0, t = 0, r = 0, b = 0;
  switch (tool) {
    case CMD_TOOL_PAINT_LINE: {
      PaintBegin(canvas, 0);
      // The undo level is saved before the first pixel is painted; each shape below keeps that
      // order, wherever its drag stands.
      UndoLevel(canvas);
      SelLineDown(canvas, 0, &l, &t, &r, &b);
      SelShapeBrushBegin();
      int first = 1;
      // Dabs are half the brush size apart, but at least one pixel: size 9 gives 4.5, size 1 gives
      // 1. The floor also keeps a size of 0 from giving a step of 0.
      const double spacing = std::max(1.0, g_AppState.shapeSize / 2.0);
      PaintLine(canvas, nullptr, l, t, r, b, 0, 0, nullptr, nullptr, nullptr, nullptr, 1, spacing, &first);
      SelShapeBrushEnd();
      PaintEnd(canvas);
      break;
    }
    case CMD_TOOL_PAINT_RECT:
      SelBoxDown(canvas, 0, &l, &t, &r, &b);
      PaintBegin(canvas, 0);
      UndoLevel(canvas);
      PaintFillRect(canvas, kFillGiven, l, t, r, b);
      PaintEnd(canvas);
      break;
    case CMD_TOOL_PAINT_ELLIPSE: {
      PaintBegin(canvas, 0);
      UndoLevel(canvas);
      SelCircleDown(canvas, 0, &l, &t, &r, &b, kSelKindEllipse);
      // The pattern mode is a setting of the user's brush, so it is put aside for this fill and
      // written back at once.
      const int32_t patternMode = paint.patternMode;
      paint.patternMode = 0;
      PaintEllipseFill(canvas, 1, l, t, r, b);
      paint.patternMode = patternMode;
      PaintEnd(canvas);
      break;
    }
    case CMD_TOOL_PAINT_RECT_OUTLINE:
      PaintBegin(canvas, 0);
      UndoLevel(canvas);
      SelBoxDown(canvas, 0, &l, &t, &r, &b);
      SelShapeBrushBegin();
      PaintRectOutline(canvas, 1, l, t, r, b);
      SelShapeBrushEnd();
      PaintEnd(canvas);
      break;
    case CMD_TOOL_PAINT_ELLIPSE_OUTLINE:
      UndoLevel(canvas);
      SelCircleDown(canvas, 0, &l, &t, &r, &b, kSelKindEllipse);
      SelShapeBrushBegin();
      PaintEllipseOutline(canvas, 1, l, t, r, b);
      SelShapeBrushEnd();
      break;
    default:
      break;
  }
  SelXorDraw(canvas, 1);
  return AfterShape(canvas);
}

}  // namespace

// Returns 1 when the current tool took the press and 0 when it is none of these tools, so the
// caller can tell the two apart.
int32_t SelMouseDown(CanvData* canvas) {
  g_AppState.paint.dabCounter = 0;
  const int tool = Tool();
  switch (tool) {
    case CMD_TOOL_RECT:
    case CMD_TOOL_TRIM:
      SelBoxDown(canvas, 1, nullptr, nullptr, nullptr, nullptr);
      return AfterShape(canvas);
    case CMD_TOOL_LINE:
      SelLineDown(canvas, 1, nullptr, nullptr, nullptr, nullptr);
      return AfterShape(canvas);
    case CMD_TOOL_ELLIPSE:
    case CMD_TOOL_GRAD_ELLIPSE:
      // The tool id is passed where a shape kind is expected, which relies on the two sharing
      // their numbers; the polyline and spline call below passes its tool the same way.
      SelCircleDown(canvas, 1, nullptr, nullptr, nullptr, nullptr, tool);
      return AfterShape(canvas);
    case CMD_TOOL_POLYGON:
      // A polygon may need more presses, so this press runs no after-shape step of its own.
      SelPolyDown(canvas, kSelWorking);
      return 1;
    case CMD_TOOL_WAND:
      SelWandDown(canvas);
      return AfterShape(canvas);
    case CMD_TOOL_POLYLINE:
    case CMD_TOOL_SPLINE:
      SelPlineDown(canvas, tool);
      return AfterShape(canvas);
    case CMD_TOOL_WIRE:
      // The after-shape step runs only when SelWireDown reports a nonzero result; the press counts
      // as handled either way.
      return SelWireDown(canvas) ? AfterShape(canvas) : 1;
    case CMD_TOOL_BEZIER:
      // The path is edited over several presses, so stroking or filling waits for a right click
      // that the path accepts.
      SelBezieDown(canvas);
      return 1;
    case CMD_TOOL_FREE_BEZIER:
      SelFreeBezieDown(canvas);
      return AfterShape(canvas);
    case CMD_TOOL_PAINT_POLYGON:
    case CMD_TOOL_PAINT_POLYGON_OUTLINE:
      SelPolyDown(canvas, kSelPaintPoly);
      return 1;
    case CMD_TOOL_PAINT_LINE:
    case CMD_TOOL_PAINT_RECT:
    case CMD_TOOL_PAINT_ELLIPSE:
    case CMD_TOOL_PAINT_RECT_OUTLINE:
    case CMD_TOOL_PAINT_ELLIPSE_OUTLINE:
      return PaintShape(canvas, tool);
    case CMD_TOOL_LAYER:
      return SelLayerDown(canvas);
    default:
      return 0;
  }
}

int32_t SelRClick(CanvData* canvas) {
  const int tool = Tool();
  switch (tool) {
    case CMD_TOOL_POLYGON: return SelPolyRClick(canvas, kSelKindPolygon, kSelWorking);
    case CMD_TOOL_POLYLINE:
    case CMD_TOOL_SPLINE: return SelPlineRClick(canvas, tool);
    case CMD_TOOL_WIRE:
      // A wire on its way gets the right click first, and only if it declines is the bezier path
      // asked. The click is reported as handled in every case, unlike with the bezier tools below,
      // which return 0 when the path declines.
      if (!SelWireRClick(canvas) && SelBezieRClick(canvas)) SelAfterShape(canvas);
      return 1;
    case CMD_TOOL_BEZIER:
    case CMD_TOOL_FREE_BEZIER:
      if (!SelBezieRClick(canvas)) return 0;
      SelAfterShape(canvas);
      return 1;
    case CMD_TOOL_LAYER: return SelLayerPopup(canvas);
    default: return 0;
  }
}

int32_t SelAreaReaches(CanvData* canvas) {
  const SelShape& s = canvas->selShapes[kSelWorking];
  if (s.kind == kSelKindNone) return 0;
  const SelPoint v = SelCursorView(canvas);
  // A line stores its ends in drawing order, so the sides are sorted before the reach is added. A
  // box shown at view columns 200 to 300 accepts a cursor from 101 to 399.
  const int l = CanvImageToViewX(canvas, std::min(s.left, s.right)), r = CanvImageToViewX(canvas, std::max(s.left, s.right));
  const int t = CanvImageToViewY(canvas, std::min(s.top, s.bottom)), b = CanvImageToViewY(canvas, std::max(s.top, s.bottom));
  return l - kAreaReach < v.x && v.x < r + kAreaReach && t - kAreaReach < v.y && v.y < b + kAreaReach ? 1 : 0;
}

int32_t SelAreaPopup(CanvData* canvas) {
  if (!SelAreaReaches(canvas)) return 0;
  const int command = SelPopup(kPopupAreaMenu, 0);
  // A menu closed without a choice returns 0, just as a cursor out of reach does.
  if (!command) return 0;
  SendFrameCommand(command);
  return 1;
}

void SelAfterShape(CanvData* canvas) {
  const int32_t style = g_EnvData.selDisplayStyle;
  // The display style is 0 while the command runs and is put back below, so a return added in
  // between would lose the user's setting.
  g_EnvData.selDisplayStyle = 0;
  if (g_SelAfterShape == 1) {
    // The command has to come before the deselecting, since it works on the selection that SelNone
    // removes.
    SendFrameCommand(CMD_IMAGE_STROKE);
    SelNone(canvas);
  } else if (g_SelAfterShape == 2) {
    const int kind = canvas->selShapes[kSelWorking].kind;
    // A polyline or spline is not filled, and it also stays selected, because the deselecting
    // stands inside this test.
    if (kind != kSelKindPolyline && kind != kSelKindSpline) {
      SendFrameCommand(CMD_IMAGE_FILL);
      SelNone(canvas);
    }
  }
  g_EnvData.selDisplayStyle = style;
  PaintHostGet()->repaint(canvas);
}

// The draft is found through the current tool, so this must be called before the tool id changes;
// afterwards it would look for the new tool's draft.
void SelCancelDraft(CanvData* canvas) {
  switch (Tool()) {
    case CMD_TOOL_POLYGON: SelPolyCancel(canvas, kSelWorking); break;
    case CMD_TOOL_PAINT_POLYGON:
    case CMD_TOOL_PAINT_POLYGON_OUTLINE: SelPolyCancel(canvas, kSelPaintPoly); break;
    case CMD_TOOL_WIRE: SelWireCancel(canvas); break;
    default: break;
  }
}

void SelHistInit() {
  char folder[kPlatMaxPath];
  // snprintf returns the length the whole path would need, so a path too long for the buffer is
  // skipped and no folder is made under a cut-off name. The two parts are joined without a
  // separator, so the program folder must end in one.
  if (std::snprintf(folder, sizeof(folder), "%s%s", g_AppState.programFolder, kHistFolder) < static_cast<int>(sizeof(folder)))
    PlatFolderCreate(folder);
}
