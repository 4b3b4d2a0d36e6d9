// The layer options dialog (IDD_LAYER_OPT): the name, opacity, blend mode
// and position of one layer, previewed on the canvas while the dialog is
// open; Cancel gives everything back.
#pragma once

#include <windows.h>

struct CanvData;

// Runs the dialog on the owner for the layer of the colour plane index. 1
// on OK (the canvas is marked modified), 0 when cancelled (the layer's
// record is as it was). Either way the canvas's current plane and the dim
// option are put back and the display window is repainted. No undo level
// is recorded.
int ShowLayerOptDlg(HWND owner, CanvData* canvas, int planeIndex);
