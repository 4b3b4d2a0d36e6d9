/*
 * Lays out and places pattern cells with one shared cell size, so positions match the layout.
 */
#include "tools/tone/tone_sel_grid.h"

#include "tools/tone/tone_choose.h"

PenGridLayout ToneSelLayoutFor(int width, int height, int first) {
  return CellGridLayoutFor(kToneSelPatterns, kToneSelCellSide, width, height, first);
}

void ToneSelCellPlace(const PenGridLayout& layout, int cell, int* x, int* y) {
  CellGridPlace(layout, kToneSelCellSide, cell, x, y);
}

ToneSelLook ToneSelLookOf(int cell) {
  if (cell == 0) return kToneSelInsetBox;
  // Both upper bounds must hold; cell 7 or -1 falls through to flat.
  if (cell > 0 && cell < kToneSelPatterns && cell < kToneDlgShapes) return kToneSelShapePreview;
  return kToneSelFlat;
}
