/*
 * Shows a loaded popup menu at the cursor and passes back the chosen command. A replacement answer
 * set through SelSetPopup takes every request instead, so the real menus are then neither opened
 * nor changed.
 */
#include "tools/select/sel_popup.h"

#include "core/model/app_state.h"

#ifdef _WIN32
#include <windows.h>

#include "core/plat/modal_loop.h"
#include "frame/controls/frame_windows.h"
#endif

namespace {

int ProgramMenu(int menu, int greyed) {
#ifdef _WIN32
  if (menu < 0 || menu >= kPopupMenuCount) return 0;
  HMENU popup = g_AppState.popupMenus[menu][1];
  if (!popup || !g_hFrameWnd) return 0;
  // The item is greyed in the shared menu itself, so it is enabled again after the modal call,
  // whatever was chosen.
  if (greyed) EnableMenuItem(popup, static_cast<UINT>(greyed), MF_BYCOMMAND | MF_GRAYED);
  POINT at;
  GetCursorPos(&at);
  const int command =
      ModalPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, g_hFrameWnd, nullptr);
  if (greyed) EnableMenuItem(popup, static_cast<UINT>(greyed), MF_BYCOMMAND | MF_ENABLED);
  return command;
#else
  (void)menu;
  (void)greyed;
  return 0;
#endif
}

SelPopupFn g_popup = nullptr;

}  // namespace

int SelPopup(int menu, int greyed) { return g_popup ? g_popup(menu, greyed) : ProgramMenu(menu, greyed); }

SelPopupFn SelSetPopup(SelPopupFn popup) {
  const SelPopupFn previous = g_popup;
  g_popup = popup;
  return previous;
}
