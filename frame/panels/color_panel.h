// The colour panel: a floating tool window with a caption strip, tab
// buttons and one page at a time (the colour picker with the palette below
// it, the texture page). The frame toggles it with CMD_VIEW_COLOR_PANEL;
// its place is kept in the settings.
#pragma once

#include <windows.h>

// The notice that the current colour has changed (or is about to): sent to
// the panel, which passes it on to its picker page.
constexpr UINT kColorChangedMsg = WM_USER + 9;

// Dialog procedure of the modeless colour panel (IDD_COLOR_PANEL).
INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM);
// Dialog procedure of a palette page (IDD_PALETTE_PAGE): 56 swatches over
// the palette of pal.env. The picker page holds one; two may exist.
INT_PTR CALLBACK PalettePageProc(HWND, UINT, WPARAM, LPARAM);
// Window procedure of one swatch (class PalPokClass, id = swatch number): a
// left press takes its colour, a right press stores the current colour.
LRESULT CALLBACK PalPokProc(HWND, UINT, WPARAM, LPARAM);
