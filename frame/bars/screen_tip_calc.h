// Geometry of the tooltip that is drawn straight on the screen: its size
// from the text, its place kept on the screen, and the size of the area
// that saves the pixels it covers.
#pragma once

struct ScreenTipBox {
  int x, y, width, height;
};

// The text's extent plus the frame and the shadow.
constexpr int kScreenTipPadWidth = 19;
constexpr int kScreenTipPadHeight = 7;
// The save area made at start; it grows for a larger tooltip.
constexpr int kScreenTipSaveWidth = 384;
constexpr int kScreenTipSaveHeight = 64;

// The box of a tooltip of the text extent at the point: not left of or above
// the screen's origin, moved back to end at the right or bottom edge.
ScreenTipBox ScreenTipPlace(int pointX, int pointY, int textWidth, int textHeight, int screenWidth,
                            int screenHeight);

// 1 when a save area of (haveWidth, haveHeight) cannot hold the box; then
// the needed size is at least the start size and at least the box.
int ScreenTipSaveNeeds(int haveWidth, int haveHeight, int width, int height, int* needWidth, int* needHeight);
