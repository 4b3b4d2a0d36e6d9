// Stand-in until the layer options dialog is written: see layer_opt_dlg.h.
#include "frame/dialogs/layer_opt_dlg.h"

#include "frame/controls/not_yet.h"

int ShowLayerOptDlg(HWND, CanvData*, int) { return NotYet(0); }
