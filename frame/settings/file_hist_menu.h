// The recent files as items at the end of the File menu (submenu 0) of the
// two main menus: a separator (CMD_RECENT_SEPARATOR) and one item per used
// entry, command CMD_RECENT_FIRST + i, showing the shortened path.
#pragma once

#include <windows.h>

#include "res/ids.h"

// Append or remove the items in submenu 0 of the menu (nothing when it has
// none) and redraw the frame's menu bar. Remove takes away as many items as
// the list holds, so the list must not change between the two.
void FileHistMenuAdd(HMENU menu);
void FileHistMenuRemove(HMENU menu);

// Put a path at the front of the list, or empty it, and rebuild the items
// of both main menus.
void FileHistAdd(const char* path);
void FileHistClear();
