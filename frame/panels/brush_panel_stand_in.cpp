// Stand-in until the brush panel is written: see brush_panel.h.
#include "frame/panels/brush_panel.h"

INT_PTR CALLBACK BrushPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
