// Stand-in until the colour picker exists: see color_dlg.h.
#include "frame/dialogs/color_dlg.h"

#include "frame/controls/not_yet.h"

int ShowColorDlg(HWND, int*, int*, int*, const char*) { return NotYet(0); }
