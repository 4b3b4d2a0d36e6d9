// The frame's answers to what the bars ask: see frame/bars/bar_port.h.
#include "frame/bars/bar_port.h"

#include "core/model/canv_data.h"
#include "frame/canvas/canv_view.h"
#include "frame/main/frame_wnd.h"

void BarSetCanvasZoom(CanvData* canvas, double zoom) { CanvSetZoom(canvas->hCanvas, canvas, zoom); }

void BarRelayoutFrame() { FrameRelayout(); }
