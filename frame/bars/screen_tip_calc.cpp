#include "frame/bars/screen_tip_calc.h"

#include <algorithm>

ScreenTipBox ScreenTipPlace(int pointX, int pointY, int textWidth, int textHeight, int screenWidth,
                            int screenHeight) {
  ScreenTipBox box{std::max(0, pointX), std::max(0, pointY), textWidth + kScreenTipPadWidth,
                   textHeight + kScreenTipPadHeight};
  if (box.x + box.width > screenWidth) box.x = screenWidth - box.width;
  if (box.y + box.height > screenHeight) box.y = screenHeight - box.height;
  // One larger than the screen starts at its left or top edge, where its
  // text begins, rather than outside it.
  box.x = std::max(0, box.x);
  box.y = std::max(0, box.y);
  return box;
}

int ScreenTipSaveNeeds(int haveWidth, int haveHeight, int width, int height, int* needWidth, int* needHeight) {
  *needWidth = std::max({kScreenTipSaveWidth, haveWidth, width});
  *needHeight = std::max({kScreenTipSaveHeight, haveHeight, height});
  return width > haveWidth || height > haveHeight;
}
