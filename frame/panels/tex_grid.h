// The texture page's grid of 80 by 80 cells: how many columns and rows a
// base window of a size shows, and how far a scroll code moves its top row.
#pragma once

constexpr int kTexCellSide = 80;
constexpr int kTexPageStep = 4;

struct TexGridMetrics {
  int columns;  // at least 1
  int rows;     // count / columns, rounded up
  int visible;  // whole rows the window shows
  int top;      // the first row shown, within 0..max(0, rows - visible)
};

// The grid for a base window of width by height holding count cells, with
// the top row wanted brought into its range.
TexGridMetrics TexGridLayout(int width, int height, int count, int top);

// The rows a vertical scroll code moves the top by, held so that the top
// stays within 0..rows - visible: line -1 / +1, page -4 / +4, top and
// bottom, and the thumb's position (track and position) given as thumb.
// Other codes move nothing.
int TexGridScrollStep(int code, int thumb, const TexGridMetrics& grid);
