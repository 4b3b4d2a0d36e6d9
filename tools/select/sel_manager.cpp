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
#include "tools/select/sel_box.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_cursor.h"
#include "tools/select/sel_layer.h"
#include "tools/paste/paste.h"
#include "tools/stroke/paint_host.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/controls/frame_windows.h"
#endif

c_SelMgr g_SelMgr;
int32_t g_SelAfterShape = 0;

namespace {

constexpr int kAreaReach = 100;  // view pixels around the box that open the area menu
constexpr char kHistFolder[] = "selhist";

int Tool() { return g_AppState.paint.ToolId; }

// The after-shape action, then the canvas is marked modified.
int32_t AfterShape(CanvData* canvas) {
  SelAfterShape(canvas);
  CanvSetModified(canvas);
  return 1;
}

#ifdef _WIN32

void SendFrameCommand(int command) {
  if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
}
#else
void SendFrameCommand(int) {}
#endif

}  // namespace

void SelMgrInit() {
  SelMgrFree();
  std::memset(&g_SelMgr, 0, sizeof(g_SelMgr));
  g_SelMgr.nodes = static_cast<BezieNode*>(PlatGlobalAlloc(sizeof(BezieNode) * kBezieNodeRoom));
  g_SelMgr.selectedNode = -1;
}

void SelMgrFree() {
  for (c_Vms** image : {&g_SelMgr.floatImage, &g_SelMgr.floatAlpha, &g_SelMgr.floatSelMask, &g_SelMgr.floatTextMask})
    g_Vms.VmsFree(image);
  PlatGlobalFreePtr(&g_SelMgr.nodes);
}

void SelXorDraw(CanvData* canvas, int draw) {
  if (!draw || !canvas) return;
  SelLayerXor(canvas);
  switch (canvas->selShapes[kSelWorking].kind) {
    case kSelKindRect: SelBoxXor(canvas); break;
    default: break;  // the outlines of the other shapes come with their tools
  }
}

void SelHover(CanvData* canvas) {
  char name[256] = "";
  switch (Tool()) {
    case CMD_TOOL_RECT:
    case CMD_TOOL_TRIM: SelBoxHover(canvas, name); break;
    case CMD_EDIT_PASTE:
    case CMD_EDIT_PASTE_FILE:
    case CMD_TOOL_PASTE_IMAGE: PasteHover(canvas, name); break;
    default: break;
  }
  AppState& app = g_AppState;
  const PaintHost* host = PaintHostGet();
  if (app.toolCursorName[0]) {
    if (std::strcmp(name, app.toolCursorName) == 0) return;
    // Another cursor or none: the one the tool cursor replaced comes back.
    host->showCursor(0);
    host->restoreCursor(app.savedCursor);
    app.savedCursor = nullptr;
    app.toolCursorName[0] = 0;
  }
  if (!name[0]) return;
  app.savedCursor = static_cast<HCURSOR>(host->setCursor(name));
  host->showCursor(1);
  std::snprintf(app.toolCursorName, sizeof(app.toolCursorName), "%s", name);
}

int32_t SelMouseDown(CanvData* canvas) {
  g_AppState.paint.dabCounter = 0;
  switch (Tool()) {
    case CMD_TOOL_RECT:
    case CMD_TOOL_TRIM:
      SelBoxDown(canvas, 1, nullptr, nullptr, nullptr, nullptr);
      return AfterShape(canvas);
    case CMD_TOOL_LAYER:
      return SelLayerDown(canvas);
    default:
      return 0;  // the other area and shape tools are not there yet
  }
}

int32_t SelRClick(CanvData* canvas) {
  // The multi-click tools (polygon, polyline, wire, spline, bezier) take the
  // right button too once they are there.
  switch (Tool()) {
    case CMD_TOOL_LAYER: return SelLayerPopup(canvas);
    default: return 0;
  }
}

int32_t SelAreaReaches(CanvData* canvas) {
  const SelShape& s = canvas->selShapes[kSelWorking];
  if (s.kind == kSelKindNone) return 0;
  const SelPoint v = SelCursorView(canvas);
  const int l = CanvImageToViewX(canvas, std::min(s.left, s.right)), r = CanvImageToViewX(canvas, std::max(s.left, s.right));
  const int t = CanvImageToViewY(canvas, std::min(s.top, s.bottom)), b = CanvImageToViewY(canvas, std::max(s.top, s.bottom));
  return l - kAreaReach < v.x && v.x < r + kAreaReach && t - kAreaReach < v.y && v.y < b + kAreaReach ? 1 : 0;
}

int32_t SelAreaPopup(CanvData* canvas) {
  if (!SelAreaReaches(canvas)) return 0;
#ifdef _WIN32
  HMENU menu = g_AppState.popupMenus[kPopupAreaMenu][1];
  if (!menu || !g_hFrameWnd) return 0;
  POINT at;
  GetCursorPos(&at);
  const int command = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, 0, g_hFrameWnd, nullptr);
  if (!command) return 0;
  SendFrameCommand(command);
  return 1;
#else
  return 0;
#endif
}

void SelAfterShape(CanvData* canvas) {
  const int32_t style = g_EnvData.selDisplayStyle;
  g_EnvData.selDisplayStyle = 0;
  if (g_SelAfterShape == 1) {
    SendFrameCommand(CMD_IMAGE_STROKE);
    SelNone(canvas);
  } else if (g_SelAfterShape == 2) {
    const int kind = canvas->selShapes[kSelWorking].kind;
    if (kind != kSelKindPolyline && kind != kSelKindSpline) {
      SendFrameCommand(CMD_IMAGE_FILL);
      SelNone(canvas);
    }
  }
  g_EnvData.selDisplayStyle = style;
  PaintHostGet()->repaint(canvas);
}

void SelCancelDraft(CanvData*) {
  // No tool keeps a half-drawn polygon or wire yet.
}

void SelHistInit() {
  char folder[kPlatMaxPath];
  if (std::snprintf(folder, sizeof(folder), "%s%s", g_AppState.programFolder, kHistFolder) < static_cast<int>(sizeof(folder)))
    PlatFolderCreate(folder);
}
