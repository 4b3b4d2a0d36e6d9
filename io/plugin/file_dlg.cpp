// The open and Save As dialogs: the common file dialogs with the
// plug-ins' file types and the part IDD_FILE_DLG_EXTRA added below their
// controls (file_dlg_hook.cpp serves it), and the start-up of the plug-in
// host.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/port/status_msg.h"
#include "frame/controls/files.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/partsbox/partsbox.h"
#include "io/plugin/file_dlg_state.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_registry.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"

FileDlgState g_FileDlg;

namespace {

constexpr DWORD kOfnSize = 76;  // the record without the fields of later systems
constexpr DWORD kTitleBytes = 512;

// The remembered file name of the open dialog, cleared at its first
// opening of the run.
char g_rememberedName[MAX_PATH] = "";
bool g_openedBefore = false;

// The filter of tone-correction files, its '/' turned into zeros.
char g_filterTone[kLoadStrMax + 1];

void FilterSlashToNul(char* text) {
  for (char* p = text; *p; p = const_cast<char*>(DbcsNext(p)))
    if (*p == '/') *p = 0;
}

void LoadFilter(char* out, int id) {
  std::memset(out, 0, kLoadStrMax + 1);
  DbcsCopy(out, kLoadStrMax, LoadStr(id));
  FilterSlashToNul(out);
}

void BuildFilter(FileFilterList* list, bool writer) {
  *list = FileFilterList();
  for (int slot = 0;; ++slot) {
    const char* dll = writer ? PlugWriterPath(slot) : PlugReaderPath(slot);
    if (!dll) break;
    PlugModule module(dll);
    if (!module.Loaded()) continue;
    auto ask = module.Get<ReadFileInfoFn>(writer ? "WriteFileInfo" : "ReadFileInfo");
    if (!ask) {
      ShowMsgBox(g_hFrameWnd, dll, "Error", kMsgOk);
      continue;
    }
    PlugFormatInfo info = {};
    ask(reinterpret_cast<PlugWindow>(g_hStatusBar), &info);
    info.extensions[sizeof(info.extensions) - 1] = 0;
    info.description[sizeof(info.description) - 1] = 0;
    if (writer && !info.palette && !info.rgb24) continue;
    list->AddFormat(info.description, info.extensions);
  }
}

// The remembered filter index while it names an entry; otherwise (the
// first run) all image files, or the first type of a list without that
// entry.
DWORD FilterIndex(int remembered, const FileFilterList& list) {
  const int count = list.Count() + (list.HasAllFiles() ? 1 : 0);
  if (remembered >= 1 && remembered <= count) return static_cast<DWORD>(remembered);
  return list.HasAllFiles() ? static_cast<DWORD>(count) : 1;
}

// Runs a common dialog with the floating panels disabled around it.
BOOL RunDialog(BOOL (*dialog)(OPENFILENAMEA*), OPENFILENAMEA* ofn) {
  EnablePanels(0);
  const BOOL result = dialog(ofn);
  EnablePanels(1);
  return result;
}

// The shared record as the start-up leaves it.
void PresetShared(HWND owner) {
  OfnInit(&g_FileDlg.ofn);
  g_FileDlg.ofn.hwndOwner = owner;
  g_FileDlg.ofn.hInstance = GetModuleHandleA(nullptr);
  g_FileDlg.ofn.lpstrDefExt = "bmp";
}

// The shared record for a dialog with the extra part and the hook.
void PrepareShared(HWND owner, const FileFilterList& list, char* path, char* title, DWORD flags) {
  OPENFILENAMEA& ofn = g_FileDlg.ofn;
  if (ofn.lStructSize == 0) PresetShared(owner);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = list.Text();
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = kTitleBytes;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY |
              OFN_PATHMUSTEXIST | flags;
  ofn.lpfnHook = FileDlgHookProc;
  ofn.lpTemplateName = IDD_FILE_DLG_EXTRA;
  ofn.hInstance = GetModuleHandleA(nullptr);
  g_FileDlg.current[0] = 0;
  g_FileDlg.listPressed = false;
  g_FileDlg.previewPicked = false;
}

void CopyTitle(char* out, const char* title) {
  if (out) DbcsCopy(out, MAX_PATH, title);
}

}  // namespace

void OfnInit(OPENFILENAMEA* ofn) {
  std::memset(ofn, 0, sizeof(*ofn));
  ofn->lStructSize = kOfnSize;
  ofn->nMaxFile = MAX_PATH;
  ofn->nMaxFileTitle = kTitleBytes;
}

void PlugInit(HWND frame) {
  g_FileDlg.owner = frame;
  LoadFilter(g_filterTone, IDS_FILTER_TONE);
  PresetShared(frame);
  PlugRegistryLoad(g_AppState.programFolder);
}

int FileDlgBuildOpenFilter() {
  BuildFilter(&g_FileDlg.openList, false);
  g_FileDlg.openList.AddAllFiles(LoadStr(IDS_FILTER_ALL_IMAGES));
  return 1;
}

int FileDlgBuildSaveFilter() {
  BuildFilter(&g_FileDlg.saveList, true);
  return 1;
}

int FileDlgFilterPattern(int index, char* pattern, int* count) {
  std::string text;
  if (count) *count = g_FileDlg.openList.Count();
  if (!g_FileDlg.openList.PatternAt(index, &text)) return 0;
  DbcsCopy(pattern, kPathMax, text.c_str());
  return 1;
}

int FileDlgOpen(HWND owner, char* path, char* fileTitle, char* startFolder) {
  if (!g_openedBefore) {
    g_rememberedName[0] = 0;
    g_openedBefore = true;
  }
  FileDlgBuildOpenFilter();
  DbcsCopy(path, MAX_PATH, g_rememberedName);
  char title[kTitleBytes] = "";
  OPENFILENAMEA& ofn = g_FileDlg.ofn;
  PrepareShared(owner, g_FileDlg.openList, path, title, OFN_FILEMUSTEXIST);
  ofn.lpstrInitialDir = startFolder;
  ofn.nFilterIndex = FilterIndex(g_EnvData.openFilterIndex, g_FileDlg.openList);
  g_FileDlg.openDialog = true;
  int result = 0;
  for (;;) {
    g_FileDlg.current[0] = 0;
    g_FileDlg.listPressed = false;
    g_FileDlg.previewPicked = false;
    result = RunDialog(ModalOpenFileName, &ofn);
    g_EnvData.openFilterIndex = static_cast<int32_t>(ofn.nFilterIndex);
    DbcsCopy(g_rememberedName, sizeof(g_rememberedName), title);
    if (!g_FileDlg.listPressed) break;
    // The list button: the folder as thumbnails in the parts box; a cancel
    // there comes back to the dialog.
    char pattern[kPathMax];
    if (!FileDlgFilterPattern(static_cast<int>(ofn.nFilterIndex), pattern, nullptr)) {
      result = 0;
      break;
    }
    if (PartsBoxShow(g_hFrameWnd, g_FileDlg.listFolder, path, pattern, LoadStr(IDS_PARTS_FILE_SELECT))) {
      result = 1;
      break;
    }
  }
  g_FileDlg.openDialog = false;
  if (!result) return 0;
  if (g_FileDlg.previewPicked) DbcsCopy(path, MAX_PATH, g_FileDlg.current);
  if (std::strlen(path) > 255) return 0;
  char folder[kPathMax], name[kPathMax];
  if (SplitPath(path, folder, name)) {
    DbcsCopy(startFolder, kStartFolderBytes, folder);
    CopyTitle(fileTitle, name);
  } else {
    CopyTitle(fileTitle, path);
  }
  return 1;
}

int FileDlgSave(HWND owner, char* path, char* fileTitle) {
  FileDlgBuildSaveFilter();
  char proposed[MAX_PATH] = "", folder[kPathMax] = "", name[kPathMax] = "", documents[kPathMax] = "";
  const char* initial = g_AppState.startFolder;
  if (path[0] && CompareNoCase(path, LoadStr(IDS_UNTITLED)) != 0) {
    FileDlgProposedName(path, proposed);
    if (SplitPath(proposed, folder, name)) {
      if (IsCameraCardPath(path) && GetMyDocumentsPath(documents)) {
        initial = documents;
        std::snprintf(proposed, sizeof(proposed), "%s\\%s", documents, name);
      } else {
        initial = folder;
      }
    }
  }
  DbcsCopy(path, MAX_PATH, proposed);
  char title[kTitleBytes] = "";
  OPENFILENAMEA& ofn = g_FileDlg.ofn;
  PrepareShared(owner, g_FileDlg.saveList, path, title, 0);
  ofn.lpstrInitialDir = initial;
  ofn.nFilterIndex = FilterIndex(g_EnvData.saveFilterIndex, g_FileDlg.saveList);
  g_FileDlg.openDialog = false;
  if (!RunDialog(ModalSaveFileName, &ofn)) return 0;
  g_EnvData.saveFilterIndex = static_cast<int32_t>(ofn.nFilterIndex);
  // With no writer offering a type the name stays as typed, and the save
  // itself reports that it cannot be written.
  if (const char* ext = g_FileDlg.saveList.ExtensionAt(static_cast<int>(ofn.nFilterIndex))) {
    if (!FileDlgFinalName(path, ext, g_FileDlg.saveList)) {
      ShowMsgBox(g_hFrameWnd, "ファイル名が不正です。", kAppTitle, kMsgOk);
      return 0;
    }
  }
  if (SplitPath(path, folder, name)) CopyTitle(fileTitle, name);
  if (FileCanRead(path) && ShowMsgBox(g_hFrameWnd, "上書きしてよろしいですか？", kAppTitle, kMsgYesNo) != IDYES)
    return 0;
  return 1;
}

namespace {

int CrcDialog(HWND owner, char* path, bool save) {
  OPENFILENAMEA ofn;
  OfnInit(&ofn);
  char title[256] = "";
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = g_filterTone;
  ofn.lpstrFile = path;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof(title);
  ofn.lpstrDefExt = "crc";
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  return RunDialog(save ? ModalSaveFileName : ModalOpenFileName, &ofn) ? 1 : 0;
}

}  // namespace

int FileDlgOpenCrc(HWND owner, char* path) { return CrcDialog(owner, path, false); }
int FileDlgSaveCrc(HWND owner, char* path) { return CrcDialog(owner, path, true); }
