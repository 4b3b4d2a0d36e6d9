// Stand-ins until the small frame dialogs are written: see small_dlgs.h.
#include "frame/dialogs/small_dlgs.h"

int ShowAboutDlg(HWND) { return 0; }
int ShowDispOptDlg(HWND) { return 0; }
int ShowChanLockDlg(HWND) { return 0; }
int ShowResizeDupDlg(HWND, int*, int*) { return 0; }
int ShowRulerDlg(HWND, int) { return -1; }
int ShowGridDlg(HWND, int32_t*) { return 0; }
int ShowClearDlg(HWND) { return -1; }
int ShowNameDlg(HWND, char*, int) { return 0; }
int ShowSelAmountDlg(HWND, int, int*) { return 0; }
