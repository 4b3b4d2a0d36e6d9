// Corrections of the whole canvas: the canvas-size dialog, the alpha cut
// inside the selection, the flips and the channel copy.
//
// STAND-IN until they are written (canvas_stand_in.cpp): nothing is changed,
// and every caller is told so.
#pragma once

#include <windows.h>

struct CanvData;

// The canvas-size dialog: non-zero on OK after writing the new geometry.
int CanvResizeOpen(CanvData* canvas);
// Clears the selected part of the current plane after a cut.
int SelClearAlpha(CanvData* canvas);
// Mirror every plane of the canvas left to right, or top to bottom.
int CanvFlipH(CanvData* canvas);
int CanvFlipV(CanvData* canvas);
// Channel copy: non-zero when something changed.
int ChCopyRun(HWND canvasWindow);
