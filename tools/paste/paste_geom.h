// The arithmetic of the floating paste: the box a picture gets, the source
// pixel under a box pixel, the preview blend over the screen, the
// proportional resize, the places of a decorated text and its shadow and
// the rectangle a commit covers. Pure functions.
#pragma once

#include <cstdint>

struct PasteRect {
  int left, top, right, bottom;  // inclusive
};

// The box of a clipboard picture of w by h: scaled by its resolution
// against the canvas's when it has one (the canvas's taken as at least 1).
void PasteScaleByResolution(int resX, int resY, int canvasRes, int* w, int* h);

// The picture column (or row) that box offset `offset` shows: offset ×
// (picture - 1) / (box - 1), a box of 1 counting as divisor 1, clamped to
// the picture.
int PasteSourceIndex(int offset, int pictureSide, int boxSide);

// Blends count 4-byte picture pixels over 4-byte screen pixels in place:
// weight B = T[alpha][255 - selection] (255 and 0 for absent rows), out =
// T[screen][255 - B] + T[picture][B] per channel.
void PastePreviewBlend(uint8_t* screen, const uint8_t* picture, const uint8_t* alpha, const uint8_t* selection,
                       int count);

// With Shift the height follows the width in the picture's proportions:
// the moving edge (top when movingTop, else bottom) is placed from the
// fixed one so that the box is (right - left + 1) × ph / pw high.
void PasteKeepAspect(PasteRect* box, int pictureWidth, int pictureHeight, bool movingTop);

// Orders the corners so that left <= right and top <= bottom.
void PasteNormalise(PasteRect* box);

// Where a decorated text and its drop shadow go for a float at (x, y): the
// shadow at the float's corner on the sides the shadow falls to, the text
// moved away from it by the offset.
void PasteStickerPlaces(int x, int y, int shadowX, int shadowY, int* textX, int* textY, int* shadeX, int* shadeY);

// The rectangle that a committed float covers: its box, for the text modes
// (1 and 2) grown right and down by |shadow| + the blur passes.
PasteRect PasteBounds(int mode, int x, int y, int w, int h, int shadowX, int shadowY, int blurPasses);
