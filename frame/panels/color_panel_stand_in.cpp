// Stand-in until the colour panel is written: see color_panel.h.
#include "frame/panels/color_panel.h"

#include "frame/controls/stand_in_proc.h"

INT_PTR CALLBACK ColorPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

LUMIVO_DEFAULT_WNDPROC(PalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexPalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexSelBaseProc)
LUMIVO_DEFAULT_WNDPROC(TexResizeViewProc)
