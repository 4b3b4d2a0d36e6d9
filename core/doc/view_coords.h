// Conversions between image pixels and view pixels (pixels of the zoomed
// picture as the display window shows it, (0, 0) at the picture's top-left).
// The zoom is the canvas's per-cent value; 100 is tested by exact equality.
//
// Below 100 an image pixel shows at trunc(x * zoom * 0.01) and a view pixel
// shows the first image pixel that lands on it; above 100 a view pixel shows
// image pixel trunc(v * 100 / zoom) and an image pixel starts at the first
// view pixel that shows it. The CanvCalc forms compute; the others give the
// same values and are the ones callers use; they read the canvas's zoom
// maps, so the maps must be rebuilt whenever the zoom or the canvas size
// changes.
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

// Fills the canvas's four zoom maps for its zoom and size. Each entry holds
// the computed conversion of its index over the range the conversions read
// (view x 0..zoomed width below 100 per cent for the view-to-image maps,
// image x 0..width for the image-to-view maps); every other entry holds the
// width (view to image) or the zoomed width (image to view), and the same in
// y. One pass over each range: no entry is searched for.
void CanvBuildZoomMaps(CanvData* canvas);
