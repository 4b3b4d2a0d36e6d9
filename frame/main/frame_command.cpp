/*
 * Carries out the frame's menu and tool bar commands. FrameOnCommand first updates the channel
 * lock and the splash, then sorts out recent files and tool choices, and leaves the rest to a
 * switch. Commands that make a picture work in two steps: a builder prepares a shared request, and
 * CanvCreateWindow makes the canvas window from it. The ways to open a file by name meet in
 * OpenPath, reached through FrameSendOpenPath, which sends the path to the frame as a command of
 * its own.
 */
#include "frame/main/frame_command.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "core/base/str_util.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/model/canv_data.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/canvas/canv_test_log.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/not_yet.h"
#include "frame/controls/own_send.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "frame/dialogs/new_image_dlg.h"
#include "frame/dialogs/small_dlgs.h"
#include "frame/dialogs/splash.h"
#include "frame/main/frame_wnd.h"
#include "frame/panels/brush_panel.h"
#include "frame/panels/color_panel.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/file_hist_menu.h"
#include "io/exif/exif.h"
#include "io/icm/icm.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/plugin.h"
#include "io/scan/scan.h"
#include "res/ids.h"
#include "tools/tablet/tablet.h"
#include "tools/text/text.h"
#include "tools/tone/tone.h"

namespace {

// The support page of the program, opened by the help menu.
const char kSupportPage[] = "https://lumivo.example/support/";

// Commands that a channel lock survives.
bool KeepsChannelLock(int id) {
  // For an id not listed here, FrameOnCommand sets every channelMayChange flag back to 1, which
  // ends the lock. A new command that has to work under a lock must therefore be added to this
  // list.
  switch (id) {
    case CMD_EDIT_COPY:
    case CMD_EDIT_PASTE:
    case CMD_EDIT_PASTE_LAYER:
    case CMD_EDIT_PASTE_FILE:
    case CMD_EDIT_INSERT_FILE:
    case CMD_EDIT_CUT:
    case CMD_EDIT_PASTE_TEXT:
    case CMD_EDIT_EXPORT_SELECTION:
    case CMD_EDIT_UNDO:
    case CMD_EDIT_TO_PARTS_BOX:
    case CMD_EDIT_PASTE_MATERIAL:
    case CMD_TOOL_PASTE_IMAGE:
    case CMD_IMAGE_FILL:
    case CMD_IMAGE_STROKE:
    case CMD_IMAGE_CTRL_J:
    case CMD_OPT_GRADATION:
    case CMD_OPT_CHANNEL_LOCK:
      return true;
    default:
      return false;
  }
}

// These ids go to SetTool and never reach the switch in FrameOnCommand. The range tests depend on
// the numeric order of the ids, so a command numbered inside a range becomes a tool command
// without being named here.
bool IsToolCommand(int id) {
  return id == CMD_EDIT_PASTE || id == CMD_EDIT_PASTE_FILE || id == CMD_EDIT_PASTE_MATERIAL ||
         (id >= CMD_TOOL_DAB_BRUSH && id <= CMD_TOOL_FREE_BEZIER) ||
         (id >= CMD_TOOL_LAYER && id <= CMD_TOOL_PAINT_POLYGON_OUTLINE) || id == CMD_TOOL_RAINBOW ||
         (id >= CMD_TOOL_MODE_FIRST && id <= CMD_TOOL_MODE_LAST) || (id >= CMD_TOOL_ERASER && id <= CMD_TOOL_HAND);
}

HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// "create": a canvas window from the prepared request; 0 either way.
int Create(HWND frame) {
  if (!CanvCreateWindow()) ShowMsgBox(frame, LoadStr(IDS_CREATE_FAILED), kAppTitle, kMsgOk);
  return 0;
}

// A builder's answer: declined goes on (1), else the window is made (0).
int CreateIf(HWND frame, int prepared) { return prepared ? Create(frame) : 1; }

// Toggles a modeless panel on its template; a panel that is not in the
// program yet says so.
void TogglePanel(HWND frame, HWND* panel, const char* templateName, DLGPROC proc) {
  // The handle itself tells whether the panel is open. It is cleared after the destruction, so the
  // next call creates the panel again.
  if (*panel) {
    DestroyWindow(*panel);
    *panel = nullptr;
  } else if (DialogTemplateHere(Instance(frame), templateName)) {
    *panel = CreateDialogParamA(Instance(frame), templateName, frame, proc, 0);
  }
}

// Starts a companion program of the program folder by its full path, so
// that no other program can be started in its place.
void StartCompanion(const char* relative) {
  char path[MAX_PATH];
  // The longest path is 259 characters; with two quotes and the zero it takes 262 bytes, which fit
  // here.
  char commandLine[MAX_PATH + 3];
  int n = std::snprintf(path, sizeof(path), "%s%s", g_AppState.programFolder, relative);
  // A path that was cut off would name some other file, so nothing is started.
  if (n < 0 || n >= static_cast<int>(sizeof(path))) return;
  if (!CompanionCommandLine(path, commandLine, sizeof(commandLine))) return;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  // With the full path as the first argument Windows does not search for the program. The quoted
  // command line keeps a folder name with blanks together as one argument.
  if (CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, g_AppState.programFolder, &startup,
                     &process)) {
    // Closing the two handles does not end the new program; keeping them would leak them with each
    // start.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// Opens a file or page of the program through the shell.
void ShellOpen(HWND frame, const char* format) {
  // The format must hold exactly one %s, which takes the program folder, so it has to come from
  // this code and not from input.
  char path[MAX_PATH];
  int n = std::snprintf(path, sizeof(path), format, g_AppState.programFolder);
  if (n > 0 && n < static_cast<int>(sizeof(path))) ShellExecuteA(frame, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenPath(HWND frame, LPARAM lParam) {
  const char* given = reinterpret_cast<const char*>(lParam);
  if (!given) return;
  char path[MAX_PATH];
  // A path that does not fit with its zero is ignored without a message.
  if (std::strlen(given) >= sizeof(path)) return;
  std::strcpy(path, given);  // the source (a recent-file entry) may change meanwhile
  TestHookLog("open %s", path);
  // A picture that is open already comes to the front instead of opening twice.
  if (HWND open = CanvFindPath(path)) {
    SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(open), 0);
    return;
  }
  // When the file gives no request, this routine ends without a message of its own. Only a failure
  // to make the window is reported below.
  if (!NewCanvFromFile(frame, path)) return;
  // A canvas that cannot be made from the file means the file cannot be
  // read whole (or memory ran out, which the builder has said already).
  HWND window = CanvCreateWindow();
  if (!window) {
    ShowMsgBox(frame, LoadStr(IDS_CANNOT_OPEN), kAppTitle, kMsgOk);
    return;
  }
  CanvLogOpened(reinterpret_cast<const CanvData*>(GetWindowLongPtrA(window, 0)));
}

// The lParam carries a global memory handle with the scanned image. The result is 0 only when the
// request was prepared but its window could not be made; an image that was declined gives 1, like
// success.
int OnScannerImage(HWND frame, LPARAM lParam) {
  if (!NewCanvFromScanner(frame, reinterpret_cast<HGLOBAL>(lParam))) return 1;
  if (CanvCreateWindow()) return 1;
  ShowMsgBox(frame, LoadStr(IDS_SCANNER_CANVAS_FAILED), kAppTitle, kMsgOk);
  return 0;
}

void OnCameraInput(HWND frame) {
  char choice[MAX_PATH] = "";
  char source[256] = "";
  if (!ShowCamInputDlg(frame, choice, source)) return;
  // The dialog answers either with a drive, such as "E:", or with the word TWAIN. A drive gets a
  // closing backslash, giving "E:\", and is then browsed for a picture.
  if (choice[0] && choice[1] == ':') {
    size_t length = std::strlen(choice);
    // Two more bytes are needed, for the backslash and the zero.
    if (length + 2 > sizeof(choice)) return;
    choice[length] = '\\';
    choice[length + 1] = 0;
    char chosen[MAX_PATH] = "";
    if (PartsBoxShow(frame, choice, chosen, "*.*", LoadStr(IDS_CAMERA_INPUT))) {
      // Must be declared before the send, so that it is alive while the path is handed over and
      // ends with this block.
      const CommandGateHandOver step;  // the picture chosen is opened by this command
      FrameSendOpenPath(frame, chosen);
    }
  } else if (CompareNoCase(choice, "TWAIN") == 0) {
    // Whatever an earlier scan left open is closed from the inside out, session, source and then
    // manager, before a new one is started.
    TwainEndSession(0);
    TwainCloseSource();
    TwainCloseManager(0);
    // The transfer flags are reset only once the source is really closed; while it is still open
    // they are left as they are.
    if (!g_TwainSession.sourceOpen) {
      g_TwainSession.transferArmed = 0;
      g_TwainSession.transferActive = 0;
    }
    if (!TwainAcquire(frame, 1, 3, source)) ShowMsgBox(frame, LoadStr(IDS_NO_TWAIN_SOURCE), kAppTitle, kMsgOk);
  }
}

void OnTextCommand(HWND frame) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return;
  int result = TextDlg(frame, canvas);
  // Set whatever the dialog answered, even when neither of the two commands below follows.
  g_AppState.pasteStateFlag = 1;
  // From now on every text is decorated text.
  g_TextSet.decoratedInUse = 1;
  // The dialog's choice is a step of this command.
  if (result == 0) CommandGateSend(frame, CMD_TOOL_PASTE_IMAGE, 0);
  else if (result == 1) CommandGateSend(frame, CMD_EDIT_PASTE_TEXT, 0);
}

}  // namespace

// Puts the path in quotes: C:\my app\x.exe becomes "C:\my app\x.exe". A path with a quote in it is
// refused, because it would end the quoted part early and turn the rest into arguments. The buffer
// may be used only after the answer 1, since a result that is too long is cut off.
int CompanionCommandLine(const char* path, char* commandLine, size_t capacity) {
  if (!path || std::strchr(path, '"')) return 0;
  int n = std::snprintf(commandLine, capacity, "\"%s\"", path);
  return n > 0 && static_cast<size_t>(n) < capacity ? 1 : 0;
}

namespace {
// The path that FrameSendOpenPath is handing to the frame.
thread_local OwnSlot g_openPathSlot;
}  // namespace

// The pointer goes out twice, as the message's lParam and as the value for the slot, so that
// FrameTakeOpenPath can ask the same slot about an lParam that arrives. The text is not copied
// here and has to stay valid until the call returns.
LRESULT FrameSendOpenPath(HWND frame, const char* path) {
  const LPARAM value = reinterpret_cast<LPARAM>(path);
  return OwnSend(&g_openPathSlot, frame, WM_COMMAND, CMD_FILE_OPEN_PATH, value, value);
}

// The slot is kept per thread, so this must run on the thread that made the send.
int FrameTakeOpenPath(LPARAM lParam) { return OwnTake(&g_openPathSlot, lParam); }

int FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  // The high word tells a menu, an accelerator and a control apart and is not part of the id.
  int id = LOWORD(wParam);
  if (!KeepsChannelLock(id)) {
    for (int32_t& flag : g_AppState.channelMayChange) flag = 1;
    // Of the commands that end the lock, those from CMD_VIEW_OPTIONS to CMD_VIEW_ZOOM_600 leave
    // the splash up; the rest close it. Commands that keep the lock close it too, in the other
    // branch.
    if (id < CMD_VIEW_OPTIONS || id > CMD_VIEW_ZOOM_600) SplashClose();
  } else {
    SplashClose();
  }

  // The distance from the first id is the index in the history: CMD_RECENT_FIRST + 2 opens
  // path[2]. The range of ids must not be longer than that array.
  if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) {
    FrameSendOpenPath(frame, g_FileHist.path[id - CMD_RECENT_FIRST]);
    return 0;
  }
  // Tested before the switch, so a case added below for one of these ids would never run.
  if (IsToolCommand(id)) {
    SetTool(id, static_cast<int>(lParam));
    return 0;
  }
  switch (id) {
    case CMD_SCANNER_IMAGE:
      return OnScannerImage(frame, lParam);
    case CMD_FILE_CLOSE:
      // The canvas window gets WM_CLOSE as if its own close box had been used, so its procedure
      // handles the closing. With no canvas open nothing is sent.
      if (HWND active = reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDIGETACTIVE, 0, 0)))
        SendMessageA(active, WM_CLOSE, 0, 0);
      return 0;
    case CMD_FILE_EXIT:
      SendMessageA(frame, WM_CLOSE, 0, 0);
      return 0;
    case CMD_FILE_NEW:
      if (!ShowNewImageDlg(frame)) return 1;
      // These fields are set only after the dialog was accepted, so a cancelled one leaves them
      // unchanged.
      g_NewCanvReq.layerCount = 1;
      g_NewCanvReq.kind = kNewCanvBlank;
      g_NewCanvReq.planes[0] = 1;
      return Create(frame);
    case CMD_FILE_OPEN: {
      char path[MAX_PATH] = "", name[MAX_PATH] = "";
      if (!FileDlgOpen(frame, path, name, g_AppState.startFolder)) return 1;
      // Lives until the return, and so covers the send below.
      const CommandGateHandOver step;  // the file chosen is opened by this command
      FrameSendOpenPath(frame, path);
      return 0;
    }
    case CMD_FILE_OPEN_PATH:
      OpenPath(frame, lParam);
      return 0;
    case CMD_FILE_FROM_CLIPBOARD:
      if (!NewCanvFromClipboard(frame)) {
        ShowMsgBox(frame, LoadStr(IDS_NO_CLIPBOARD_DATA), kAppTitle, kMsgOk);
        return 1;
      }
      return Create(frame);
    case CMD_FILE_SCANNER_SOURCE:
      // The manager is opened only for the choice of a source and is closed again right after it.
      if (TwainOpenManager() == 1) {
        TwainSelectSource();
        TwainCloseManager(0);
      } else {
        ShowMsgBox(frame, LoadStr(IDS_NO_TWAIN_MANAGER), kAppTitle, kMsgOk);
      }
      return 1;
    case CMD_FILE_CLEAR_HISTORY:
      // The panels are disabled while the question is up. Both branches enable them again, and a
      // new way out must do so as well.
      EnablePanels(0);
      if (ShowMsgBox(frame, LoadStr(IDS_CLEAR_HISTORY), kAppTitle, kMsgYesNo) == IDYES) {
        EnablePanels(1);
        FileHistClear();
      } else {
        EnablePanels(1);
      }
      return 1;
    case CMD_FILE_EXPORTER:
      // A copy that is running already is brought to the front; only without one is the program
      // started.
      if (HWND exporter = FindWindowA("main_class_name", "ZelExp"))
        SetWindowPos(exporter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      else
        StartCompanion("zelexp.exe");
      return 1;
    case CMD_FILE_LIST:
      if (HWND list = FindWindowA("kel_exp_class_name", nullptr)) {
        // A minimised window has to be restored first, since bringing it to the foreground would
        // leave it an icon. The message is posted, so the frame does not wait for the other
        // program.
        if (IsIconic(list)) PostMessageA(list, WM_SYSCOMMAND, SC_RESTORE, 0);
        else SetForegroundWindow(list);
      } else {
        StartCompanion("exp\\kel_exp.exe");
      }
      return 1;
    case CMD_FILE_COLOR_MANAGEMENT:
      EnablePanels(0);
      IcmSetupCommand(frame, g_AppState.programFolder);
      EnablePanels(1);
      // Posted, so the frame does not wait until the list program has closed.
      if (HWND list = FindWindowA("kel_exp_class_name", nullptr)) PostMessageA(list, WM_CLOSE, 0, 0);
      return 1;
    case CMD_FILE_CAMERA_INPUT:
      OnCameraInput(frame);
      return 1;
    case CMD_VIEW_OPTIONS:
      if (ShowDispOptDlg(frame)) {
        CanvRedrawAll();
        FrameRelayout();
        CanvRedrawAll();
        if (g_hMdiClient) RefreshWindow(g_hMdiClient);
      }
      return 1;
    case CMD_VIEW_COLOR_PANEL:
      TogglePanel(frame, &g_hColorPanel, IDD_COLOR_PANEL, ColorPanelProc);
      return 1;
    case CMD_VIEW_BRUSH_PANEL:
      TogglePanel(frame, &g_hBrushPanel, IDD_BRUSH_PANEL, BrushPanelProc);
      return 1;
    case CMD_VIEW_EXIF_PANEL:
      TogglePanel(frame, &g_hExifPanel, IDD_EXIF_PANEL, ExifPanelDlgProc);
      return 1;
    case CMD_VIEW_TABLET:
      TogglePanel(frame, &g_hTabletWnd, IDD_TABLET, TabletDlgProc);
      return 1;
    case CMD_WINDOW_TILE:
      SendMessageA(g_hMdiClient, WM_MDITILE, 0, 0);
      return 0;
    case CMD_WINDOW_CASCADE:
      SendMessageA(g_hMdiClient, WM_MDICASCADE, 0, 0);
      return 0;
    case CMD_WINDOW_CLOSE_ALL:
      EnumChildWindows(g_hMdiClient, CloseAllProc, 0);
      return 0;
    case CMD_WINDOW_ARRANGE:
      SendMessageA(g_hMdiClient, WM_MDIICONARRANGE, 0, 0);
      return 0;
    case CMD_HELP:
      ShellOpen(frame, "%shelp\\index.html");
      return 1;
    case CMD_HELP_ABOUT:
      ShowAboutDlg(frame);
      return 1;
    case CMD_HELP_SUPPORT:
      ShellExecuteA(frame, "open", kSupportPage, nullptr, nullptr, SW_SHOWNORMAL);
      return 1;
    case CMD_IMAGE_MERGE_COPY:
      return CreateIf(frame, NewCanvFromMerge(frame));
    case CMD_IMAGE_DUPLICATE:
      return CreateIf(frame, NewCanvFromDuplicate());
    case CMD_IMAGE_RESIZED_COPY: {
      // The panels are enabled again before the answer is looked at, so declining does not leave
      // them disabled.
      EnablePanels(0);
      int prepared = NewCanvFromResizedDup(frame);
      EnablePanels(1);
      return CreateIf(frame, prepared);
    }
    case CMD_IMAGE_ROTATED_COPY:
      return CreateIf(frame, NewCanvFromRotation(frame));
    case CMD_IMAGE_PARTS_FOLDER:
      ShellOpen(frame, "%spartsbox\\");
      return 1;
    case CMD_IMAGE_TEXT:
      OnTextCommand(frame);
      return 1;
    case CMD_IMAGE_CANVAS_SIZE: {
      EnablePanels(0);
      int prepared = NewCanvFromResize(frame);
      EnablePanels(1);
      return CreateIf(frame, prepared);
    }
    case CMD_IMAGE_CROP:
      return CreateIf(frame, NewCanvFromCrop(frame));
    case CMD_OPT_GRADATION:
      ToneDlg(frame);
      // The tool bar may be hidden or may lack this button; there is then nothing to refresh.
      if (g_hToolBar)
        if (HWND button = ToolBarButtonOf(CMD_OPT_GRADATION)) RefreshWindow(button);
      return 1;
    case CMD_OPT_CHANNEL_LOCK:
      ShowChanLockDlg(frame);
      return 1;
    default:
      return 1;
  }
}

// EnumChildWindows also visits the windows inside the canvases, so the first two tests pass over
// what is not a canvas. An owned window is the title under a minimised canvas, which goes away
// together with it.
BOOL CALLBACK CloseAllProc(HWND window, LPARAM) {
  if (GetWindow(window, GW_OWNER)) return TRUE;
  if (GetParent(window) != g_hMdiClient) return TRUE;  // a control inside a canvas
  if (!IsZoomed(window)) SendMessageA(g_hMdiClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
  // The canvas is asked first whether it may close. A refusal, 0, stops the enumeration: canvases
  // closed before it stay closed, and the remaining ones stay open.
  if (!SendMessageA(window, WM_QUERYENDSESSION, 0, 0)) return FALSE;
  // An MDI child has to be destroyed through its client window, which keeps the list of children
  // and the active one up to date.
  SendMessageA(g_hMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  return TRUE;
}

INT_PTR CALLBACK ScreenChangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      // The button's id becomes the dialog's result, so the caller can tell IDOK from IDCANCEL.
      // The Escape key arrives as IDCANCEL too.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}
