// The host's calls as the program makes them: the plug-in DLL loaded by its
// full path, its exports looked up, the main frame as its window and the
// program's message boxes for what went wrong.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "effects/filter/filter_host.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {

// A bare file name: not empty, no drive, no folder separator (a backslash
// that is the second byte of a double-byte character does not count), not
// "." nor "..".
bool PlainFileName(const char* name) {
  if (!name || !*name || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (PlatIsLeadByte932(*p) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  }
  return true;
}

void DllError() { ShowMsgBox(g_hFrameWnd, "DLL ERROR", kAppTitle, kMsgOk); }
void PasteError() { ShowMsgBox(g_hFrameWnd, "error", "FilterPaste", kMsgOk); }

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

HMODULE FilterLoad(const char* dllName) {
  if (!PlainFileName(dllName)) return nullptr;
  char path[MAX_PATH + 64];
  const int length = std::snprintf(path, sizeof(path), "%sfilter\\%s", g_AppState.programFolder, dllName);
  if (length <= 0 || length >= static_cast<int>(sizeof(path))) return nullptr;
  // A DLL that cannot be loaded is the caller's message, not the system's.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(mode);
  return module;
}

FilterEntries FilterEntriesOf(HMODULE module) {
  FilterEntries entries = {nullptr, nullptr, nullptr};
  if (!module) return entries;
  entries.getTitle = Export<FilterGetTitleFn>(module, FILTER_EXPORT_GET_TITLE);
  entries.proc = reinterpret_cast<void*>(GetProcAddress(module, FILTER_EXPORT_PROC));
  entries.script = Export<FilterProcScriptFn>(module, FILTER_EXPORT_PROC_SCRIPT);
  return entries;
}

void FilterMakeRegionDib(int x0, int y0, int x1, int y1) {
  CanvData* canvas = CanvGetActive();
  if (canvas) FilterPlaneToDib(canvas, x0, y0, x1, y1);
}

int FilterRun(CanvData* canvas, int level, HMODULE module) {
  const FilterRunStatus status = FilterRunEntries(canvas, level, FilterEntriesOf(module), g_hFrameWnd, nullptr);
  if (status == kFilterRunBadDll) DllError();
  return status == kFilterRunDone;
}

int FilterRunPaste(CanvData* canvas, int level, HMODULE module, const FilterBeforeRun& before) {
  const FilterRunStatus status = FilterRunPasteEntries(canvas, level, FilterEntriesOf(module), g_hFrameWnd, before);
  switch (status) {
    case kFilterRunDone:
      if (canvas && canvas->hDisplay) RefreshWindow(canvas->hDisplay);
      break;
    case kFilterRunBadDll: DllError(); break;
    case kFilterRunNoBitmap: PasteError(); break;
    case kFilterRunNoMemory: ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NO_MEMORY), kAppTitle, kMsgOk); break;
    case kFilterRunEmpty: break;
  }
  return status == kFilterRunDone;
}

void FilterPaste(CanvData* canvas) {
  if (!FilterPasteRows(canvas)) PasteError();
}
