// The program's entry: the application state, the single-instance test, the
// program folder, the window classes, the settings, the menus and the
// accelerators, the main frame and the one message loop of the run.
#include <windows.h>

#include <ole2.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "frame/bars/screen_tip.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/controls/temp_files.h"
#include "frame/controls/test_hook.h"
#include "frame/main/app_engine.h"
#include "frame/main/frame_command.h"
#include "frame/main/frame_place.h"
#include "frame/main/frame_wnd.h"
#include "frame/main/settings_save.h"
#include "frame/main/single_instance.h"
#include "io/scan/scan.h"
#include "res/ids.h"
#include "tools/select/select.h"
#include "tools/stroke/rim_pen.h"

namespace {

// Room kept after the program folder in its 256 bytes for the longest name
// the program puts there ("pattern\00000_t.bmp", "palette\pal.env.tmp", ...).
constexpr size_t kFolderNameRoom = 40;

constexpr const char* kPopupNames[kPopupMenuCount] = {
    "zkTapSubMenu",    "zkPalPage",       "zkPenPage",         "vuNewZel",      "zkChannelModeMenu",
    "zkDraftPoly",     "zkPalMenu",       "zkPlaneMenu",       "zkPasteMenu",   "zkDispMenu",
    "zkDispMenu2",     "zkFileColorMenu", "zkSextChannel",     "zkSextExt",     "zkLoopeZoom",
    "zkLoopeSize",     "zkLayPartsMenu",  "zkLayPartsMenu2",   "zkLayPartsMenuAlp", "zkBeziePegSub",
    "zkBezieLineSub",  "zkObjectSubMenu", "zkAreaMenu"};

constexpr bool SameName(const char* a, const char* b) { return *a == *b && (!*a || SameName(a + 1, b + 1)); }
static_assert(SameName(kPopupNames[kPopupAreaMenu], "zkAreaMenu"), "the area menu's place among the popup menus");
static_assert(SameName(kPopupNames[kPopupDraftPoly], "zkDraftPoly"), "the vertex menu's place among the popup menus");
static_assert(SameName(kPopupNames[kPopupBeziePeg], "zkBeziePegSub"), "the anchor menu's place among the popup menus");
static_assert(SameName(kPopupNames[kPopupBezieLine], "zkBezieLineSub"), "the segment menu's place among the popup menus");
static_assert(SameName(kPopupNames[kPopupPasteMenu], "zkPasteMenu"), "the paste menu's place among the popup menus");
static_assert(SameName(kPopupNames[kPopupObjectMenu], "zkObjectSubMenu"), "the layer menu's place among the popup menus");

struct MenuBitmap {
  const char* name;
  UINT command;
  bool both;  // in mqMenuInit too
};
const MenuBitmap kMenuBitmaps[] = {{"tb_new____", CMD_FILE_NEW, true},
                                   {"tb_open____", CMD_FILE_OPEN, true},
                                   {"tb_twain____", CMD_FILE_SCANNER, true},
                                   {"tb_catalog____", CMD_FILE_LIST, true},
                                   {"tb_paste____", CMD_EDIT_PASTE, false},
                                   {"tb_copy____", CMD_EDIT_COPY, false},
                                   {"tb_zmm____", CMD_VIEW_ZOOM_OUT, false},
                                   {"tb_zmp____", CMD_VIEW_ZOOM_IN, false},
                                   {"tb_ppaste____", CMD_EDIT_PASTE_MATERIAL, false},
                                   {"tb_redo____", CMD_EDIT_REDO, false},
                                   {"tb_undo____", CMD_EDIT_UNDO, false},
                                   {"tb_save____", CMD_FILE_SAVE, false},
                                   {"tb_print____", CMD_FILE_PRINT, false},
                                   {"tb4_add____", CMD_LAYER_ADD, false},
                                   {"tb4_del____", CMD_LAYER_DELETE, false}};
constexpr int kMenuBitmapCount = sizeof(kMenuBitmaps) / sizeof(kMenuBitmaps[0]);
HBITMAP g_menuBitmaps[kMenuBitmapCount];

UINT g_clipFormats[3];

void LoadMenus(HINSTANCE instance) {
  AppState& app = g_AppState;
  app.menuInit = LoadMenuA(instance, "mqMenuInit");
  app.menuChild = LoadMenuA(instance, "mqMenuChild");
  app.menuInitFile = app.menuInit ? GetSubMenu(app.menuInit, 0) : nullptr;
  app.menuChildWindow = app.menuChild ? GetSubMenu(app.menuChild, 5) : nullptr;
  for (int i = 0; i < kMenuBitmapCount; ++i) {
    const MenuBitmap& b = kMenuBitmaps[i];
    HBITMAP bitmap = g_menuBitmaps[i] = LoadBitmapA(instance, b.name);
    if (!bitmap) continue;
    if (b.both && app.menuInit) SetMenuItemBitmaps(app.menuInit, b.command, MF_BYCOMMAND, bitmap, bitmap);
    if (app.menuChild) SetMenuItemBitmaps(app.menuChild, b.command, MF_BYCOMMAND, bitmap, bitmap);
  }
  for (int i = 0; i < kPopupMenuCount; ++i) {
    HMENU popup = LoadMenuA(instance, kPopupNames[i]);
    app.popupMenus[i][0] = popup;
    app.popupMenus[i][1] = popup ? GetSubMenu(popup, 0) : nullptr;
  }
  app.popupMenusLoaded = 1;
}

void ReleaseMenus() {
  AppState& app = g_AppState;
  if (app.menuChild) DestroyMenu(app.menuChild);
  app.menuChild = nullptr;
  for (auto& popup : app.popupMenus) {
    if (popup[0]) DestroyMenu(popup[0]);
    popup[0] = popup[1] = nullptr;
  }
  for (HBITMAP& bitmap : g_menuBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

// The program folder into AppState: 0 (after telling the user) when it
// cannot be found or is too long for the program's paths.
int FindProgramFolder() {
  char folder[MAX_PATH + 1];
  if (GetProgramFolder(nullptr, folder) != 0) {
    ShowMsgBox(nullptr, LoadStr(IDS_NO_PROGRAM_FOLDER), kAppTitle, kMsgOk);
    return 0;
  }
  if (std::strlen(folder) + kFolderNameRoom >= sizeof(g_AppState.programFolder)) {
    ShowMsgBox(nullptr, LoadStr(IDS_FOLDER_TOO_LONG), kAppTitle, kMsgOk);
    return 0;
  }
  std::strcpy(g_AppState.programFolder, folder);
  std::strcpy(g_AppState.workFolder, folder);
  return 1;
}

// The temporaries that a crash or an earlier run of the program left in its
// folder go; no other copy runs now. A picture named on the command line
// stays, also when it is one of them.
void RemoveStaleTemporaries() {
  std::vector<std::string> names;
  for (int i = 1; i < __argc; ++i) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(__argv[i], sizeof(full), full, nullptr);
    names.push_back(n > 0 && n < sizeof(full) ? full : __argv[i]);
  }
  std::vector<const char*> keep;
  for (const std::string& name : names) keep.push_back(name.c_str());
  const int removed = TempFileDeleteStale(g_AppState.programFolder, keep.data(), static_cast<int>(keep.size()));
  if (removed) TestHookLog("stale temporaries removed %d", removed);
}

HWND CreateFrame(HINSTANCE instance, int show) {
  AppState& app = g_AppState;
  app.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  app.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  FramePlace p = FramePlaceFromSaved(g_EnvData.framePos, g_EnvData.frameSize, app.screenWidth, app.screenHeight);
  HWND frame = CreateWindowExA(0, kFrameClass, kAppTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, p.left, p.top,
                               p.width, p.height, nullptr, app.menuInit, instance, nullptr);
  if (!frame) return nullptr;
  ShowWindow(frame, g_EnvData.frameMaximized ? SW_SHOWMAXIMIZED : show);
  UpdateWindow(frame);
  return frame;
}

int RunLoop(HWND frame, HACCEL accel) {
  MSG msg;
  for (;;) {
    CommandGateIdle(1);
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    CommandGateIdle(0);
    if (got <= 0) break;
    if (g_hMdiClient && TranslateMDISysAccel(g_hMdiClient, &msg)) continue;
    if (accel && g_hFrameWnd && TranslateAcceleratorA(g_hFrameWnd, accel, &msg)) continue;
    if (g_TwainSession.sourceOpen && TwainProcessEvent(&msg, g_hFrameWnd)) continue;
    TranslateMessage(&msg);
    ModalLoopDispatch(&msg);  // a scroll bar's tracking loop counts as a modal loop
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  std::setlocale(LC_ALL, LoadStr(IDS_LOCALE));
  std::memset(&g_AppState, 0, sizeof(g_AppState));
  std::memset(&g_EnvData, 0, sizeof(g_EnvData));
  AppHistoryLockCreate();
  g_AppState.lowDiskWarned = 0;

  HGLOBAL rimPenLog = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kRimLogBytes);
  void* rimPenSamples = rimPenLog ? GlobalLock(rimPenLog) : nullptr;
  if (!rimPenSamples) return 0;
  PaintRimLogSet(rimPenSamples, kRimLogBytes);

  if (!SingleInstanceClaim()) {
    if (__argc <= 1) {
      ShowMsgBox(nullptr, LoadStr(IDS_ALREADY_RUNNING), kAppTitle, kMsgOk);
      return 0;
    }
    // The files go to the running program. When it does not take them (its
    // window never comes, it does not answer, or it refuses the list), the
    // user is told, rather than this start ending as if they had opened.
    HWND running = SingleInstanceFindFrame(10000);
    if (!running || !SingleInstanceHandOver(running, __argc - 1, __argv + 1)) {
      TestHookLog("hand-over failed");
      ShowMsgBox(nullptr, LoadStr(IDS_HAND_OVER_FAILED), kAppTitle, kMsgOk);
    }
    return 0;
  }

  // The tooltip's save area and the selection manager are made before any
  // window exists.
  g_ScreenTip.Init();
  SelMgrInit();
  if (!FindProgramFolder()) return 0;
  RemoveStaleTemporaries();
  if (!AppRegisterClasses(instance)) return 0;
  SettingsLoadAll();
  LoadMenus(instance);
  HACCEL accel = LoadAcceleratorsA(instance, "vuAccel");
  g_clipFormats[0] = RegisterClipboardFormatA("Zelko_Transp");
  g_clipFormats[1] = RegisterClipboardFormatA("Zelko_SelArea");
  g_clipFormats[2] = RegisterClipboardFormatA("Zelko_Mask");
  g_AppState.canvasMenuShown = 0;

  // The frame's drop target needs OLE on this thread.
  const bool ole = SUCCEEDED(OleInitialize(nullptr));
  HWND frame = CreateFrame(instance, show);
  if (!frame) {
    ReleaseMenus();
    if (ole) OleUninitialize();
    return 0;
  }
  g_AppState.wheelMessage = static_cast<int32_t>(RegisterWindowMessageA("MSWHEEL_ROLLMSG"));
  int result = RunLoop(frame, accel);
  if (ole) OleUninitialize();

  ReleaseMenus();
  PaintRimLogSet(nullptr, 0);
  GlobalUnlock(rimPenLog);
  GlobalFree(rimPenLog);
  PaintState& paint = g_AppState.paint;
  for (c_Vms** image : {&paint.patternImage, &paint.patternAlpha, &paint.snapshotImage, &paint.snapshotAlpha})
    g_Vms.VmsFree(image);
  AppHistoryLockDelete();
  return result;
}
