// The window of a vertically scrolling grid of equal square cells, each a
// child window whose id is its index: made on creation, laid out on every
// size change, scrolled by the bar and forgotten on destruction.
#pragma once

#include <windows.h>

#include "tools/preset/preset_edit.h"

struct CellGridWnd {
  HWND* cells;            // count entries, null until made
  int count, side;        // the cells and their side in pixels
  const char* cellClass;  // window class of a cell
  PenGridLayout layout;
};

// Handles WM_CREATE, WM_SIZE, WM_VSCROLL and WM_DESTROY of the grid's
// window; every other message takes the default handling.
LRESULT CellGridWndProc(CellGridWnd* grid, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
