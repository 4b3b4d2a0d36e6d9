// Drawing a canvas onto its display window (Windows): the view rectangle is
// cut into tiles, each rendered by the current plane's display kind, zoomed
// by nearest pixel, dithered on 15- and 16-bit screens and drawn as a
// device-independent bitmap, with the grid on top when it is shown.
#pragma once

#include <windows.h>

struct CanvData;

// Redraws the inclusive view rectangle. A null device context means the
// display window's own, got and released around the drawing.
void CanvRedrawRect(CanvData* canvas, HDC dc, int vx0, int vy0, int vx1, int vy1);

// Draws one tile whose top-left view pixel is (viewX, viewY) and which shows
// the inclusive image rectangle ix0..ix1, iy0..iy1. The offsets shift
// everything the tile draws.
void CanvRedrawTile(CanvData* canvas, HDC dc, int viewX, int viewY, int ix0, int iy0, int ix1, int iy1,
                    int columnOffset, int rowOffset);
