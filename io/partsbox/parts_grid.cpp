/*
 * Computes a scrolling grid of square cells. PartsGridLayout must run first, and again after a
 * size or count change; the others read the record it filled, and the caller adds each scroll step
 * to firstRow.
 */
#include "io/partsbox/parts_grid.h"

#include <algorithm>

void PartsGridLayout(PartsGrid* grid, int count, int width, int height) {
  grid->count = std::max(count, 0);
  grid->columns = std::max(width / kPartsCellSide, 1);
  // Rounds up: 10 cells in 4 columns give 13 / 4 = 3 rows.
  grid->rows = (grid->count + grid->columns - 1) / grid->columns;
  grid->visibleRows = std::max(height / kPartsCellSide, 0);
  // Needs rows and visibleRows already set.
  grid->firstRow = std::clamp(grid->firstRow, 0, PartsGridLastFirstRow(*grid));
}

void PartsGridCellPos(const PartsGrid& grid, int index, int* x, int* y) {
  const int columns = std::max(grid.columns, 1);
  *x = (index % columns) * kPartsCellSide;
  *y = (index / columns - grid.firstRow) * kPartsCellSide;
}

int PartsGridLastFirstRow(const PartsGrid& grid) { return std::max(grid.rows - grid.visibleRows, 0); }

int PartsGridScrollStep(const PartsGrid& grid, int code, int position) {
  int step = 0;
  switch (code) {
    case kPartsLineUp: step = -1; break;
    case kPartsLineDown: step = 1; break;
    case kPartsPageUp: step = -kPartsPageRows; break;
    case kPartsPageDown: step = kPartsPageRows; break;
    case kPartsTop: step = -grid.firstRow; break;
    case kPartsBottom: step = grid.rows - grid.visibleRows - grid.firstRow; break;
    case kPartsThumbPosition:
    case kPartsThumbTrack: step = position - grid.firstRow; break;
    default: break;
  }
  // With 10 rows, 3 visible and firstRow 6, a page down aims at 10, is held at 7 and returns 1.
  const int target = std::clamp(grid.firstRow + step, 0, PartsGridLastFirstRow(grid));
  return target - grid.firstRow;
}

int PartsGridFirstVisibleCell(const PartsGrid& grid) { return grid.firstRow * std::max(grid.columns, 1); }
