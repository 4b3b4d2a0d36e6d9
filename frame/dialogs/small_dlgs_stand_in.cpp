// Stand-ins until the small frame dialogs are written: see small_dlgs.h.
#include "frame/dialogs/small_dlgs.h"

#include "frame/controls/not_yet.h"

int ShowAboutDlg(HWND) { return NotYet(0); }
int ShowDispOptDlg(HWND) { return NotYet(0); }
int ShowChanLockDlg(HWND) { return NotYet(0); }
int ShowResizeDupDlg(HWND, int*, int*) { return NotYet(0); }
int ShowRulerDlg(HWND, int) { return NotYet(-1); }
int ShowGridDlg(HWND, int32_t*) { return NotYet(0); }
int ShowClearDlg(HWND) { return NotYet(-1); }
int ShowNameDlg(HWND, char*, int) { return NotYet(0); }
