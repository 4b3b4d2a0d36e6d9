// Stand-ins until the tablet input exists: see tablet.h.
#include "tools/tablet/tablet.h"

int32_t TabletIsOpen() { return 0; }
int32_t TabletPressure(int*, int*) { return 0; }
int32_t TabletReadPacket(int, int*, int*) { return 0; }

#ifdef _WIN32
void TabletCurveBuild() {}
void TabletInit() {}
void TabletCursorInfo() {}
void TabletClose() {}
INT_PTR CALLBACK TabletDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
#endif
