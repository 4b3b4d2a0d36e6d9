/*
 * Edits a layer's records in place while a session keeps what is needed to undo it. LayerOptBegin
 * must succeed first, because the setters and LayerOptEnd reach the layer through the canvas and
 * plane index it stores. LayerOptEnd then keeps or restores the records.
 */
#include "frame/dialogs/layer_opt_calc.h"

#include <algorithm>

#include "core/doc/canv_edit.h"
#include "core/doc/layers.h"
#include "core/model/canv_data.h"

// Integer rounding makes the trip lossy: transparency 1 gives (100 + 128) / 255 = 0 per cent,
// which converts back to 0, not 1.
int LayerOptPercentOf(int transparency) { return (std::clamp(transparency, 0, 255) * 100 + 128) / 255; }
int LayerOptTransparencyOf(int percent) { return (std::clamp(percent, 0, 100) * 255 + 50) / 100; }

// The knob travels width - 9 pixels starting at column 4: with width 109, opacity 50 gives 50 *
// 100 / 100 + 4 = 54.
int LayerOptKnobX(int opacity, int width) {
  return std::clamp(opacity, 0, 100) * std::max(width - 9, 0) / 100 + 4;
}

// Reverses LayerOptKnobX: column 54 of width 109 gives (5400 - 400) / 100 = 50. The minimum
// divisor of 1 avoids dividing by zero on a bar 9 pixels wide.
int LayerOptOpacityAt(int x, int width) {
  return std::clamp((x * 100 - 400) / std::max(width - 9, 1), 0, 100);
}

bool LayerOptBegin(LayerOptSession* s, CanvData* canvas, int planeIndex, int32_t* dimOption) {
  if (!canvas || !PlaneIndexValid(planeIndex) || !CanvLayerExists(canvas, PlaneLayerOf(planeIndex))) return false;
  s->canvas = canvas;
  // Whichever plane of the layer was passed in, the session works on its colour plane.
  s->planeIndex = PlaneIndexOf(PlaneLayerOf(planeIndex), kPlaneColor);
  for (int p = 0; p < kPlanesPerLayer; ++p) s->backup[p] = canvas->planes[PlaneLayerOf(s->planeIndex)][p];
  s->savedCurPlane = canvas->curPlane;
  s->savedDim = *dimOption;
  s->opacity = 100 - LayerOptPercentOf(s->backup[kPlaneColor].transparency);
  s->opacityChanged = 0;
  canvas->curPlane = s->planeIndex;
  *dimOption = 1;
  return true;
}

PlaneData* LayerOptRecord(const LayerOptSession* s) { return CanvPlane(s->canvas, s->planeIndex); }

void LayerOptSetOpacity(LayerOptSession* s, int opacity) {
  opacity = std::clamp(opacity, 0, 100);
  // A record with transparency 1 shows as opacity 100; setting 100 again returns here and keeps
  // the 1. After a first change, equal values are written too.
  if (opacity == s->opacity && !s->opacityChanged) return;
  s->opacity = opacity;
  s->opacityChanged = 1;
  LayerOptRecord(s)->transparency = LayerOptTransparencyOf(100 - opacity);
}

void LayerOptSetName(LayerOptSession* s, const char* text) { PlaneSetName(LayerOptRecord(s), text); }

namespace {

void MoveLayer(LayerOptSession* s, int x, int y) {
  PlaneData* planes = s->canvas->planes[PlaneLayerOf(s->planeIndex)];
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    // Planes without an image keep their position; the colour plane moves even when it has none.
    if (p != kPlaneColor && !planes[p].image) continue;
    planes[p].x = x;
    planes[p].y = y;
  }
}

}  // namespace

void LayerOptSetX(LayerOptSession* s, int x) {
  MoveLayer(s, std::clamp(x, 0, std::max(s->canvas->width, 0)), LayerOptRecord(s)->y);
}

void LayerOptSetY(LayerOptSession* s, int y) {
  MoveLayer(s, LayerOptRecord(s)->x, std::clamp(y, 0, std::max(s->canvas->height, 0)));
}

void LayerOptEnd(LayerOptSession* s, bool ok, int32_t* dimOption) {
  if (ok) CanvSetModified(s->canvas);
  else
    for (int p = 0; p < kPlanesPerLayer; ++p) s->canvas->planes[PlaneLayerOf(s->planeIndex)][p] = s->backup[p];
  s->canvas->curPlane = s->savedCurPlane;
  *dimOption = s->savedDim;
}
