/*
 * Converts between opacity, pixel columns and per cent in whole numbers, with no state, so each
 * division drops its remainder.
 */
#include "frame/bars/options_bar_calc.h"

#include <cstdio>

namespace {
// The last column of the bar, at least 1 so that it can divide.
int LastColumn(int width) { return width - 1 > 0 ? width - 1 : 1; }
}  // namespace

int OpacityFromX(int x, int width) {
  // In a bar 128 wide, x = 64 gives 64 * 255 / 127 = 128.
  const int t = x * 255 / LastColumn(width);
  return t < 0 ? 0 : t > 255 ? 255 : t;
}

int OpacityNudge(int old, int target) { return target < old ? old - 1 : target > old ? old + 1 : old; }

int OpacityMarkerX(int opacity, int width) { return width * opacity / 255; }

int OpacityRampLevel(int x, int width) {
  const int level = 255 * x / LastColumn(width);
  return level < 0 ? 0 : level > 255 ? 255 : level;
}

OpacityLabel OpacityLabelFor(int opacity, int width) {
  OpacityLabel label = {};
  // Opacity 130 gives 50 and keeps the text at the right; 131 gives 51 and moves it left.
  const int percent = opacity * 100 / 255;
  std::snprintf(label.text, sizeof(label.text), "%3d %%", percent);
  label.atLeft = percent > 50;
  label.x = label.atLeft ? 4 : width - 40;
  label.y = 4;
  return label;
}
