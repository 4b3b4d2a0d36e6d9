// The layer tool (tool 20014, current when the program starts): a click
// picks the layer under the cursor and frames it, a drag of the framed
// layer moves it, and the right button on the framed layer opens the layer
// menu (options, bring to front, forward, send to back, backward, delete).
// The frames are drawn in the inverting raster mode with every tool's
// outline while record 9 of the canvas's shapes has the layer tool's kind.
#pragma once

#include <cstdint>

struct CanvData;

// Layer-frame states kept in a layer's colour-plane record.
constexpr int32_t kLayerUnframed = 0;
constexpr int32_t kLayerFramed = 2;

// Left button: pick, then a click frames the layer and makes it current, a
// drag of more than 4 pixels of an already framed layer hands over to the
// canvas's layer drag. Returns 1.
int32_t SelLayerDown(CanvData* canvas);
// Right button: a layer not framed yet is picked as by a click; on the
// framed one the layer menu opens. Returns 1.
int32_t SelLayerPopup(CanvData* canvas);
// Frames the layer alone, shows the layer frames on the canvas, repaints
// it and makes the layer's colour plane current.
void SelLayerFrame(CanvData* canvas, int layer);
// Draws (or erases) the frames of the framed layers; 0 when the canvas shows
// no layer frames.
int32_t SelLayerXor(CanvData* canvas);
// The frame of one layer with its corner squares; nothing for the base
// layer or a layer without a frame.
void SelLayerDraw(CanvData* canvas, int planeIndex);
// The topmost layer whose rectangle holds the canvas point, hidden layers
// skipped when asked; the base layer when none does.
int SelLayerAt(const CanvData* canvas, int x, int y, bool skipHidden);
