// Stand-in until the texture page is written: see texture_page.h.
#include "frame/panels/texture_page.h"

#include "frame/controls/stand_in_proc.h"

void TexGridReset() {}

INT_PTR CALLBACK TexturePageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LUMIVO_DEFAULT_WNDPROC(TexSelBaseProc)
LUMIVO_DEFAULT_WNDPROC(TexPalPokProc)
LUMIVO_DEFAULT_WNDPROC(TexResizeViewProc)
