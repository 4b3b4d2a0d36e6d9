// The brush panel: a floating tool window with a caption strip and one of
// two pages, the grid of pen presets (page 0) or the pen-size page with the
// size and tip shape of the shape-painting tools (page 1). The frame
// toggles it with CMD_VIEW_BRUSH_PANEL; its place is kept in the settings.
#pragma once

#include <windows.h>

// Sent to the panel with the page number in wParam: shows that page.
constexpr UINT kBrushPageMsg = WM_USER + 15;

// Dialog procedure of the modeless brush panel (IDD_BRUSH_PANEL).
INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM);
// Dialog procedure of the pen-size page (IDD_PEN_SIZE_PAGE).
INT_PTR CALLBACK PenSizePageProc(HWND, UINT, WPARAM, LPARAM);

// The frame timer's re-format of the size field: while the panel exists,
// the field shows the shape size once its text differs from it.
void PenSizePageSync();
