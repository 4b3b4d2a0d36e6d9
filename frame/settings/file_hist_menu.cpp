/*
 * Mirrors the recent-file list into both main menus by taking all its items out and appending them
 * again. The items carry no record of their own: removal works out their commands from the list's
 * current count. Each change therefore runs in the order remove, change the list, add.
 */
#include "frame/settings/file_hist_menu.h"

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "frame/controls/frame_windows.h"
#include "frame/settings/file_hist.h"

namespace {

// The menu shows '&' as the mark of the next letter; a path shows it
// doubled.
void MenuText(const char* path, char* out, size_t capacity) {
  char shortened[kPathMax];
  ShortenPath(path, shortened);
  size_t at = 0;
  // A pass writes at most two bytes, a doubled '&' or a double-byte character, and the third is
  // kept for the closing zero. "A&B" comes out as "A&&B".
  for (const char* p = shortened; *p && at + 3 <= capacity;) {
    const char* next = DbcsNext(p);
    if (*p == '&') out[at++] = '&';
    while (p < next) out[at++] = *p++;
  }
  out[at] = 0;
}

void RedrawMenuBar() {
  if (g_hFrameWnd) DrawMenuBar(g_hFrameWnd);
}

}  // namespace

void FileHistMenuRemove(HMENU menu) {
  HMENU file = menu ? GetSubMenu(menu, 0) : nullptr;
  if (!file) return;
  const int count = FileHistCount();
  if (count > 0) DeleteMenu(file, CMD_RECENT_SEPARATOR, MF_BYCOMMAND);
  for (int i = 0; i < count; ++i) DeleteMenu(file, CMD_RECENT_FIRST + i, MF_BYCOMMAND);
  RedrawMenuBar();
}

void FileHistMenuAdd(HMENU menu) {
  HMENU file = menu ? GetSubMenu(menu, 0) : nullptr;
  if (!file) return;
  const int count = FileHistCount();
  if (count > 0) AppendMenuA(file, MF_SEPARATOR, CMD_RECENT_SEPARATOR, nullptr);
  for (int i = 0; i < count; ++i) {
    // A path made up of '&' alone would double in length.
    char text[2 * kPathMax];
    MenuText(g_FileHist.path[i], text, sizeof(text));
    AppendMenuA(file, MF_STRING, CMD_RECENT_FIRST + i, text);
  }
  RedrawMenuBar();
}

void FileHistAdd(const char* path) {
  FileHistMenuRemove(g_AppState.menuInit);
  FileHistMenuRemove(g_AppState.menuChild);
  FileHistInsert(path);
  FileHistMenuAdd(g_AppState.menuInit);
  FileHistMenuAdd(g_AppState.menuChild);
}

void FileHistClear() {
  FileHistMenuRemove(g_AppState.menuInit);
  FileHistMenuRemove(g_AppState.menuChild);
  // Emptied only after the removal: with a count of 0, FileHistMenuRemove would leave the old
  // items standing.
  FileHistEmpty();
  FileHistMenuAdd(g_AppState.menuInit);
  FileHistMenuAdd(g_AppState.menuChild);
}
