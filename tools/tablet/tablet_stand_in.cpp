// Stand-ins until the tablet input exists: see tablet.h.
#include "tools/tablet/tablet.h"

void TabletCurveBuild() {}
void TabletInit() {}
void TabletCursorInfo() {}
void TabletClose() {}
INT_PTR CALLBACK TabletDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
