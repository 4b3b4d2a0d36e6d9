// The freehand stroke loops. A stroke starts in the display window's button
// handler and polls the mouse until the button is released, painting as it
// goes; no message is dispatched meanwhile. The whole stroke undoes as one
// step: one undo level of the current plane is recorded before it paints.
#pragma once

#include <cstdint>

struct CanvData;

// Joins the samples with lines of dabs. x and y (the press point) are not
// used: every position, the first included, is read from the cursor.
// Returns 1, or 0 for a right-button (restore) stroke without a restore
// source, which paints nothing and records no undo level.
int32_t PaintStroke(CanvData* canvas, int x, int y, int rightButton);
// Lays one dab per new sample (or, for a pattern stamped as the tip, one each
// time the path passes the texture dialog's spacing, TexStampDistance);
// restore makes every dab a restore dab.
int32_t PaintStrokeDabs(CanvData* canvas, int x, int y, int rightButton, int restore, int tablet);

// The sample of one pass: the smoothed cursor in image pixels with its
// sub-pixel fraction (restart starts the smoothing ring anew), or the grid
// point when the canvas snaps to its shown grid.
struct PaintSample {
  double x, y;  // image pixels
  int ix, iy;   // the integer point, without the fraction
};
PaintSample PaintSampleAt(CanvData* canvas, int restart);
