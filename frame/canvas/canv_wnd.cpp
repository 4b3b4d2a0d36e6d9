#include "frame/canvas/canv_wnd.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/doc/new_canv_req.h"
#include "core/doc/view_text.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/status_msg.h"
#include "frame/bars/status_bar.h"
#include "frame/bars/tool_palette.h"
#include "frame/canvas/canv_command.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_test_log.h"
#include "frame/canvas/canv_view.h"
#include "frame/canvas/layer_resize_dlg.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "frame/settings/file_hist_menu.h"
#include "io/exif/exif.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tools/paste/paste.h"
#include "tools/select/select.h"
#include "tools/tone/tone.h"

namespace {

constexpr char kCameraNotice[] = "この画像はデジタルカメラ画像です。\r\n保存場所とファイル名を指定してください。";

enum { kScrollId = 9, kRulerHId = 19, kRulerVId = 20 };
constexpr int kMinTrackWidth = 256, kMinTrackHeight = 128;
constexpr UINT kExifReloadMsg = WM_USER + 18;

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

HWND MakeChild(HWND parent, const char* windowClass, DWORD style, int id) {
  return CreateWindowExA(0, windowClass, "", style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(parent), nullptr);
}

bool HoldsActivePaste(const CanvData* canvas) {
  return g_SelMgr.draftCanvas == canvas && g_SelMgr.floatPlaced > 0;
}

// Commits this canvas's floating paste as a new layer. False when the
// commit is refused (the user is told): the float stays placed on the
// canvas with the paste tool.
bool CommitPaste(CanvData* canvas) {
  if (!HoldsActivePaste(canvas)) return true;
  SelNone(canvas);
  if (!PasteEnd(canvas)) return false;
  CanvPressPaletteButton(CMD_TOOL_LAYER);
  return true;
}

// A layer snapshot taken from another layer than this canvas's current one.
bool SnapshotFromElsewhere(CanvData* canvas) {
  const PaintState& paint = g_AppState.paint;
  if (!paint.snapshotImage) return false;
  const int layer = canvas->curPlane / kPlanesPerLayer;
  return paint.snapshotColorPlane != canvas->planes[layer][0].image ||
         paint.snapshotAlphaPlane != canvas->planes[layer][1].image;
}

void SetFrameMenu(HMENU menu, HMENU windowMenu) {
  if (g_hMdiClient && menu)
    SendMessageA(g_hMdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(windowMenu));
}

// The menu bar and the bars that depend on it, redrawn when the shown menu
// changed since they were last drawn.
void RedrawMenuDependents() {
  static int drawn = -1;
  if (g_AppState.canvasMenuShown == drawn) return;
  if (g_hFrameWnd) DrawMenuBar(g_hFrameWnd);
  // The bars' buttons show whether a canvas is active, so they repaint too.
  for (HWND bar : {g_hToolBar, g_hToolPalette})
    if (bar) RefreshWindowAndChildren(bar);
  drawn = g_AppState.canvasMenuShown;
}

void OnActivated(HWND window, CanvData* canvas) {
  StatusSetZoom(window, canvas);
  CanvShowInfo(canvas);
  if (g_hBrushPanel) InvalidateRect(g_hBrushPanel, nullptr, TRUE);
  if (g_hExifPanel) PostMessageA(g_hExifPanel, kExifReloadMsg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(window));
  if (SnapshotFromElsewhere(canvas)) CanvPressPaletteButton(CMD_TOOL_LAYER);
  ToneMaskReset();
  if (g_hTrimPanel) CanvPressPaletteButton(CMD_TOOL_LAYER);
  DrfRead(canvas, 1);
}

void OnDeactivated(HWND window, CanvData* canvas) {
  PostMessageA(window, WM_NCACTIVATE, 0, 0);
  DrfWrite(canvas, 1);
  // A float that cannot be committed waits on this canvas for its return.
  CommitPaste(canvas);
  if (g_hTrimPanel) CanvPressPaletteButton(CMD_TOOL_LAYER);
}

void DeleteInitialContentFiles(const CanvData* canvas) {
  static const char* const kExtensions[] = {"tmp", "fn"};
  for (const char* ext : kExtensions) {
    char path[MAX_PATH];
    const int n = std::snprintf(path, sizeof(path), "%s~~initcanv%05d.%s", g_AppState.programFolder,
                                static_cast<int>(canvas->serial), ext);
    if (n > 0 && n < static_cast<int>(sizeof(path))) PlatFileDelete(path);
  }
}

// The key handling of a canvas with a record.
void OnKeyDown(HWND window, CanvData* canvas, WPARAM key) {
  switch (key) {
    case VK_ESCAPE:
      CanvOnCommand(window, CMD_SEL_NONE, 0, 0);
      break;
    case VK_SPACE:
      CanvPan(canvas, 0, 3);
      break;
    case VK_DELETE:
      if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_EDIT_CUT, 0);
      break;
    case 'Q':
    case VK_APPS: {
      // The right-click menu of the tool under the cursor, but only for a
      // window of this canvas: the cursor may stand over any other window.
      POINT at;
      if (!GetCursorPos(&at)) break;
      HWND under = WindowFromPoint(at);
      if (under && (under == window || IsChild(window, under))) SendMessageA(under, WM_RBUTTONDOWN, 0, 0);
      break;
    }
    case VK_ADD:
      SendMessageA(window, WM_COMMAND, CMD_VIEW_ZOOM_IN, 0);
      break;
    case VK_SUBTRACT:
      SendMessageA(window, WM_COMMAND, CMD_VIEW_ZOOM_OUT, 0);
      break;
    default:
      break;
  }
}

}  // namespace

void CanvPressPaletteButton(int tool) {
  if (HWND button = ToolBar2ButtonOf(tool)) SendMessageA(button, WM_LBUTTONDOWN, 0, 0);
}

HWND CanvFindPath(const char* path) {
  if (!g_hMdiClient || !path) return nullptr;
  for (HWND w = GetWindow(g_hMdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindow(w, GW_OWNER)) continue;
    const CanvData* canvas = CanvasOf(w);
    if (canvas && !canvas->closing && CanvHasPath(canvas, path)) return w;
  }
  return nullptr;
}

int CanvOnCreate(HWND window) {
  auto* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  if (!canvas) return 0;
  std::memset(canvas, 0, sizeof(CanvData));
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(canvas));
  CanvLayerGeom layers[kLayerMax];
  CanvDataInit(canvas, window, layers, NewCanvReqGeometry(g_NewCanvReq, layers));
  canvas->serial = g_CanvSerialCounter++;
  if (!CanvBuildLayers(canvas)) {
    // The window is not made. Whether the system still sends it WM_DESTROY
    // differs (Wine does not), so the record and what the building left go
    // here, unless the building closed the window and freed them already.
    if (CanvasOf(window) == canvas) CanvOnDestroy(window);
    return 0;
  }
  // The building may close the window (a scratch copy that stands for
  // another picture); the record is then gone and must not be touched.
  if (CanvasOf(window) != canvas || !IsWindow(window)) return 0;
  MakeChild(window, "CanvWndClass", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, kScrollId);
  canvas->hRulerH = MakeChild(window, "hGageClass", WS_CHILD | WS_VISIBLE, kRulerHId);
  canvas->hRulerV = MakeChild(window, "vGageClass", WS_CHILD | WS_VISIBLE, kRulerVId);
  PostMessageA(window, WM_COMMAND, CMD_WINDOW_FIT, 0);
  CanvSetTitle(canvas);
  return 1;
}

void CanvOnActivate(HWND window, HWND deactivated, HWND activated) {
  if (activated == window) {
    SetFrameMenu(g_AppState.menuChild, g_AppState.menuChildWindow);
    g_AppState.canvasMenuShown = 1;
  } else if (deactivated == window) {
    SetFrameMenu(g_AppState.menuInit, g_AppState.menuInitFile);
    g_AppState.canvasMenuShown = 0;
    if (g_hStatusBar) SendMessageA(g_hStatusBar, kStatusResetMsg, 0, 0);
  }
  RedrawMenuDependents();
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return;
  if (activated == window) OnActivated(window, canvas);
  else if (deactivated == window) OnDeactivated(window, canvas);
}

int CanvOnClose(HWND window) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return 1;
  // A float that cannot be committed keeps its canvas open.
  if (!CommitPaste(canvas)) return 0;
  if (!canvas->modified) return 1;
  switch (ShowMsgBox(g_hFrameWnd, LoadStr(IDS_ASK_SAVE), kAppTitle, kMsgYesNoCancel)) {
    case IDYES:
      return CanvSave(window, 0);
    case IDNO:
      canvas->modified = 0;
      return 1;
    default:
      return 0;
  }
}

int CanvSave(HWND window, int saveAs) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return 1;
  if (!saveAs && (GetAsyncKeyState(VK_SHIFT) & 0x8000)) saveAs = 1;
  // The file would not hold the float the user sees: no save.
  if (!CommitPaste(canvas)) return 0;
  char path[kCanvPathMax];
  DbcsCopy(path, sizeof(path), canvas->path);
  if (IsCameraCardPath(path)) {
    ShowMsgBox(g_hFrameWnd, kCameraNotice, kAppTitle, kMsgOk);
    saveAs = 1;
  }
  int saved = 0;
  if (CompareNoCase(path, LoadStr(IDS_UNTITLED)) != 0 && saveAs != 1) {
    CanvLogSaving(canvas, path);
    if (!PlugSaveFile(canvas, -1, -1, -1, -1, path, 0, &saved)) return 0;
  } else {
    char title[MAX_PATH] = "";
    if (!FileDlgSave(window, path, title)) return 0;
    CanvLogSaving(canvas, path);
    if (!PlugSaveFile(canvas, -1, -1, -1, -1, path, 0, &saved)) return 0;
    DbcsCopy(canvas->path, sizeof(canvas->path), path);
    CanvSetTitle(canvas);
    CanvShowInfo(canvas);
    FileHistAdd(path);
  }
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  canvas->modified = 0;
  return 1;
}

void CanvOnDestroy(HWND window) {
  CanvData* canvas = CanvasOf(window);
  if (!canvas) return;
  CanvForgetBrushOutline(canvas);
  SelCancelDraft(canvas);
  LayResizeCanvasGone(canvas);
  DeleteInitialContentFiles(canvas);
  canvas->closing = 1;
  if (g_hExifPanel) SendMessageA(g_hExifPanel, kExifReloadMsg, 0, 0);
  g_CanvUndo.CanvUndoReset(canvas);
  CanvFreeLayers(canvas);
  DrfDelete(canvas);
  if (canvas->exifSize > 0) {
    ExifBlobFree(canvas->exifBlock);
    canvas->exifBlock = nullptr;
    canvas->exifSize = 0;
  }
  ExifBlobFree(canvas->profileBlock);
  ExifBlobFree(canvas->xmpBlock);
  canvas->profileBlock = canvas->xmpBlock = nullptr;
  canvas->profileSize = canvas->xmpSize = 0;
  ExifBlobFree(canvas->pngChunks);
  canvas->pngChunks = nullptr;
  canvas->pngChunksSize = 0;
  ExifBlobFree(canvas->resourceBlock);
  canvas->resourceBlock = nullptr;
  canvas->resourceSize = 0;
  if (g_SelMgr.draftCanvas == canvas) g_SelMgr.draftCanvas = nullptr;
  // Nothing that ran while the planes were freed may have left the outline
  // on this record.
  CanvForgetBrushOutline(canvas);
  SetWindowLongPtrA(window, 0, 0);
  PlatGlobalFree(canvas);
}

void CanvOnSize(HWND window, int type, int width, int height) {
  if (CanvData* canvas = CanvasOf(window)) {
    if (canvas->hScroll)
      MoveWindow(canvas->hScroll, canvas->marginLeft, canvas->marginTop, width - 2 * canvas->marginLeft,
                 height - 2 * canvas->marginTop, TRUE);
  }
  DefMDIChildProcA(window, WM_SIZE, static_cast<WPARAM>(type), MAKELPARAM(width, height));
}

void CanvOnPaint(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
}

LRESULT CALLBACK CanvClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (!CanvOnCreate(window)) return -1;
      break;
    case WM_DESTROY:
      CanvOnDestroy(window);
      break;
    case WM_SIZE:
      CanvOnSize(window, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)),
                 static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_PAINT:
      CanvOnPaint(window);
      return 0;
    case WM_CLOSE:
      // A close that arrives inside a loop (another canvas's save prompt, a
      // dialog working on this canvas) waits for its end, never runs under
      // the loop; asked again meanwhile, it is the same close.
      if (CommandGateInLoop()) {
        CommandGateHold(window, message, wParam, lParam, kGateKeepOnce);
        TestHookLog("canvas close waits");
        return 0;
      }
      if (!CanvOnClose(window)) return 0;
      break;
    case WM_QUERYENDSESSION:
      if (!CanvOnClose(window)) return 0;
      break;
    case WM_CHILDACTIVATE:
      CanvOnActivate(window, nullptr, nullptr);
      break;
    case WM_MDIACTIVATE:
      CanvOnActivate(window, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = kMinTrackWidth;
      info->ptMinTrackSize.y = kMinTrackHeight;
      break;
    }
    case WM_NCACTIVATE:
      if (!g_AppState.appActive) wParam = 0;
      break;
    case WM_KEYDOWN: {
      CanvData* canvas = CanvasOf(window);
      if (!canvas) return 0;
      OnKeyDown(window, canvas, wParam);
      break;
    }
    case WM_COMMAND:
      CanvOnCommand(window, LOWORD(wParam), lParam, HIWORD(wParam));
      return 0;
    case WM_SYSCOMMAND:
      if (wParam == SC_CLOSE) {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}
