// How a view rectangle is cut into tiles and where the grid lines of a tile
// lie. The display window draws through these; they only compute.
#pragma once

#include <vector>

struct CanvData;

// One tile: its top-left view pixel and the image rectangle it shows
// (inclusive; it may reach one column and row past the picture, which shows
// white).
struct ViewTile {
  int viewX, viewY;
  int ix0, iy0, ix1, iy1;
};

// The side of the tiles of a width x height view rectangle: 64 when at most
// one 128 x 128 square fits into it, else 128.
int CanvTileSize(int width, int height);

// The tiles of the inclusive view rectangle, row by row from its top-left
// corner, after it has been clipped to the picture; none when it lies wholly
// outside. Neighbouring tiles share one image column or row.
std::vector<ViewTile> CanvViewTiles(const CanvData* canvas, int vx0, int vy0, int vx1, int vy1);

// The image positions of the grid lines of step `step` (below 1 counts as 1)
// for a tile spanning image pixels i0..i1: the multiples of the step from the
// one at or above i0 - 1 (a line lies on the left or top edge of its pixel)
// up to (i1 + 1) / step * step.
std::vector<int> CanvGridLines(int step, int i0, int i1);
