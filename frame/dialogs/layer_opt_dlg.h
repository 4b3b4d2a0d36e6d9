// The layer options dialog. Until it is written it answers as cancelled
// (layer_opt_dlg_stand_in.cpp).
#pragma once

#include <windows.h>

struct CanvData;

// Non-zero on OK; 0 when cancelled.
int ShowLayerOptDlg(HWND owner, CanvData* canvas, int planeIndex);
