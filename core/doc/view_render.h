// Rendering an image rectangle as the display window shows it, by the
// current plane's display kind: the composite of the layers for a colour
// plane, or the current layer and one of its 8-bit planes for the others.
// Every call returns a new 32-bit record of the inclusive canvas rectangle
// (row 0 is canvas row y0), or null when it cannot be made; rectangles may
// reach outside the canvas.
#pragma once

struct CanvData;
struct DibRec;

// By the current plane's display kind: 1 and 12 the composite, 0 the current
// layer over white, 10 the plane in red, 11 the layer tinted by the plane,
// 13 the plane in grey; null for any other kind.
DibRec* CanvRender(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int rawBase);

// The same into an existing 32-bit record whose top-left pixel is canvas
// pixel (x0, y0), for callers that render a picture in strips or single rows
// through one record. 0 when the record is not 32 bits or the kind is
// unknown.
int CanvRenderInto(CanvData* canvas, int x0, int y0, DibRec* out, int overlays, int rawBase);

// The current layer alone over a solid grey (all four bytes = grey): on the
// layer each channel becomes MulTable[L][a] + MulTable[grey][255 - a], a the
// effective alpha; transparency and blend mode play no part. The overlays
// are those of the composite, on the rows the layer covers.
DibRec* CanvRenderLayer(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int grey);

// The views of plane `plane` (1-7; any other number reads as 0) of the
// current layer, v being its value (255 - value for plane 2 in the tint and
// grey views):
// red: the layer over black with the red byte replaced by the plane's value;
// tint: black, and on the layer MulTable[L][255 - v] per channel of the
// layer over black; grey: black, and on the layer (v, v, v).
DibRec* CanvRenderPlaneRed(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays);
DibRec* CanvRenderPlaneTint(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays);
DibRec* CanvRenderPlaneGrey(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays);
