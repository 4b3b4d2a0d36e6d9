// The pictures of the view tiles of a redraw: each tile's image rectangle
// rendered by the current plane's display kind and zoomed by nearest pixel,
// ready to be drawn at its view position. The tiles of one redraw are
// rendered on the worker threads at once.
#pragma once

#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/view_tiles.h"

struct CanvData;

// Where a tile's picture lies in the view: its top-left view pixel and its
// size. At a zoom other than 100 per cent it shows whole image pixels, so it
// may start a little before the tile and end a little after it.
struct TilePlace {
  int x, y, width, height;
};
TilePlace CanvViewTilePlace(const CanvData* canvas, const ViewTile& tile);

// The picture of one tile, with overlays and without raw base, not dithered,
// into an existing 32-bit record of the place's height and at most its width
// (a narrower record gets the picture's first columns); 0 when it cannot be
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

// A run of tiles of one row of tiles (the same image rows), whose pictures
// lie side by side in the view and are drawn as one: tiles first .. first +
// count - 1, covering place. Drawing a redraw band by band instead of tile
// by tile saves the display most of its calls.
struct ViewBand {
  int first, count;
  TilePlace place;
};
std::vector<ViewBand> CanvViewBands(const CanvData* canvas, const ViewTile* tiles, int count);

// What tile k of the band renders into: a record over the pixels of the
// band's 32-bit record from the tile's place on, as high as the band and as
// wide as the place, but ending where the next tile of the band begins, as
// neighbouring places share a column; the windows of a band's tiles cover it
// once. It owns nothing and is never freed or drawn.
DibRec CanvBandWindow(const CanvData* canvas, const ViewBand& band, const ViewTile* tiles, int k,
                      const DibRec* record);
