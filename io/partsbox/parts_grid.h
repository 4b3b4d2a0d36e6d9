// The parts box's grid arithmetic: cells of 96 by 96 pixels in as many
// columns as the width holds, scrolled by whole rows. Free of the platform.
#pragma once

constexpr int kPartsCellSide = 96;
constexpr int kPartsPageRows = 4;

struct PartsGrid {
  int count;        // cells
  int columns;      // at least 1
  int rows;         // ceiling of count / columns
  int visibleRows;  // whole rows the height shows
  int firstRow;     // first visible row, 0..max(rows - visibleRows, 0)
};

// Lays out count cells in a client area of width by height pixels, keeping
// the first visible row within its range.
void PartsGridLayout(PartsGrid* grid, int count, int width, int height);
// The top-left corner of cell index in the client area.
void PartsGridCellPos(const PartsGrid& grid, int index, int* x, int* y);
// The last row the first visible row may reach.
int PartsGridLastFirstRow(const PartsGrid& grid);

// Scroll-bar requests, in the values of the platform's SB_ codes.
enum PartsScrollCode {
  kPartsLineUp = 0,
  kPartsLineDown = 1,
  kPartsPageUp = 2,
  kPartsPageDown = 3,
  kPartsThumbPosition = 4,
  kPartsThumbTrack = 5,
  kPartsTop = 6,
  kPartsBottom = 7,
};
// The step in rows a scroll request makes, clamped so that the first
// visible row stays in range; position is the thumb's for the two thumb
// codes. Applying it is the caller's: firstRow += step.
int PartsGridScrollStep(const PartsGrid& grid, int code, int position);
// The index of the first cell of the first visible row.
int PartsGridFirstVisibleCell(const PartsGrid& grid);
