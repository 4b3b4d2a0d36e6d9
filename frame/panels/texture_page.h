// The colour panel's texture page: 64 texture slots of the program folder's
// pattern folder as a scrolling grid of cached cells. A left click makes a
// slot the brush's pattern after the texture dialog, a right click imports a
// picture into the slot.
//
// STAND-IN until the texture page is written (texture_stand_in.cpp): the
// page and its windows exist and show nothing of their own.
#pragma once

#include <windows.h>

// Empties the grid's state (at every creation of the colour panel).
void TexGridReset();

// Dialog procedure of the texture page (IDD_PALETTE_PAGE).
INT_PTR CALLBACK TexturePageProc(HWND, UINT, WPARAM, LPARAM);
// The scrolling base of the grid (TexSelBaseClass) and one cell
// (TexPalPokClass, id = cell number).
LRESULT CALLBACK TexSelBaseProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TexPalPokProc(HWND, UINT, WPARAM, LPARAM);
// The texture dialog's preview (TexResizeViewClass).
LRESULT CALLBACK TexResizeViewProc(HWND, UINT, WPARAM, LPARAM);
