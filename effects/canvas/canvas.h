// Corrections of the whole canvas: the canvas-size dialog, the alpha cut
// inside the selection, the mirrors and the channel-copy dialog. What they
// compute is canvas_ops.h; this header adds the dialogs.
#pragma once

#include <windows.h>

#include "effects/canvas/canvas_ops.h"

struct CanvData;

// The canvas-size dialog for the canvas, owned by the main frame: on OK the
// new geometry goes into the new-canvas request (0 when a layer's size
// would fall below 1, which the user is told); 1 for OK, 0 for Cancel.
int CanvResizeOpen(CanvData* canvas);
INT_PTR CALLBACK CanvResizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The channel-copy dialog on the active canvas, then the copy: the
// dialog's result, 0 when it was cancelled or a choice named no channel.
int ChCopyRun(HWND canvasWindow);
INT_PTR CALLBACK ChCopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
