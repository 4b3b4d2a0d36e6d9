// The tool-options bar under the main tool bar. Until it is written its
// window takes the default handling of every message and shows nothing of
// its own (options_bar_stand_in.cpp).
#pragma once

#include <windows.h>

LRESULT CALLBACK ToolBarProc3(HWND, UINT, WPARAM, LPARAM);
