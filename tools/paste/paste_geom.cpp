/*
 * Works out in whole numbers where a floating picture or text lands, which source pixel lies under
 * a box pixel and how the two mix. Sizes are multiplied in 64 bits before the division, so large
 * pictures do not overflow on the way.
 */
#include "tools/paste/paste_geom.h"

#include <algorithm>
#include <cstdlib>

#include "core/doc/mul_table.h"

void PasteScaleByResolution(int resX, int resY, int canvasRes, int* w, int* h) {
  const int64_t canvas = std::max(canvasRes, 1);
  // The lower bound keeps a much reduced side alive: 1 pixel at 72 on a canvas of 300 divides to 0
  // and becomes 1.
  if (resX > 0) *w = static_cast<int>(std::clamp<int64_t>(*w * static_cast<int64_t>(resX) / canvas, 1, 0x7FFFFFFF));
  if (resY > 0) *h = static_cast<int>(std::clamp<int64_t>(*h * static_cast<int64_t>(resY) / canvas, 1, 0x7FFFFFFF));
}

int PasteSourceIndex(int offset, int pictureSide, int boxSide) {
  const int64_t divisor = boxSide > 1 ? boxSide - 1 : 1;
  // Ends map to ends: for a picture of 100 in a box of 50, offset 49 gives 49 * 99 / 49 = 99.
  const int64_t index = static_cast<int64_t>(offset) * (pictureSide - 1) / divisor;
  return static_cast<int>(std::clamp<int64_t>(index, 0, std::max(pictureSide - 1, 0)));
}

void PastePreviewBlend(uint8_t* screen, const uint8_t* picture, const uint8_t* alpha, const uint8_t* selection,
                       int count) {
  for (int i = 0; i < count; ++i, screen += 4, picture += 4) {
    const int b = MulTable[alpha ? alpha[i] : 255][255 - (selection ? selection[i] : 0)];
    for (int c = 0; c < 3; ++c)
      screen[c] = static_cast<uint8_t>(std::min(255, MulTable[screen[c]][255 - b] + MulTable[picture[c]][b]));
  }
}

void PasteKeepAspect(PasteRect* box, int pictureWidth, int pictureHeight, bool movingTop) {
  if (pictureWidth < 1) return;
  const int64_t height = (static_cast<int64_t>(box->right) - box->left + 1) * pictureHeight / pictureWidth;
  // Both edges count, hence the 1: bottom 99 and height 50 give top 50.
  if (movingTop) box->top = static_cast<int>(box->bottom - height + 1);
  else box->bottom = static_cast<int>(box->top + height - 1);
}

void PasteNormalise(PasteRect* box) {
  if (box->left > box->right) std::swap(box->left, box->right);
  if (box->top > box->bottom) std::swap(box->top, box->bottom);
}

void PasteStickerPlaces(int x, int y, int shadowX, int shadowY, int* textX, int* textY, int* shadeX, int* shadeY) {
  // With x 100 and shadowX -5 the shadow starts at 100 and the text at 105, so neither starts left
  // of the float.
  if (shadowX < 0) {
    *shadeX = x;
    *textX = x - shadowX;
  } else {
    *textX = x;
    *shadeX = x + shadowX;
  }
  if (shadowY < 0) {
    *shadeY = y;
    *textY = y - shadowY;
  } else {
    *textY = y;
    *shadeY = y + shadowY;
  }
}

PasteRect PasteBounds(int mode, int x, int y, int w, int h, int shadowX, int shadowY, int blurPasses) {
  PasteRect r = {x, y, x + w - 1, y + h - 1};
  if (mode == 1 || mode == 2) {
    r.right += std::abs(shadowX) + blurPasses;
    r.bottom += std::abs(shadowY) + blurPasses;
  }
  return r;
}
