// The pictures of the view tiles of a redraw: each tile's image rectangle
// rendered by the current plane's display kind and zoomed by nearest pixel,
// ready to be drawn at its view position. The tiles of one redraw are
// rendered on the worker threads at once.
#pragma once

#include "core/doc/view_tiles.h"

struct CanvData;
struct DibRec;

// Where a tile's picture lies in the view: its top-left view pixel and its
// size. At a zoom other than 100 per cent it shows whole image pixels, so it
// may start a little before the tile and end a little after it.
struct TilePlace {
  int x, y, width, height;
};
TilePlace CanvViewTilePlace(const CanvData* canvas, const ViewTile& tile);

// The picture of one tile, with overlays and without raw base, not dithered,
// into an existing 32-bit record of the place's size; 0 when it cannot be
// made.
int CanvRenderViewTileInto(CanvData* canvas, const ViewTile& tile, DibRec* out);

// Whether the tiles are worth rendering on the worker threads: a redraw
// that composites few pixels is faster on its own thread, one tile after
// the other through one record that stays in the processor's cache.
bool CanvViewTilesShared(const CanvData* canvas, const ViewTile* tiles, int count);

// The pictures of count tiles into their records (bitmaps[k] of the place
// of tiles[k]), each dithered for the screen where it lands. done[k] tells
// whether tile k was made.
void CanvRenderViewTiles(CanvData* canvas, const ViewTile* tiles, int count, DibRec* const* bitmaps, bool* done);
