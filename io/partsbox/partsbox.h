// The parts box: a modal browser that shows the picture files of one folder
// as a scrolling grid of thumbnails and returns the file the user picks. The
// thumbnails are made one at a time by a loader thread and kept in the
// thumbnail cache (thumb_cache.h) while the box is open.
#pragma once

#include <windows.h>

// The parts box on folder (ending with a backslash; a file path shows the
// file's folder). pattern is "*." and one extension, or "*.*" for every
// extension a reader plug-in lists; caption replaces the dialog's. 1 with
// the chosen file's full path in chosen (256 bytes), 0 when cancelled or
// when folder has no backslash.
int PartsBoxShow(HWND owner, const char* folder, char* chosen, const char* pattern, const char* caption);

// Window procedures of the parts box's grid (PartsBoxBaseClass) and of its
// thumbnail cells (PartsBoxThmlClass); the frame registers both classes,
// the cells with double clicks.
LRESULT CALLBACK PartsBoxBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PartsCellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The grid's child id in the dialog.
constexpr int kPartsBoxGridId = 100;
