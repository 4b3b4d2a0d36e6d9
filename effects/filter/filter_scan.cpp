// The host's scan of plug-in folders, the call of a plug-in's settings
// entry and the help-file test. No command of the program reaches them; the
// effect dialogs name their DLLs themselves.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "effects/filter/filter_host.h"
#include "effects/filter/filter_scan.h"
#include "frame/controls/files.h"
#include "frame/controls/frame_windows.h"

namespace {

typedef int32_t(__cdecl* FilterOptionFn)(HWND window, const char* filterFolder, void* param);

// The result ends in a backslash, so callers append a folder name or a pattern directly;
// programFolder has to end in a separator too.
std::string FilterFolder() { return std::string(g_AppState.programFolder) + "filter\\"; }

// Copies text into a 256-character entry; false when it does not fit.
bool Store(char* entry, const std::string& text) {
  // The limit keeps a byte for the closing zero: 255 characters fit, 256 are refused and the entry
  // keeps its old text.
  if (!entry || text.size() >= static_cast<size_t>(kFilterPathBytes)) return false;
  std::memcpy(entry, text.c_str(), text.size() + 1);
  return true;
}

HMODULE LoadByPath(const char* path) {
  // The error mode belongs to the whole process, so the old one is put back right after the load.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // With this flag the DLL's own imports are looked up beside it, which needs a full path.
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(mode);
  return module;
}

std::string TitleOf(const char* path) {
  std::string title;
  if (HMODULE module = LoadByPath(path)) {
    FilterEntries entries = FilterEntriesOf(module);
    if (entries.getTitle) {
      // Zero-filled and twice the title size, then cut at FILTER_TITLE_SIZE - 1, so a title that
      // is overlong or lacks its closing zero still ends within the buffer.
      char text[2 * FILTER_TITLE_SIZE] = {};
      int32_t aux = 0, kind = 0;
      entries.getTitle(g_hFrameWnd, text, &aux, &kind);
      text[FILTER_TITLE_SIZE - 1] = 0;
      title = text;
    }
    FreeLibrary(module);
  }
  return title;
}

}  // namespace

int FilterIsPlugin(const char* path) {
  HMODULE module = LoadByPath(path);
  if (!module) return 0;
  const int found = GetProcAddress(module, FILTER_EXPORT_GET_TITLE) != nullptr;
  FreeLibrary(module);
  return found;
}

int FilterScanFolders() {
  c_FilterHost& host = g_FilterHost;
  host.folderCount = 0;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((FilterFolder() + "*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found.cFileName[0] == '.') continue;
    // A name too long for its entry leaves the count alone, so the next folder takes the same
    // slot.
    if (Store(host.folders[host.folderCount], found.cFileName)) ++host.folderCount;
  } while (host.folderCount < kFilterFolderMax && FindNextFileA(find, &found));
  FindClose(find);
  return host.folderCount;
}

int FilterScanDlls(int folder) {
  c_FilterHost& host = g_FilterHost;
  if (folder < 0 || folder >= host.folderCount) return 0;
  const std::string dir = FilterFolder() + host.folders[folder] + "\\";
  // Provisional: the index of the folder's first plug-in in scan order. FilterSortByTitle computes
  // it anew.
  host.folderFirst[folder] = host.pluginCount;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((dir + "*.dll").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int added = 0;
  do {
    const std::string path = dir + found.cFileName;
    // Leaves the loop rather than the function, so the find handle is still closed.
    if (host.pluginCount >= kFilterScanMax) break;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !FilterIsPlugin(path.c_str())) continue;
    if (!Store(host.names[host.pluginCount], path)) continue;
    host.pluginFolder[host.pluginCount++] = folder;
    ++added;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return added;
}

void FilterSortByTitle() {
  c_FilterHost& host = g_FilterHost;
  struct Entry {
    std::string title, path;
    int32_t folder;
  };
  // Paths are copied out of the name table first, because the sorted order is written back over
  // the same entries. Each title costs another load of its DLL.
  std::vector<Entry> entries;
  for (int i = 0; i < host.pluginCount; ++i) entries.push_back({TitleOf(host.names[i]), host.names[i], host.pluginFolder[i]});
  // Titles compare byte by byte, and equal ones keep their scan order. A DLL that gives no title
  // sorts to the front.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.title < b.title; });
  // -1 marks a folder without plug-ins. If the sorted plug-ins belong to folders 1, 0, 1,
  // folderFirst[0] becomes 1 and folderFirst[1] becomes 0; a folder's plug-ins need not be
  // adjacent.
  for (int k = 0; k < host.folderCount; ++k) host.folderFirst[k] = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    Store(host.names[i], entries[i].path);
    host.pluginFolder[i] = entries[i].folder;
    int32_t& first = host.folderFirst[entries[i].folder];
    if (first < 0) first = static_cast<int32_t>(i);
  }
}

int FilterScanAll() {
  c_FilterHost& host = g_FilterHost;
  if (host.scanned) return host.pluginCount;
  // Without the blocks nothing is marked as scanned, so a later call tries again; once past this
  // test, even an empty result is final.
  if (!host.nameBlock || !host.folderBlock) return 0;
  host.scanned = 1;
  PlatWaitCursor wait;
  host.pluginCount = 0;
  for (int k = 0, n = FilterScanFolders(); k < n; ++k) FilterScanDlls(k);
  FilterSortByTitle();
  return host.pluginCount;
}

int FilterCallOption(CanvData* canvas, HMODULE module) {
  const FilterEntries entries = FilterEntriesOf(module);
  const FilterOptionFn option =
      reinterpret_cast<FilterOptionFn>(reinterpret_cast<void*>(GetProcAddress(module, "FilterOption")));
  if (!entries.getTitle || !option) return 0;
  char title[2 * FILTER_TITLE_SIZE] = {};
  // Starting at -1 means that a plug-in which never writes its kind is refused below.
  int32_t aux = 0, kind = -1;
  entries.getTitle(g_hFrameWnd, title, &aux, &kind);
  if (kind < 0) return 0;
  // Has to come before the box is read: this call sets left, top, right and bottom for the run.
  void* param = FilterMakeParams(kind, canvas);
  const c_FilterHost& host = g_FilterHost;
  if (kind < FILTER_KIND_LINE) {
    if (host.right < host.left || host.bottom < host.top) return 0;
    // The box is in canvas coordinates and the cut wants plane coordinates. With the plane at x =
    // 100, a box from 120 to 180 is cut from 20 to 80.
    const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
    if (!FilterPlaneToDib(canvas, host.left - plane->x, host.top - plane->y, host.right - plane->x,
                          host.bottom - plane->y))
      return 0;
  }
  const std::string folder = FilterFolder();
  option(g_hFrameWnd, folder.c_str(), param);
  if (kind < FILTER_KIND_LINE) FilterFreeDib();
  return 1;
}

int FilterHasHelp(const char* path) {
  if (!path) return 0;
  std::string help = path;
  const size_t dot = help.find_last_of('.');
  const size_t slash = help.find_last_of("\\/");
  // A dot before the last separator belongs to a folder name: "a.b\tool" has no extension and
  // gives 0, while "a\tool.dll" is tested as "a\tool.hlp".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
  help = help.substr(0, dot) + ".hlp";
  return FileExists(help.c_str());
}
