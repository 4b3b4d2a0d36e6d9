// The hook of the open and Save As dialogs: it serves the part that they
// show below their own controls (IDD_FILE_DLG_EXTRA): the selected file's
// size, colour depth and layer count, its preview, the preview switch and
// the list button.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "io/plugin/file_dlg_preview.h"
#include "io/plugin/file_dlg_state.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"
#include "io/plugin/plug_records.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"

namespace {

// The template's size in dialog units (res/io_dialogs.rc).
constexpr int kTemplateWidth = 303, kTemplateHeight = 76;

int DepthName(int bits) {
  switch (bits) {
    case 1: return IDS_DEPTH_2;
    case 4: return IDS_DEPTH_16;
    case 8: return IDS_DEPTH_256;
    case 24: return IDS_DEPTH_FULL;
    default: return IDS_DEPTH_UNKNOWN;
  }
}

void SetPreview(HWND hook, PackedDib preview, uint64_t bytes) {
  PackedDibFree(&g_FileDlg.preview);
  g_FileDlg.preview = preview;
  g_FileDlg.previewBytes = preview ? bytes : 0;
  InvalidateRect(GetDlgItem(hook, IDC_FILE_PREVIEW), nullptr, FALSE);
}

unsigned g_previewRequest = 0;        // the full decode asked of the worker
char g_previewPath[MAX_PATH + 1] = "";  // of this file

void ForgetPreviewRequest() {
  FileDlgPreviewCancel();
  g_previewRequest = 0;
  g_previewPath[0] = 0;
}

void ShowPreview(HWND hook, PackedDib preview, uint64_t bytes) {
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(preview, bytes, &w, &h, &bits);
  TestHookLog("file dialog preview %dx%d", w, h);
  SetPreview(hook, preview, bytes);
}

// The selected item changed: its information lines and its preview.
void OnSelChange(HWND hook) {
  char path[MAX_PATH + 1] = "";
  const LRESULT length = SendMessageA(GetParent(hook), CDM_GETFILEPATH, sizeof(path), reinterpret_cast<LPARAM>(path));
  if (length <= 0 || length > MAX_PATH) {
    g_FileDlg.current[0] = 0;
    return;
  }
  DbcsCopy(g_FileDlg.current, sizeof(g_FileDlg.current), path);
  char ext[kPathMax];
  // The same file again (the dialog tells a selection more than once) keeps
  // its decode; any other forgets it.
  if (g_previewRequest && std::strcmp(path, g_previewPath) == 0) return;
  ForgetPreviewRequest();
  if (!PlugFileExists(path) || !PlugPathExt(path, ext, sizeof(ext))) return;
  int widths[kPlugInfoArrayEntries], heights[kPlugInfoArrayEntries], depths[kPlugInfoArrayEntries],
      planes[kPlugInfoArrayEntries];
  int width = 0, height = 0, count = 0;
  if (!PlugGetImageInfo(path, &width, &height, widths, heights, depths, planes, &count, 0)) {
    SetDlgItemTextA(hook, IDC_FILE_INFO, LoadStr(IDS_FILE_NONE));
    SetDlgItemTextA(hook, IDC_FILE_LAYERS, LoadStr(IDS_FILE_NONE));
    EnableWindow(GetDlgItem(hook, IDC_FILE_PREVIEW_ON), FALSE);
    TestHookLog("file dialog none");
    return;
  }
  char line[2 * kLoadStrMax];
  std::snprintf(line, sizeof(line), LoadStr(IDS_FILE_INFO), width, height, LoadStr2(DepthName(depths[0])));
  SetDlgItemTextA(hook, IDC_FILE_INFO, line);
  std::snprintf(line, sizeof(line), LoadStr(IDS_FILE_LAYERS), count);
  SetDlgItemTextA(hook, IDC_FILE_LAYERS, line);
  EnableWindow(GetDlgItem(hook, IDC_FILE_PREVIEW_ON), TRUE);
  if (!g_FileDlg.previewOn) return;
  // The embedded thumbnail or the reader's quick preview at once; else the
  // whole file is decoded by the worker, and the dialog answers meanwhile.
  // Without a preview the area keeps what it showed.
  uint64_t bytes = 0;
  if (PackedDib preview = PlugLoadPreview(g_hFrameWnd, path, &bytes))
    ShowPreview(hook, preview, bytes);
  else {
    g_previewRequest = FileDlgPreviewRequest(hook, path);
    DbcsCopy(g_previewPath, sizeof(g_previewPath), path);
  }
}

void OnPreviewReady(HWND hook, unsigned number) {
  PackedDib preview = nullptr;
  uint64_t bytes = 0;
  if (number != g_previewRequest || !FileDlgPreviewTake(number, &preview, &bytes)) return;
  g_previewRequest = 0;
  g_previewPath[0] = 0;
  if (g_FileDlg.previewOn) ShowPreview(hook, preview, bytes);
  else PackedDibFree(&preview);
}

void DrawPreview(const DRAWITEMSTRUCT* item) {
  const RECT& r = item->rcItem;
  FillRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (g_FileDlg.preview) PackedDibDrawFit(item->hDC, g_FileDlg.preview, g_FileDlg.previewBytes, r.left, r.top, r.right - 1, r.bottom - 1);
}

// The common dialog does not always make room for the whole template (Wine
// keeps its own default size and cuts the template to it): the template
// takes its own size again and the dialog grows until the template, where
// the dialog put it, lies inside its client area, as a drag of the size grip
// would make it.
void FitTemplate(HWND hook) {
  HWND dialog = GetParent(hook);
  RECT area = {0, 0, kTemplateWidth, kTemplateHeight};
  MapDialogRect(hook, &area);
  RECT now;
  GetClientRect(hook, &now);
  if (now.right < area.right || now.bottom < area.bottom)
    SetWindowPos(hook, nullptr, 0, 0, now.right > area.right ? now.right : area.right,
                 now.bottom > area.bottom ? now.bottom : area.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  POINT origin = {0, 0};
  MapWindowPoints(hook, dialog, &origin, 1);
  RECT client;
  GetClientRect(dialog, &client);
  const int wider = origin.x + area.right - client.right, taller = origin.y + area.bottom - client.bottom;
  if (wider <= 0 && taller <= 0) return;
  RECT outer;
  GetWindowRect(dialog, &outer);
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left + (wider > 0 ? wider : 0),
               outer.bottom - outer.top + (taller > 0 ? taller : 0), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

UINT_PTR CALLBACK FileDlgHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (HMENU menu = GetSystemMenu(GetParent(hook), FALSE)) DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
      if (!g_FileDlg.openDialog)
        SetWindowPos(GetDlgItem(hook, IDC_FILE_LIST), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
      CheckDlgButton(hook, IDC_FILE_PREVIEW_ON, g_FileDlg.previewOn ? BST_CHECKED : BST_UNCHECKED);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_FILE_PREVIEW_ON:
          g_FileDlg.previewOn = IsDlgButtonChecked(hook, IDC_FILE_PREVIEW_ON) == BST_CHECKED;
          if (!g_FileDlg.previewOn) {
            ForgetPreviewRequest();
            SetPreview(hook, nullptr, 0);
          }
          break;
        case IDC_FILE_LIST: {
          char folder[MAX_PATH] = "";
          const LRESULT n =
              SendMessageA(GetParent(hook), CDM_GETFOLDERPATH, sizeof(folder) - 1, reinterpret_cast<LPARAM>(folder));
          if (n > 0 && n < MAX_PATH - 1) {
            const size_t length = std::strlen(folder);
            if (length && folder[length - 1] != '\\') std::strcat(folder, "\\");
          } else {
            folder[0] = 0;
          }
          DbcsCopy(g_FileDlg.listFolder, sizeof(g_FileDlg.listFolder), folder);
          g_FileDlg.listPressed = true;
          PostMessageA(GetParent(hook), WM_COMMAND, IDCANCEL, 0);
          break;
        }
        case IDC_FILE_PREVIEW:
          if (HIWORD(wParam) == STN_DBLCLK && g_FileDlg.current[0]) {
            g_FileDlg.previewPicked = true;
            EndDialog(GetParent(hook), TRUE);
          }
          break;
      }
      return 0;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) FitTemplate(hook);
      if (reinterpret_cast<const NMHDR*>(lParam)->code == CDN_SELCHANGE) OnSelChange(hook);
      return 0;
    case WM_DRAWITEM:
      if (wParam == IDC_FILE_PREVIEW) DrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 0;
    case kFileDlgPreviewReady: OnPreviewReady(hook, static_cast<unsigned>(wParam)); return 0;
    case WM_DESTROY:
      ForgetPreviewRequest();
      PackedDibFree(&g_FileDlg.preview);
      g_FileDlg.previewBytes = 0;
      return 0;
    default:
      return 0;
  }
}
