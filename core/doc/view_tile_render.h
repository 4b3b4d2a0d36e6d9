// The pictures of the view tiles of a redraw: each tile's image rectangle
// rendered by the current plane's display kind and zoomed by nearest pixel,
// ready to be drawn at its view position. The tiles of one redraw are
// rendered on the worker threads at once.
#pragma once

#include <vector>

#include "core/doc/view_tiles.h"

struct CanvData;
struct DibRec;

// One rendered tile: a new 32-bit record (null when it cannot be made) and
// the view pixel of its top-left corner. At a zoom other than 100 per cent
// it shows whole image pixels, so it may start a little before the tile.
struct RenderedTile {
  DibRec* bitmap;
  int x, y;
};

// The picture of one tile, with overlays and without raw base, not dithered.
RenderedTile CanvRenderViewTile(CanvData* canvas, const ViewTile& tile);

// The pictures of count tiles, in their order, each dithered for the screen
// where it lands. The caller frees the bitmaps.
std::vector<RenderedTile> CanvRenderViewTiles(CanvData* canvas, const ViewTile* tiles, int count);
