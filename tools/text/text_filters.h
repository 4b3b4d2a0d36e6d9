// Filters on the bitmap records of text rendering (rows of 1 byte a pixel at
// 8 bits, blue, green, red and a spare byte at 32 bits). The 3 by 3 filters
// compute every pixel from the unprocessed bitmap with the edge pixels
// repeated. Each returns 1, or 0 for a record of another depth or when its
// work memory is refused (the record is then unchanged).
#pragma once

#include <cstdint>

struct DibRec;

// 8 bits: the integer mean, the minimum and the maximum of the nine pixels.
int TextMean3x3(DibRec* rec);
int TextMin3x3(DibRec* rec);
int TextMax3x3(DibRec* rec);
// 32 bits: the maximum of each colour byte; the minimum of the red byte
// written into all three colour bytes (the outline step of hollow text);
// the mean of each colour byte, for the rows and columns inside the edge
// only (the blur of plain text).
int TextMax3x3Rgb(DibRec* rec);
int TextMinRedGrey3x3(DibRec* rec);
int TextSmoothInner3x3(DibRec* rec);

// 8 bits: every pixel the integer mean of the pixels of rows y - r..y + r
// and columns x - r..x + r inside the bitmap, reporting the percentage of
// rows done to the main frame's status bar.
int TextBoxMean(DibRec* rec, int r);
// 8 bits: a new 32-bit grey record of the same size, each cell of cell by
// cell pixels (the last ones cut by the edges) filled with its mean; null
// when the record is not 8-bit or memory is refused.
DibRec* TextMosaic(const DibRec* rec, int cell);
// 8 or 32 bits: every pixel in turn swapped with one at most 4 pixels away
// in each direction (inside the bitmap), drawn from the paint sequence.
int TextScatter(DibRec* rec);

// The corners (x, y) turned by degrees (clockwise on the screen for
// positive angles, each coordinate rounded half away from zero) bound
// minX..maxX by minY..maxY.
struct TextBounds {
  int minX, minY, maxX, maxY;
};
TextBounds TextRotBounds(const int corners[4][2], double degrees);
