// Committing the working shape of a canvas: the shape (record 5) is
// rasterised into the selection mask and becomes the committed selection
// (record 0). Also the classification of shape kinds and deselecting.
#pragma once

#include <cstdint>

struct CanvData;

// Marks the mask for a rebuild before the next command, makes a fresh mask
// (a magic-wand shape adds to the mask there is; a mask-only selection keeps
// its mask as it was before any feathering), orders the box (not a line's),
// deletes the bezier draft file, rasterises by kind, repaints the display
// window when repaint is set, and copies record 5 into record 0.
void SelCommit(CanvData* canvas, int repaint);

// Rebuilds a selection mask marked stale: commits the working shape, then
// softens the mask by the feather amount of the tool-options bar (when the
// softening cannot be made, the memory message and the mask as drawn).
void CanvUpdateSelMask(CanvData* canvas);

// Whether the working shape's kind has an area and an outline.
void SelKindClass(CanvData* canvas, int* hasArea, int* hasOutline);
void SelKindClassOf(int kind, int* hasArea, int* hasOutline);

// Rasterisers of the rectangle and the polygon: the mask 255 outside the
// shape and 0 inside. The polygon's box becomes the bounding box of its
// points inside the canvas; 0 when the polygon has fewer than 3 points.
void SelBoxRaster(CanvData* canvas);
int32_t SelPolyRaster(CanvData* canvas);

// Deselects: the outlines erased, a bezier path emptied, the working and
// the committed shape kind 0 over the whole canvas, the mask freed.
void SelNone(CanvData* canvas);
