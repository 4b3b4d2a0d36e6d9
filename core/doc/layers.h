// Layers and planes of a document: the rules that keep the plane table
// consistent, and the operations that add, delete, move and free layers and
// planes. Layers fill the table from layer 0 (the base layer, never deleted or
// moved) upward without gaps; a layer exists while its colour plane has an
// image, and its mask planes follow the alpha plane without gaps. Everything
// here runs on the user-interface thread.
#pragma once

#include <cstdint>

struct CanvData;
struct PlaneData;

// String-table ids of the names and messages.

// Undo levels of the planes of a new canvas and of every layer added later.
constexpr int kLayerUndoDepth = 30;

// The rectangle of a layer in canvas pixels: the colour plane's position with
// its image's size (the record's size while it has none).
struct LayerBox {
  int x, y, width, height;
  bool HasRow(int row) const { return row >= y && static_cast<int64_t>(row) < static_cast<int64_t>(y) + height; }
  int64_t Right() const { return static_cast<int64_t>(x) + width - 1; }
};
LayerBox CanvLayerBox(const CanvData* canvas, int layer);

// The number of consecutive existing layers from layer 0 (at most 128).
int CanvLayerCount(const CanvData* canvas);
bool CanvLayerExists(const CanvData* canvas, int layer);
// True when the plane index names a plane with an image.
bool CanvPlaneExists(const CanvData* canvas, int planeIndex);

// Sets the text of a plane's name, cut at a character boundary.
void PlaneSetName(PlaneData* plane, const char* name);

// A new white, fully transparent layer in the first free slot: its colour
// plane's index, or -1 when 128 layers exist or an image cannot be made.
// Named "レイヤー<n>" with the smallest n that no layer has yet. Marks the
// canvas modified.
int LayerAdd(CanvData* canvas, int x, int y, int width, int height);
// Deletes a layer other than the base layer (which shows a message); the
// layers above move down. The current plane stays on the layer the user was
// on (the layer below when that was the deleted one); the history is emptied
// and every plane gets 100 undo levels.
void LayerDelete(CanvData* canvas, int layer);
// Moves a layer to another slot, the layers between closing the gap. Slot 0
// is refused with a message. The current plane, the remembered plane and the
// history entries follow their layers. Returns 1 when moved, else 0.
int LayerMove(CanvData* canvas, int from, int to);
// Where a layer is after moving the layer from to slot to.
int LayerAfterMove(int layer, int from, int to);

// Undo depth and recording of every plane of one layer.
void LayerSetUndoDepth(CanvData* canvas, int depth, int layer);
void LayerEnableUndo(CanvData* canvas, int flag, int layer);

// Frees every image and cached bitmap of the plane table and the selection
// mask.
void CanvFreeLayers(CanvData* canvas);
// Zeroes the current plane's high-precision image when it has one.
void PlaneClearDbl(CanvData* canvas);

// Operations that no menu item or button reaches.
//
// A layer of the committed selection's box holding the current layer's
// colours, its alpha cut by the selection mask: its colour plane's index or -1.
int LayerNewFromSel(CanvData* canvas);
// Composites the base layer and the layers up to the current one into the
// base colour plane (the base read raw) and deletes the merged layers; 1, or
// 0 when the current layer is the base layer or memory is short. The Exif
// block stays.
int LayerMergeToBase(CanvData* canvas);
// A copy of a layer's colour and alpha in the first free slot; its colour
// plane's index or -1.
int LayerDuplicate(CanvData* canvas, int planeIndex);
// A canvas-sized layer holding the composite of the canvas, opaque, or with
// the layers' combined alpha when withAlpha is set; its colour plane's index
// or -1.
int LayerAddFlattened(CanvData* canvas, int withAlpha);
// An 8-bit plane in the first free plane slot of the layer, filled with fill
// and named "<d>T" (transparency non-zero) or "<d>M": its index or -1.
int PlaneAdd(CanvData* canvas, int planeIndex, int transparency, int fill);
// Deletes a mask plane (never the colour or alpha plane); the planes above
// move down. Returns the deleted plane's number or -1.
int PlaneDelete(CanvData* canvas, int planeIndex);
