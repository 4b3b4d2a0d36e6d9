// Window procedures of the tool palette along the frame's left edge (class
// ToolBarClass2, child id 10 of the main frame), of its buttons
// (ToolBarIconClass2, child id = the index in the palette table of
// frame/bars/tool_palette_table.h) and of the pen-mode button (PenIconClass)
// that the correction dialogs place as their brush button.
#pragma once

#include <windows.h>

LRESULT CALLBACK ToolBarProc2(HWND, UINT, WPARAM, LPARAM);      // the palette
LRESULT CALLBACK ToolBarIconProc2(HWND, UINT, WPARAM, LPARAM);  // one of its buttons
LRESULT CALLBACK PenIconProc(HWND, UINT, WPARAM, LPARAM);       // the pen-mode button

// The palette's button of a tool, null while there is no palette or the
// tool has no button.
HWND ToolBar2ButtonOf(int command);
// Repaints the palette's button of a tool, when there is one.
void ToolBar2RepaintTool(int command);
