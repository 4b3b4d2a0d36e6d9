// The parts box: a browser of material images with cached thumbnails.
//
// STAND-IN until the parts box is written (partsbox_stand_in.cpp): it comes
// back cancelled, and its windows take the default handling of every
// message.
#pragma once

#include <windows.h>

// The parts box on folder: non-zero with the chosen file's path, 0 when
// cancelled.
int PartsBoxShow(HWND owner, const char* folder, char* chosen, const char* filter, const char* caption);

// Window procedures of the parts box's grid and thumbnail cells.
LRESULT CALLBACK PartsBoxBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PartsCellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
