// What the gradation pattern selector computes without a window: the grid
// of its pattern cells and what each cell shows.
#pragma once

#include "tools/preset/preset_edit.h"

constexpr int kToneSelPatterns = 7;       // cells of the grid
constexpr int kToneSelCellSide = 96;      // pixels of a square cell
constexpr int kToneSelPreviewInset = 16;  // margin around a shape's preview

// The grid of the patterns in a window of width by height, scrolled by the
// preset grid's steps (one row a line, four a page, or to the thumb).
PenGridLayout ToneSelLayoutFor(int width, int height, int first);
void ToneSelCellPlace(const PenGridLayout& layout, int cell, int* x, int* y);

// What a cell paints: cell 0 a grey inset box, cells 1..6 the preview of
// the gradation shape of their number, any other a flat colour.
enum ToneSelLook { kToneSelInsetBox, kToneSelShapePreview, kToneSelFlat };
ToneSelLook ToneSelLookOf(int cell);
