// Conversions between image pixels and view pixels (pixels of the zoomed
// picture as the display window shows it, (0, 0) at the picture's top-left).
// The zoom is the canvas's per-cent value; 100 is tested by exact equality.
//
// Below 100 an image pixel shows at trunc(x * zoom * 0.01) and a view pixel
// shows the first image pixel that lands on it; above 100 a view pixel shows
// image pixel trunc(v * 100 / zoom) and an image pixel starts at the first
// view pixel that shows it. The CanvCalc forms compute; the others give the
// same values and are the ones callers use.
#pragma once

struct CanvData;

int CanvGetZoomedWidth(const CanvData* canvas);
int CanvGetZoomedHeight(const CanvData* canvas);

int CanvCalcImageToViewX(const CanvData* canvas, int x);
int CanvCalcImageToViewY(const CanvData* canvas, int y);
int CanvCalcViewToImageX(const CanvData* canvas, int v);
int CanvCalcViewToImageY(const CanvData* canvas, int v);

int CanvImageToViewX(const CanvData* canvas, int x);
int CanvImageToViewY(const CanvData* canvas, int y);
int CanvViewToImageX(const CanvData* canvas, int v);
int CanvViewToImageY(const CanvData* canvas, int v);
