#include "frame/main/frame_command.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "frame/dialogs/new_image_dlg.h"
#include "frame/dialogs/small_dlgs.h"
#include "frame/dialogs/splash.h"
#include "frame/panels/brush_panel.h"
#include "frame/panels/color_panel.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/file_hist_menu.h"
#include "io/exif/exif.h"
#include "io/icm/icm.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/plugin.h"
#include "io/scan/scan.h"
#include "tools/tablet/tablet.h"
#include "tools/text/text.h"
#include "tools/tone/tone.h"

namespace {

enum {
  kStrCreateFailed = 1303,
  kStrScannerCanvasFailed = 1304,
  kStrNoClipboard = 1305,
  kStrNoTwainManager = 1306,
  kStrNoTwainSource = 1307,
  kStrClearHistory = 1203,
  kStrCameraTitle = 1009,
};

// The support page of the program, opened by the help menu.
const char kSupportPage[] = "https://lumivo.example/support/";

// Commands that a channel lock survives.
bool KeepsChannelLock(int id) {
  switch (id) {
    case 14000: case 14001: case 14002: case 14003: case 14004: case 14005: case 14006: case 14007:
    case 14010: case 14011: case 14013: case 20006: case 21000: case 21001: case 21020: case 22000:
    case 22001:
      return true;
    default:
      return false;
  }
}

bool IsToolCommand(int id) {
  return id == 14001 || id == 14003 || id == 14013 || (id >= 20000 && id <= 20012) || (id >= 20014 && id <= 20025) ||
         id == 20029 || (id >= 20510 && id <= 20515) || (id >= 20518 && id <= 20521);
}

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// "create": a canvas window from the prepared request; 0 either way.
int Create(HWND frame) {
  if (!CanvCreateWindow()) ShowMsgBox(frame, LoadStr(kStrCreateFailed), kAppTitle, kMsgOk);
  return 0;
}

// A builder's answer: declined goes on (1), else the window is made (0).
int CreateIf(HWND frame, int prepared) { return prepared ? Create(frame) : 1; }

// Toggles a modeless panel on its template.
void TogglePanel(HWND frame, HWND* panel, const char* templateName, DLGPROC proc) {
  if (*panel) {
    DestroyWindow(*panel);
    *panel = nullptr;
  } else {
    *panel = CreateDialogParamA(Instance(frame), templateName, frame, proc, 0);
  }
}

// Starts a companion program of the program folder by its full path, so
// that no other program can be started in its place.
void StartCompanion(const char* relative) {
  char path[MAX_PATH];
  char commandLine[MAX_PATH + 3];
  int n = std::snprintf(path, sizeof(path), "%s%s", g_AppState.programFolder, relative);
  if (n < 0 || n >= static_cast<int>(sizeof(path))) return;
  if (!CompanionCommandLine(path, commandLine, sizeof(commandLine))) return;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, g_AppState.programFolder, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// Opens a file or page of the program through the shell.
void ShellOpen(HWND frame, const char* format) {
  char path[MAX_PATH];
  int n = std::snprintf(path, sizeof(path), format, g_AppState.programFolder);
  if (n > 0 && n < static_cast<int>(sizeof(path))) ShellExecuteA(frame, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenPath(HWND frame, LPARAM lParam) {
  const char* given = reinterpret_cast<const char*>(lParam);
  if (!given) return;
  char path[MAX_PATH];
  if (std::strlen(given) >= sizeof(path)) return;
  std::strcpy(path, given);  // the source (a recent-file entry) may change meanwhile
  TestHookLog("open %s", path);
  // A picture that is open already comes to the front instead of opening twice.
  if (HWND open = CanvFindPath(path)) {
    SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(open), 0);
    return;
  }
  if (NewCanvFromFile(frame, path)) Create(frame);
}

int OnScannerImage(HWND frame, LPARAM lParam) {
  if (!NewCanvFromScanner(frame, reinterpret_cast<HGLOBAL>(lParam))) return 1;
  if (CanvCreateWindow()) return 1;
  ShowMsgBox(frame, LoadStr(kStrScannerCanvasFailed), kAppTitle, kMsgOk);
  return 0;
}

void OnCameraInput(HWND frame) {
  char choice[MAX_PATH] = "";
  char source[256] = "";
  if (!ShowCamInputDlg(frame, choice, source)) return;
  if (choice[0] && choice[1] == ':') {
    size_t length = std::strlen(choice);
    if (length + 2 > sizeof(choice)) return;
    choice[length] = '\\';
    choice[length + 1] = 0;
    char chosen[MAX_PATH] = "";
    if (PartsBoxShow(frame, choice, chosen, "*.*", LoadStr(kStrCameraTitle)))
      FrameSendOpenPath(frame, chosen);
  } else if (CompareNoCase(choice, "TWAIN") == 0) {
    TwainEndSession(0);
    TwainCloseSource();
    TwainCloseManager(0);
    if (!g_TwainSession.sourceOpen) {
      g_TwainSession.transferArmed = 0;
      g_TwainSession.transferActive = 0;
    }
    if (!TwainAcquire(frame, 1, 3, source)) ShowMsgBox(frame, LoadStr(kStrNoTwainSource), kAppTitle, kMsgOk);
  }
}

void OnTextCommand(HWND frame) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return;
  int result = TextDlg(frame, canvas);
  g_AppState.pasteStateFlag = 1;
  if (result == 0) SendMessageA(frame, WM_COMMAND, 20006, 0);
  else if (result == 1) SendMessageA(frame, WM_COMMAND, 14006, 0);
}

}  // namespace

int CompanionCommandLine(const char* path, char* commandLine, size_t capacity) {
  if (!path || std::strchr(path, '"')) return 0;
  int n = std::snprintf(commandLine, capacity, "\"%s\"", path);
  return n > 0 && static_cast<size_t>(n) < capacity ? 1 : 0;
}

namespace {
// The path that FrameSendOpenPath is handing to the frame; null otherwise.
const char* g_ownOpenPath = nullptr;
}  // namespace

LRESULT FrameSendOpenPath(HWND frame, const char* path) {
  const char* outer = g_ownOpenPath;  // an open may open another
  g_ownOpenPath = path;
  LRESULT result = SendMessageA(frame, WM_COMMAND, kCmdOpenPath, reinterpret_cast<LPARAM>(path));
  g_ownOpenPath = outer;
  return result;
}

int FrameIsOwnOpenPath(LPARAM lParam) {
  return g_ownOpenPath && reinterpret_cast<const char*>(lParam) == g_ownOpenPath && !InSendMessage() ? 1 : 0;
}

int FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  if (!KeepsChannelLock(id)) {
    for (int32_t& flag : g_AppState.channelMayChange) flag = 1;
    if (id < 11000 || id > 11041) SplashClose();
  } else {
    SplashClose();
  }

  if (id >= kCmdRecentFirst && id <= kCmdRecentLast) {
    FrameSendOpenPath(frame, g_FileHist.path[id - kCmdRecentFirst]);
    return 0;
  }
  if (IsToolCommand(id)) {
    SetTool(id, static_cast<int>(lParam));
    return 0;
  }
  switch (id) {
    case kCmdScannerImage:
      return OnScannerImage(frame, lParam);
    case kCmdClose:
      if (HWND active = reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)))
        SendMessageA(active, WM_CLOSE, 0, 0);
      return 0;
    case kCmdExit:
      SendMessageA(frame, WM_CLOSE, 0, 0);
      return 0;
    case kCmdNew:
      if (!ShowNewImageDlg(frame)) return 1;
      g_NewCanvReq.layerCount = 1;
      g_NewCanvReq.kind = kNewCanvBlank;
      g_NewCanvReq.planes[0] = 1;
      return Create(frame);
    case kCmdOpen: {
      char path[MAX_PATH] = "", name[MAX_PATH] = "";
      if (!FileDlgOpen(frame, path, name, g_AppState.startFolder, 0)) return 1;
      FrameSendOpenPath(frame, path);
      return 0;
    }
    case kCmdOpenPath:
      OpenPath(frame, lParam);
      return 0;
    case kCmdOpenClipboard:
      if (!NewCanvFromClipboard(frame)) {
        ShowMsgBox(frame, LoadStr(kStrNoClipboard), kAppTitle, kMsgOk);
        return 1;
      }
      return Create(frame);
    case 10010:
      if (TwainOpenManager() == 1) {
        TwainSelectSource();
        TwainCloseManager(0);
      } else {
        ShowMsgBox(frame, LoadStr(kStrNoTwainManager), kAppTitle, kMsgOk);
      }
      return 1;
    case 10011:
      EnablePanels(0);
      if (ShowMsgBox(frame, LoadStr(kStrClearHistory), kAppTitle, kMsgYesNo) == IDYES) {
        EnablePanels(1);
        FileHistClear();
      } else {
        EnablePanels(1);
      }
      return 1;
    case 10013:
      if (HWND exporter = FindWindowA("main_class_name", "ZelExp"))
        SetWindowPos(exporter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      else
        StartCompanion("zelexp.exe");
      return 1;
    case 10016:
      if (HWND list = FindWindowA("kel_exp_class_name", nullptr)) {
        if (IsIconic(list)) SendMessageA(list, WM_SYSCOMMAND, SC_RESTORE, 0);
        else SetForegroundWindow(list);
      } else {
        StartCompanion("exp\\kel_exp.exe");
      }
      return 1;
    case 10018:
      EnablePanels(0);
      IcmSetupCommand(frame, g_AppState.programFolder);
      EnablePanels(1);
      if (HWND list = FindWindowA("kel_exp_class_name", nullptr)) PostMessageA(list, WM_CLOSE, 0, 0);
      return 1;
    case 10019:
      OnCameraInput(frame);
      return 1;
    case 11000:
      ShowDispOptDlg(frame);
      return 1;
    case 11018:
      TogglePanel(frame, &g_hColorPanel, "zka_cpanel_color", ColorPanelProc);
      return 1;
    case 11020:
      TogglePanel(frame, &g_hBrushPanel, "zka_panel_opt", BrushPanelProc);
      return 1;
    case 11022:
      TogglePanel(frame, &g_hExifPanel, "zka_exif", ExifPanelDlgProc);
      return 1;
    case 11023:
      TogglePanel(frame, &g_hTabletWnd, "zka_tablet", TabletDlgProc);
      return 1;
    case 12000:
      SendMessageA(g_hMdiClient, WM_MDITILE, 0, 0);
      return 0;
    case 12001:
      SendMessageA(g_hMdiClient, WM_MDICASCADE, 0, 0);
      return 0;
    case kCmdCloseAll:
      EnumChildWindows(g_hMdiClient, CloseAllProc, 0);
      return 0;
    case 12003:
      SendMessageA(g_hMdiClient, WM_MDIICONARRANGE, 0, 0);
      return 0;
    case 13000:
      ShellOpen(frame, "%shelp\\index.html");
      return 1;
    case 13001:
      ShowAboutDlg(frame);
      return 1;
    case 13002:
      ShellExecuteA(frame, "open", kSupportPage, nullptr, nullptr, SW_SHOWNORMAL);
      return 1;
    case 21017:
      return CreateIf(frame, NewCanvFromMerge(frame));
    case 21027:
      return CreateIf(frame, NewCanvFromDuplicate());
    case 21028: {
      EnablePanels(0);
      int prepared = NewCanvFromResizedDup(frame);
      EnablePanels(1);
      return CreateIf(frame, prepared);
    }
    case 21029:
      return CreateIf(frame, NewCanvFromRotation(frame));
    case 21039:
      ShellOpen(frame, "%spartsbox\\");
      return 1;
    case 21041:
      OnTextCommand(frame);
      return 1;
    case 21046: {
      EnablePanels(0);
      int prepared = NewCanvFromResize(frame);
      EnablePanels(1);
      return CreateIf(frame, prepared);
    }
    case 21068:
      return CreateIf(frame, NewCanvFromCrop(frame));
    case 22000:
      ToneDlg(frame);
      if (g_hToolBar)
        if (HWND button = ToolBarButtonOf(22000)) RefreshWindow(button);
      return 1;
    case 22001:
      ShowChanLockDlg(frame);
      return 1;
    default:
      return 1;
  }
}

BOOL CALLBACK CloseAllProc(HWND window, LPARAM) {
  if (GetWindow(window, GW_OWNER)) return TRUE;
  if (GetParent(window) != g_hMdiClient) return TRUE;  // a control inside a canvas
  if (!IsZoomed(window)) SendMessageA(g_hMdiClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
  if (!SendMessageA(window, WM_QUERYENDSESSION, 0, 0)) return FALSE;
  SendMessageA(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  return TRUE;
}

INT_PTR CALLBACK ScreenChangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}
