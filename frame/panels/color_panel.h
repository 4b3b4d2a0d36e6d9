// The colour panel with its palette, its texture page and the texture size
// dialog's preview. Until they are written the panel's dialog procedure
// handles nothing of its own and the windows take the default handling of
// every message (color_panel_stand_in.cpp).
#pragma once

#include <windows.h>

// Dialog procedure of the modeless colour panel.
INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM);

LRESULT CALLBACK PalPokProc(HWND, UINT, WPARAM, LPARAM);         // palette swatch
LRESULT CALLBACK TexPalPokProc(HWND, UINT, WPARAM, LPARAM);      // texture cell
LRESULT CALLBACK TexSelBaseProc(HWND, UINT, WPARAM, LPARAM);     // texture page
LRESULT CALLBACK TexResizeViewProc(HWND, UINT, WPARAM, LPARAM);  // texture resize preview
