// The brush panel with its pen-preset and pen-size pages. Until it is
// written its dialog procedure handles nothing of its own
// (brush_panel_stand_in.cpp).
#pragma once

#include <windows.h>

// Dialog procedure of the modeless brush panel.
INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM);
