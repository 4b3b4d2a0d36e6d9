// The tool-options bar under the main tool bar (class ToolBarClass3, child
// id 11 of the main frame): the four tabs that choose the tool palette's
// group, the swatch of the current colour or pattern, the paint opacity as a
// draggable bar and the feather amount of selections as a number field.
#pragma once

#include <windows.h>

LRESULT CALLBACK ToolBarProc3(HWND, UINT, WPARAM, LPARAM);

// Repaints the swatch (after the colour or the pattern changed).
void ToolBar3RefreshSwatch();
// The frame timer's re-format of the feather field: the field shows the
// amount once its text differs from it.
void ToolBar3SyncFeather();
