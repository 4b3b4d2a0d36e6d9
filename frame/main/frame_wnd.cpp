/*
 * Runs the main frame's window: FrameWndProc receives its messages, has the child windows made at
 * WM_CREATE and laid out at WM_SIZE, and winds the program down at WM_DESTROY. A command goes from
 * OnCommand through the command gate to FrameOnCommand and, unless that finishes it, on to the
 * active canvas and DefFrameProcA. A half-second timer does the periodic work, such as the low
 * disk warning and the release of messages that the gate holds. Window handles and settings are
 * shared through globals.
 */
#include "frame/main/frame_wnd.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/doc/layers.h"
#include "core/doc/new_canv_req.h"
#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/port/status_msg.h"
#include "core/dib/dib.h"
#include "core/vms/vms.h"
#include "frame/bars/options_bar.h"
#include "frame/bars/status_bar.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/own_send.h"
#include "frame/controls/strings.h"
#include "frame/controls/heap_census.h"
#include "frame/controls/test_hook.h"
#include "frame/dialogs/splash.h"
#include "frame/main/app_engine.h"
#include "frame/main/frame_command.h"
#include "frame/main/frame_drop.h"
#include "frame/main/frame_place.h"
#include "frame/main/owned_above.h"
#include "frame/main/settings_save.h"
#include "frame/panels/brush_panel.h"
#include "frame/settings/file_hist_menu.h"
#include "io/icm/icm.h"
#include "io/scan/scan.h"
#include "res/ids.h"
#include "tools/stroke/paint_rand.h"
#include "tools/tablet/tablet.h"

namespace {

// The test hook's picture of the active canvas: its current layer's colour
// or alpha plane, or its selection mask; or the line on its layers.
void TestHookDump(WPARAM what) {
  // Values 0 to 2 pick a picture to save, 3 logs the layer line, 4 the heap census and 5 the
  // window list. A 3 without a valid current plane ends as "dump 3 none".
  CanvData* canvas = CanvGetActive();
  c_Vms* image = nullptr;
  if (canvas && PlaneIndexValid(canvas->curPlane)) {
    const int layer = PlaneLayerOf(canvas->curPlane);
    if (what == 0) image = canvas->planes[layer][kPlaneColor].image;
    if (what == 1) image = canvas->planes[layer][kPlaneAlpha].image;
    if (what == 2) image = canvas->selMask;
  }
  const int n = static_cast<int>(what);
  if (what == 4) {
    HeapCensusLog();
    return;
  }
  if (what == 5) {
    // The canvases' entries of the menu bar's window list, as it shows them.
    HMENU bar = GetMenu(g_hFrameWnd);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
      HMENU sub = GetSubMenu(bar, i);
      for (int k = 0; sub && k < GetMenuItemCount(sub); ++k) {
        const UINT id = GetMenuItemID(sub, k);
        // Ten ids count as canvas entries. A nested submenu has no id and gives -1, which as a
        // UINT lies above the range and is passed over.
        if (id < CMD_WINDOW_CANVAS_FIRST || id >= CMD_WINDOW_CANVAS_FIRST + 10) continue;
        char text[512] = "";
        GetMenuStringA(sub, static_cast<UINT>(k), text, sizeof(text), MF_BYPOSITION);
        TestHookLog("window list %s", text);
      }
    }
    TestHookLog("window list end");
    return;
  }
  if (what == 3 && canvas && PlaneIndexValid(canvas->curPlane)) {
    // The layers instead of a picture: their count and where the current
    // one lies.
    const int layer = PlaneLayerOf(canvas->curPlane);
    const PlaneData& p = canvas->planes[layer][kPlaneColor];
    TestHookLog("layer %d of %d at %d,%d size %d,%d", layer, CanvLayerCount(canvas), p.x, p.y, p.width, p.height);
    return;
  }
  if (!image) {
    TestHookLog("dump %d none", n);
    return;
  }
  char path[MAX_PATH];
  // The folder and the file name are joined without a separator, so programFolder has to end with
  // one.
  std::snprintf(path, sizeof(path), "%stesthook%d.bmp", g_AppState.programFolder, n);
  TestHookLog("dump %d %s", n, g_Dib.SaveBmp(image, path) ? "written" : "failed");
}

constexpr UINT kTimerMs = 500;
constexpr DWORD kSplashMs = 4000;

// -1 stands for no timer, because 0 is the first id that FrameSetTimer tries.
UINT_PTR g_timerId = static_cast<UINT_PTR>(-1);
int g_tick = 0;
// The screen's depth at start, with 15 stored as 16 so that it compares with what ScreenDepth
// returns.
int g_startDepth = 0;
bool g_testScreenChanged = false;  // the test hook's display change
bool g_testLowDisk = false;        // the test hook's short swap drive
// The test hook's settle request: its timer lies beyond the ids that the
// frame's own timer takes (FrameSetTimer).
constexpr UINT_PTR kSettleTimerId = 30001;
unsigned g_settleNumber = 0;

// The child starts with no size; FrameLayout gives it its place. For a child window the menu
// argument of CreateWindowExA carries the id.
HWND MakeChild(HWND frame, const char* className, int id, DWORD extraStyle) {
  return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | extraStyle, 0, 0, 0, 0, frame,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), nullptr);
}

HWND ActiveChild() {
  return g_hMdiClient ? reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

HWND CompanionWindow() { return FindWindowA("kel_exp_class_name", nullptr); }

int ScreenDepth() {
  HDC dc = GetDC(nullptr);
  // Planes times bits per pixel, so 1 plane of 32 bits gives 32. A depth of 15 counts as 16, so a
  // switch between those two is no change.
  int depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return depth == 15 ? 16 : depth;
}

void OnTimer(HWND frame) {
  // The count runs 1, 2, 3, 0, so the disk is looked at on every fourth tick, about every two
  // seconds.
  if (++g_tick > 3) g_tick = 0;
  if (g_tick == 0 && (g_testLowDisk || g_Vms.VmsGetDiskStatus() > 0) && !g_AppState.lowDiskWarned) {
    // Marked as warned before the box opens, and the timer is stopped until it closes, so that no
    // tick of the frame's timer comes in behind the open box and the warning is not repeated.
    g_AppState.lowDiskWarned = 1;
    g_testLowDisk = false;
    FrameSetTimer(frame, 0);
    char drive[16] = "";
    g_Vms.VmsGetSwapDrive(drive);
    char text[512];
    std::snprintf(text, sizeof(text),
                  "仮想メモリーのためのハードディスクドライブの空き容量が少なくな\r\nっています。\r\n"
                  "一度、編集中のファイルを保存し、プログラムを終了させてください。\r\n"
                  "仮想メモリーのためのドライブは%sです。",
                  drive);
    ShowMsgBox(frame, text, kAppTitle, kMsgOk);
    g_Vms.VmsDiskStatusShown();
    FrameSetTimer(frame, 1);
  }
  // Each tick gives the messages held by the gate a chance to be posted again.
  CommandGateRelease();
  // Wine may lay the frame over its panels a moment after a dialog has
  // gone, telling no window of it.
  if (!CommandGateBusy()) FrameOwnedAbove(frame);
  ToolBar3SyncFeather();
  PenSizePageSync();
  CanvTrackBrushOutline();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000F00
  // it is 4096, which closes the splash.
  if (g_hSplash && GetTickCount() - static_cast<DWORD>(g_AppState.splashStart) > kSplashMs) {
    SplashClose();
    TestHookLog("splash closed");
  }
}

// WM_CLOSE and WM_QUERYENDSESSION: 0 when a canvas refused to close.
bool OnExit(HWND frame) {
  // Stored apart from the rectangle, which FrameSaveSettings leaves alone for a maximized frame,
  // and set first so that the save includes it.
  g_EnvData.frameMaximized = IsZoomed(frame) ? 1 : 0;
  FrameSaveSettings(frame);
  // Sent, not posted, so that the canvases have answered before the client is searched for one
  // that is left. If the command itself is held or refused, the open canvases remain and the exit
  // is called off too.
  SendMessageA(frame, WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  return !(g_hMdiClient && GetWindow(g_hMdiClient, GW_CHILD));
}

void OnDestroy(HWND frame) {
  // Stopped first, so that no further tick is set off while the things OnTimer uses are taken
  // down.
  FrameSetTimer(frame, 0);
  // The companion is asked to close; it ends in its own time.
  if (HWND companion = CompanionWindow()) PostMessageA(companion, WM_CLOSE, 0, 0);
  // The list holds the addresses of the globals, so that each handle is cleared together with its
  // window and no later test finds a dead one.
  for (HWND* panel : {&g_hBrushPanel, &g_hColorPanel, &g_hExifPanel}) {
    if (*panel) DestroyWindow(*panel);
    *panel = nullptr;
  }
  // A cursor still kept is put back here as WM_MOUSEMOVE would do it. Clearing the field keeps
  // ShowCursor from lowering the display count twice for one saved cursor.
  if (g_AppState.savedCursor) {
    ShowCursor(FALSE);
    SetCursor(g_AppState.savedCursor);
    g_AppState.savedCursor = nullptr;
    g_AppState.toolCursorName[0] = 0;
  }
  FrameDropTargetRevoke(frame);
  TabletClose();
  ScrRowExit();
  AppExitCleanup();
  // TWAIN is wound down from the inside out: the session, then the source, and the manager last,
  // since a source must be closed before its manager.
  TwainEndSession(0);
  TwainCloseSource();
  TwainCloseManager(0);
  PaintState& paint = g_AppState.paint;
  for (c_Vms** image : {&paint.patternImage, &paint.patternAlpha, &paint.snapshotImage, &paint.snapshotAlpha})
    g_Vms.VmsFree(image);
  // From here on FrameRelayout does nothing.
  g_hFrameWnd = nullptr;
  CommandGateRemove();
  PostQuitMessage(0);
}

// The scanner's image that the frame is handing to its own command.
thread_local OwnSlot g_scannerImageSlot;

// The commands whose lParam is a pointer or a handle are taken only from
// the program's own code (frame/controls/own_send.h).
bool RefusedFromOutside(int id, LPARAM lParam) {
  // The test itself takes the path, so it may be made only once for each command: a second call
  // would refuse the same path.
  if (id == CMD_FILE_OPEN_PATH) return !FrameTakeOpenPath(lParam);
  if (id == CMD_SCANNER_IMAGE) return !OwnTake(&g_scannerImageSlot, lParam);
  return false;
}

// The scanner's image hand-over: WM_USER+10 from the scanner input, passed
// on as the scanner-image command.
void OnScannerImage(HWND frame, WPARAM wParam) {
  // A handle that the scanner input does not acknowledge goes no further.
  if (!TwainTakeImage(wParam)) {
    TestHookLog("scanner image refused");
    return;
  }
  const LPARAM image = static_cast<LPARAM>(wParam);
  // The slot holds the image while the command is sent, and RefusedFromOutside takes it from there
  // when OnCommand receives it.
  OwnSend(&g_scannerImageSlot, frame, WM_COMMAND, CMD_SCANNER_IMAGE, image, image);
}

LRESULT OnCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  // The high word may carry a control's notification code; it plays no part here but is passed on
  // with the whole wParam.
  int id = LOWORD(wParam);
  // Tested before the gate, so that a refused pointer is not kept waiting either.
  if (RefusedFromOutside(id, lParam)) {
    TestHookLog("command %d refused", id);
    return 0;
  }
  // One command at a time: one that arrives while another runs its dialog
  // or waits for its worker is refused, unless the running one sends it.
  // The scanner's image comes only from the scanner input's own hand-over,
  // which keeps no copy of it.
  const CommandGateRun run(id == CMD_SCANNER_IMAGE);
  if (!run.Runs()) {
    // One that came inside another's loop (or any modal loop) runs once
    // the loops have ended; one whose lParam points into its sender cannot
    // wait for that.
    if (run.Waits() && id != CMD_FILE_OPEN_PATH) {
      CommandGateHold(frame, WM_COMMAND, wParam, lParam);
      TestHookLog("command %d waits", id);
      return 0;
    }
    TestHookLog("command %d refused: another runs", id);
    return 0;
  }
  // The gate's run object lives until the function returns, so the canvas's share of the command
  // and the default procedure still fall within it.
  int result = FrameOnCommand(frame, wParam, lParam);
  TestHookLog("command %d frame %d", id, result);
  if (result == 0) return 0;
  // Asked for only now, because the frame's part of the command may have changed which canvas is
  // active.
  if (HWND active = ActiveChild()) {
    TestHookLog("command %d canvas", id);
    SendMessageA(active, WM_COMMAND, wParam, lParam);
  }
  // The default procedure serves the window list: an id from CMD_WINDOW_CANVAS_FIRST on activates
  // the canvas it belongs to.
  return DefFrameProcA(frame, g_hMdiClient, WM_COMMAND, wParam, lParam);
}

// Every file of the command line, by its full path: the recent files and
// the saves must not depend on the folder the program was started from.
void OpenStartFiles(HWND frame) {
  // Starts at 1, since argument 0 is the program itself.
  for (int i = 1; i < __argc; ++i) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(__argv[i], sizeof(full), full, nullptr);
    // The result is 0 on failure and the needed size when the buffer is too small: a path of 300
    // characters gives 301, not below 260, and is skipped.
    if (n > 0 && n < sizeof(full)) FrameSendOpenPath(frame, full);
  }
}

}  // namespace

// Returning 0 makes WM_CREATE answer -1, and the system then destroys the window and creation
// fails. The one case tested here is a screen of 8 bits or fewer, found before any of the bars is
// made.
int FrameOnCreate(HWND window, const CREATESTRUCTA*) {
  g_hFrameWnd = window;
  CommandGateInstall();
  TabletCurveBuild();
  IcmLoadSettings(window, g_AppState.programFolder);
  ScrRowInit(window);
  if (SplashShow(window)) TestHookLog("splash shown");
  AppInitEngine(window);
  g_startDepth = g_AppState.screenBits == 15 ? 16 : g_AppState.screenBits;
  if (g_AppState.screenBits <= 8) {
    ShowMsgBox(window, LoadStr(IDS_SCREEN_DEPTH), kAppTitle, kMsgOk);
    return 0;
  }
  // The system adds the canvases to this menu and numbers them upwards from the given id, which is
  // the range that the window list dump looks for.
  CLIENTCREATESTRUCT client = {g_AppState.menuInitFile, CMD_WINDOW_CANVAS_FIRST};
  g_hMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMdiClientId)),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), &client);
  // The bars clip their buttons and fields, so that erasing a bar's
  // background never paints over them.
  MakeChild(window, StatusBarClass, kStatusBarId, WS_CLIPCHILDREN);
  g_hToolBar = MakeChild(window, "ToolBarClass", kToolBarId, WS_CLIPCHILDREN);
  g_hToolPalette = MakeChild(window, "ToolBarClass2", kPaletteId, WS_CLIPCHILDREN);
  g_hOptionsBar = MakeChild(window, "ToolBarClass3", kOptionsBarId, WS_CLIPCHILDREN | 0x80);
  FrameDropTargetRegister(window);
  TwainInit(window);
  TabletInit();
  IcmSaveSettings(g_AppState.programFolder);
  FileHistMenuAdd(g_AppState.menuInit);
  FileHistMenuAdd(g_AppState.menuChild);
  // Posted, so that the files and the panels open from the message loop, once the frame has been
  // created. The files are posted ahead of the panels.
  if (__argc > 1) PostMessageA(window, kFrameOpenArgsMsg, 0, 0);
  if (g_EnvData.colorPanelOpen) PostMessageA(window, WM_COMMAND, CMD_VIEW_COLOR_PANEL, 0);
  if (g_EnvData.brushPanelOpen) PostMessageA(window, WM_COMMAND, CMD_VIEW_BRUSH_PANEL, 0);
  if (g_EnvData.exifPanelOpen) PostMessageA(window, WM_COMMAND, CMD_VIEW_EXIF_PANEL, 0);
  // Stamped at the end of the start-up, so the splash's four seconds do not include the time spent
  // above.
  g_AppState.splashStart = static_cast<int32_t>(GetTickCount());
  FrameSetTimer(window, 1);
  return 1;
}

// Any running timer is ended first, so calling this twice with on set leaves one timer, not two.
void FrameSetTimer(HWND window, int on) {
  if (g_timerId != static_cast<UINT_PTR>(-1)) KillTimer(window, g_timerId);
  g_timerId = static_cast<UINT_PTR>(-1);
  if (!on) return;
  // The first id that the system accepts is kept. If none is, g_timerId stays -1 and the frame
  // runs without its tick.
  for (UINT_PTR id = 0; id < 30000; ++id) {
    if (SetTimer(window, id, kTimerMs, nullptr)) {
      g_timerId = id;
      return;
    }
  }
}

// Each bar takes its strip off top, width or height before the next is placed, so the order of the
// steps matters; the MDI client gets what is left. A bar that is switched off is shrunk to nothing
// rather than hidden.
void FrameLayout(HWND, int, int width, int height) {
  int top = 0;
  if (g_EnvData.toolBarShown) {
    MoveWindow(g_hToolBar, 0, 0, width, kToolBarHeight, TRUE);
    top = kToolBarHeight;
    height -= kToolBarHeight;
  } else {
    MoveWindow(g_hToolBar, 0, 0, 0, 0, TRUE);
  }
  MoveWindow(g_hOptionsBar, 0, top, width, kOptionsBarHeight, TRUE);
  top += kOptionsBarHeight;
  height -= kOptionsBarHeight;
  MoveWindow(g_hToolPalette, 0, top, kPaletteWidth, height, TRUE);
  width -= kPaletteWidth;
  if (g_EnvData.statusBarShown) {
    // At this point top plus height is still the client area's bottom edge, so the bar has to be
    // placed before height is reduced.
    MoveWindow(g_hStatusBar, kPaletteWidth, top + height - kStatusBarHeight, width, kStatusBarHeight, TRUE);
    height -= kStatusBarHeight;
  } else {
    MoveWindow(g_hStatusBar, 0, 0, 0, 0, TRUE);
  }
  MoveWindow(g_hMdiClient, kPaletteWidth, top, width, height, TRUE);
}

void FrameRelayout() {
  HWND frame = g_hFrameWnd;
  if (!frame) return;
  RECT r;
  // Read before the frame is shrunk, since the second SetWindowPos restores the size from it.
  GetWindowRect(frame, &r);
  SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  GetClientRect(frame, &client);
  // Sent by hand so that FrameLayout runs with the present client size, whatever the two size
  // changes have set off.
  SendMessageA(frame, WM_SIZE, IsZoomed(frame) ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELPARAM(client.right, client.bottom));
  RefreshWindow(frame);
}

void FrameOnActivateApp(HWND window, int active, DWORD) {
  g_AppState.appActive = active;
  // The system's own WM_NCACTIVATE comes before appActive is cleared, and FrameWndProc turns it
  // into an active one. This later one passes unchanged and draws the caption inactive.
  if (!active) PostMessageA(window, WM_NCACTIVATE, 0, 0);
}

void FrameOnWheel(HWND, WPARAM wParam, LPARAM) {
  HWND active = ActiveChild();
  if (!active || !GetWindowLongPtrA(active, 0)) return;
  CanvData* canvas = reinterpret_cast<CanvData*>(GetWindowLongPtrA(active, 0));
  // Only the sign is used. WM_MOUSEWHEEL has the distance in the high word, so -120 with Ctrl
  // gives 0xFF880008, negative as 32 bits, while 120 gives 0x00780000; the key flags in the low
  // word do not disturb it.
  int32_t distance = static_cast<int32_t>(wParam);
  // A negative result means that the key is down. One message makes one zoom step or one page,
  // however far the wheel turned.
  if (GetAsyncKeyState(VK_CONTROL) < 0)
    SendMessageA(active, WM_COMMAND, distance > 0 ? CMD_VIEW_ZOOM_IN : CMD_VIEW_ZOOM_OUT, 0);
  else if (canvas->hScroll)
    SendMessageA(canvas->hScroll, WM_VSCROLL, distance > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
}

void FrameSaveSettings(HWND window) {
  RECT r;
  // A maximized or minimized frame keeps the rectangle saved before, so that the next start does
  // not take over the size of that state.
  if (!IsZoomed(window) && !IsIconic(window) && GetWindowRect(window, &r)) {
    g_EnvData.framePos = FramePack(r.left, r.top);
    g_EnvData.frameSize = FramePack(r.right - r.left, r.bottom - r.top);
  }
  SettingsSaveAll(window);
}

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This number is known only at run time and cannot be a case label; 0 means that there is no
  // such message.
  if ((g_AppState.wheelMessage && message == static_cast<UINT>(g_AppState.wheelMessage)) ||
      message == WM_MOUSEWHEEL) {
    FrameOnWheel(window, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_CREATE:
      return FrameOnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    case WM_SIZE:
      // The words are read as signed 16-bit values. The message ends here because DefFrameProcA
      // would stretch the MDI client over the whole client area, bars included.
      FrameLayout(window, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)),
                  static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_CLOSE:
      // Asked inside a loop (a dialog's, a menu's), the exit waits for its
      // end; asked again meanwhile, it is the same exit.
      if (CommandGateInLoop()) {
        CommandGateHold(window, message, wParam, lParam, kGateKeepOnce);
        TestHookLog("exit waits");
        return 0;
      }
      // Returning 0 keeps the frame open; otherwise DefFrameProcA destroys it, which leads to
      // OnDestroy.
      if (!OnExit(window)) return 0;
      break;
    case WM_QUERYENDSESSION:
      // Here 0 tells the system that the session may not end; the default answer agrees to it.
      if (!OnExit(window)) return 0;
      break;
    case WM_ACTIVATEAPP:
      FrameOnActivateApp(window, static_cast<int>(wParam), static_cast<DWORD>(lParam));
      return 0;
    case WM_DISPLAYCHANGE:
      // The message can also come without a real change, so size and depth are compared with those
      // of the start.
      if (g_testScreenChanged || GetSystemMetrics(SM_CXSCREEN) != g_AppState.screenWidth ||
          GetSystemMetrics(SM_CYSCREEN) != g_AppState.screenHeight || ScreenDepth() != g_startDepth)
        ModalDialogBox(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), IDD_SCREEN_CHANGE,
                       window, ScreenChangeProc, 0);
      return 0;
    case WM_NCACTIVATE:
      // Keeps the caption drawn as active while another window of the program, such as a panel,
      // has the activation.
      if (g_AppState.appActive) wParam = 1;
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) FrameOwnedAboveSoon(window);
      break;
    case WM_WINDOWPOSCHANGED:
      // Only a change of the stacking order matters here. The message must still reach the default
      // procedure, which sends WM_SIZE from it; without that the bars would not follow the frame.
      if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) FrameOwnedAboveSoon(window);
      break;
    case kFrameOwnedAboveMsg:
      FrameOwnedAbove(window);
      return 0;
    case WM_KEYDOWN:
      return 0;
    case WM_COMMAND:
      return OnCommand(window, wParam, lParam);
    case WM_TIMER:
      if (wParam == kSettleTimerId) {
        // Ended at its first firing, since a timer would otherwise repeat.
        KillTimer(window, kSettleTimerId);
        TestHookLog("settled %u", g_settleNumber);
        return 0;
      }
      OnTimer(window);
      break;
    case WM_INITMENU:
      FrameOnInitMenu(window, reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      if (g_AppState.savedCursor) {
        ShowCursor(FALSE);
        SetCursor(g_AppState.savedCursor);
        g_AppState.savedCursor = nullptr;
      }
      break;
    case WM_DROPFILES:
      FrameOnDropFiles(reinterpret_cast<HDROP>(wParam), lParam);
      return 0;
    case WM_COPYDATA:
      return FrameOnCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kFrameOpenArgsMsg:
      // Held as a whole, because OnCommand would refuse each CMD_FILE_OPEN_PATH while another
      // command runs instead of letting it wait.
      if (CommandGateBusy()) {
        CommandGateHold(window, message, wParam, lParam, kGateKeepOnce);
        return 0;
      }
      OpenStartFiles(window);
      return 0;
    case WM_USER:
      if (g_hStatusBar) SendMessageA(g_hStatusBar, WM_USER, wParam, lParam);
      break;
    case kTwainImageMsg:
      OnScannerImage(window, wParam);
      break;
    case kTestHookCanvasMsg:
      if (TestHookOn() && g_hMdiClient) {
        // A small white picture through the new-canvas request.
        NewCanvReqClear(&g_NewCanvReq);
        g_NewCanvReq.layerCount = 1;
        g_NewCanvReq.kind = kNewCanvBlank;
        // The low word is the width and the high word the height: 6553800 is 100 * 65536 + 200, a
        // picture of 200 by 100. A wParam of 0 gives 64 by 48.
        g_NewCanvReq.width[0] = static_cast<int32_t>(wParam ? LOWORD(wParam) : 64);
        g_NewCanvReq.height[0] = static_cast<int32_t>(wParam ? HIWORD(wParam) : 48);
        g_NewCanvReq.bits[0] = 24;
        g_NewCanvReq.planes[0] = 1;
        g_NewCanvReq.resolution = 72;
        HWND canvas = CanvCreateWindow();
        TestHookLog("test canvas %s", canvas ? "made" : "refused");
      }
      return 0;
    case kTestHookDumpMsg:
      if (TestHookOn()) TestHookDump(wParam);
      return 0;
    case kTestHookSeedMsg:
      if (TestHookOn()) PaintRandSeed(static_cast<uint32_t>(wParam));
      return 0;
    case kTestHookDisplayMsg:
      // While set, the next WM_DISPLAYCHANGE opens the dialog even though the screen is the same.
      if (TestHookOn()) g_testScreenChanged = wParam != 0;
      return 0;
    case kTestHookSettleMsg:
      if (TestHookOn()) {
        g_settleNumber = static_cast<unsigned>(wParam);
        // WM_TIMER is handed out only when no posted message waits, so the "settled" line follows
        // the work already queued for the frame.
        SetTimer(window, kSettleTimerId, 0, nullptr);
      }
      return 0;
    case kTestHookLowDiskMsg:
      if (TestHookOn()) {
        // The warning follows when the tick count next reaches 0, at most four ticks later. The
        // mark is cleared so that it can be shown again.
        g_testLowDisk = true;
        g_AppState.lowDiskWarned = 0;
      }
      return 0;
    case kTabletInfoChangeMsg:
      TabletCursorInfo();
      return 0;
    default:
      break;
  }
  // Messages that left the switch by break arrive here, with wParam as changed above for
  // WM_NCACTIVATE.
  return DefFrameProcA(window, g_hMdiClient, message, wParam, lParam);
}
