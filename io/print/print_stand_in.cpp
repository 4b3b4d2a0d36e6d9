// Stand-ins until printing exists: nothing is printed.
#include "io/print/print.h"

#include "frame/controls/stand_in_proc.h"

void PrtShowDlg(HWND, CanvData*) {}

LUMIVO_DEFAULT_WNDPROC(PrtViewWndProc)
