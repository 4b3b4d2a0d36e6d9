// The tool palette along the frame's left edge, its buttons and the pen-mode
// button. Until they are written their windows take the default handling of
// every message and show nothing of their own (tool_palette_stand_in.cpp).
#pragma once

#include <windows.h>

LRESULT CALLBACK ToolBarProc2(HWND, UINT, WPARAM, LPARAM);      // the palette
LRESULT CALLBACK ToolBarIconProc2(HWND, UINT, WPARAM, LPARAM);  // one of its buttons
LRESULT CALLBACK PenIconProc(HWND, UINT, WPARAM, LPARAM);       // the pen-mode button
