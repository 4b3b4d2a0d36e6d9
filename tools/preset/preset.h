// The pen-preset editor and the grid of pen presets on the brush panel.
//
// STAND-IN until the pen presets are written (preset_stand_in.cpp): the
// editor comes back cancelled, and the grid's windows take the default
// handling of every message.
#pragma once

#include <windows.h>

#include <cstdint>

int32_t PenEditDlg(HWND owner, int index);
// Window class and procedure of the preset grid, and the procedure of one
// pen entry of it.
extern const char SelPenBaseClass[];
LRESULT CALLBACK SelPenBaseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SelPenPenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
