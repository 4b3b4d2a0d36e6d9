// Window procedures of the main tool bar (class ToolBarClass, child id 3 of
// the main frame), of its buttons (ToolBarIconClass, child id = the index in
// the command table of frame/bars/tool_bar_table.h) and of the tooltip popup
// class ToolTipClass.
#pragma once

#include <windows.h>

LRESULT CALLBACK ToolBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolBarIconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_USER + 16 with a text pointer in lParam replaces the text, resizes and
// repaints.
LRESULT CALLBACK ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
