// The working state of the layer options dialog and its arithmetic: the
// opacity in per cent against the record's transparency 0..255, the drag
// bar's knob, and what opening, OK and Cancel do to the layer's record, the
// canvas's current plane and the dim-outside-the-layer option. Pure
// functions over the document records; the dialog's window side is in
// layer_opt_dlg.h.
#pragma once

#include <cstdint>

#include "core/model/plane_data.h"

struct CanvData;

// Transparency 0..255 (0 opaque) in per cent and back, rounded.
int LayerOptPercentOf(int transparency);
int LayerOptTransparencyOf(int percent);

// The drag bar of width w: the knob's centre for an opacity 0..100, and the
// opacity under column x (clamped). A bar narrower than 10 pixels has its
// knob at 4 and gives 0 or 100.
int LayerOptKnobX(int opacity, int width);
int LayerOptOpacityAt(int x, int width);

// One run of the dialog. The record keeps its transparency 0..255 all along,
// so that every repaint of the canvas composites the layer as it will be;
// the opacity in per cent lives here and reaches the record only once the
// user has changed it, so that opening and OK leave an unrounded
// transparency as it was.
struct LayerOptSession {
  CanvData* canvas;
  int32_t planeIndex;     // the layer's colour plane
  PlaneData backup[kPlanesPerLayer];  // the layer's records before the opening
  int32_t savedCurPlane;  // the canvas's current plane before the opening
  int32_t savedDim;       // the dim option before the opening
  int32_t opacity;        // 0..100
  int32_t opacityChanged;
};

// Remembers the record, the current plane and the dim option, makes the
// layer's plane current and switches the dim option on. False (nothing
// changed) when the plane index names no existing layer.
bool LayerOptBegin(LayerOptSession* s, CanvData* canvas, int planeIndex, int32_t* dimOption);
PlaneData* LayerOptRecord(const LayerOptSession* s);
// A new opacity (clamped to 0..100); the record follows when it differs
// from the one shown so far or was changed before.
void LayerOptSetOpacity(LayerOptSession* s, int opacity);
// The name from the edit's text, cut on a character boundary.
void LayerOptSetName(LayerOptSession* s, const char* text);
// The layer's position, kept within 0..canvas width and 0..canvas height;
// every plane of the layer moves with its colour plane, since the row
// access places each plane by its own record.
void LayerOptSetX(LayerOptSession* s, int x);
void LayerOptSetY(LayerOptSession* s, int y);
// OK keeps the record and marks the canvas modified; Cancel puts every byte
// of the record back. Either way the current plane and the dim option are
// what they were.
void LayerOptEnd(LayerOptSession* s, bool ok, int32_t* dimOption);
