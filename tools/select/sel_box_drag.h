// The drags that the rectangle and the ellipse share: a new box from the
// press point, a resize by a handle (corners and edge midpoints, within 3
// view pixels) and a move of the whole box, each a polling loop that ends
// when the left button is released. The tools differ in the outline, the
// kind they store and a few rules, given by their style.
#pragma once

#include <cstdint>

struct CanvData;

struct SelBoxStyle {
  int32_t kind;  // stored in the working shape
  // Draws (a second call erases) the outline of the canvas box, with the
  // handle squares when handles is set.
  void (*outline)(CanvData* canvas, int left, int top, int right, int bottom, int handles);
  bool edgeHover;          // the edge midpoints show the handle cursor too
  bool clampedStart;       // a new box's moving corner starts clamped into the canvas
  bool bothCornersReported;  // a new box reports both corners on every step, else only the moving one
  bool clampedEnd;         // a new box ends inside the canvas
  bool moveScrolls;        // a move scrolls the view at the window's edge
  bool tellsTrimming;      // the trimming dialog hears of every committed box
  bool commitRepaints;     // a new box commits with a repaint
};

// The tool's mouse-down: with commit, a resize, a move, or a new box that
// is committed when it is at least 3 pixels wide and high (deselecting
// first); without, only a dragged box handed back through the pointers
// (which may be null). Returns 1.
int32_t SelBoxDragDown(CanvData* canvas, const SelBoxStyle& style, int commit, int* left, int* top, int* right,
                       int* bottom);
// The resize and the move of the working shape of the style's kind; 0 when
// the press is not on a handle or not strictly inside.
int32_t SelBoxDragSize(CanvData* canvas, const SelBoxStyle& style);
int32_t SelBoxDragMove(CanvData* canvas, const SelBoxStyle& style);
// "posmove" on a corner (or an edge midpoint), "move" strictly inside.
void SelBoxDragHover(CanvData* canvas, const SelBoxStyle& style, char* name);
// The outline of the box being dragged, taken from the working shape first
// when fromRecord is set.
void SelBoxDragDraw(CanvData* canvas, const SelBoxStyle& style, int fromRecord, int handles);
