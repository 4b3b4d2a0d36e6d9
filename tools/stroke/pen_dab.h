// The dabs of the stroke engine: one dab at a sub-pixel point, the restore
// dab of the right button, and a line of dabs. A dab reads its rows from
// the brush source, weighs them by the tip shifted by the point's fraction
// and blends them into the current plane; a device context makes it repaint
// its own box at once.
#pragma once

#include <cstdint>

struct CanvData;

// 1: a dab closer than the spacing to the previous one is skipped. The
// display window sets it before each stroke.
extern int32_t SkipNearDabs;

// The spacing of a stroke's dabs and the step of a line of dabs for the
// current tip: max(1, 0.05 s) and max(1, 0.125 s), s the tip size.
double PaintSpacing();
double PaintLineStep();

// A painted rectangle: left, top inclusive, right, bottom exclusive.
struct PaintBox {
  int left, top, right, bottom;
};

// One dab at (x, y). first (the stroke's flag) is cleared and skips the
// distance test; a restore dab paints the layer snapshot back.
void PenDab(CanvData* canvas, void* dc, double x, double y, int restore, int* left, int* top, int* right, int* bottom,
            double spacing, int* first);
// One restore dab at an integer point, without a sub-pixel shift.
void PenDabRestore(CanvData* canvas, void* dc, int ix, int iy, int* left, int* top, int* right, int* bottom);
// A line of dabs from (x0, y0) toward (x1, y1), the end point itself not
// dabbed. The box is the union of the dabs' boxes; with repaint it is
// redrawn once more at the end. The out-pointers may be null.
void PaintLine(CanvData* canvas, void* dc, double x0, double y0, double x1, double y1, int continuing, int restore,
               int* left, int* top, int* right, int* bottom, int repaint, double spacing, int* first);

// Hooks around every stroke and shape paint; they do nothing.
void PaintBegin(CanvData* canvas, int flag);
void PaintEnd(CanvData* canvas);
