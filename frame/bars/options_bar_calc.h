// The arithmetic of the tool-options bar's opacity bar: the value under the
// cursor, the marker, the grey ramp behind it and the per-cent text with the
// side it stands on. Widths of 1 pixel or less never divide by zero.
#pragma once

#include <cstddef>

// The opacity 0..255 for a cursor x in the bar's client coordinates.
int OpacityFromX(int x, int width);
// The value a right click moves to: one step from the old value toward the
// target, or the old value when they are equal.
int OpacityNudge(int old, int target);
// The column of the marker for the opacity.
int OpacityMarkerX(int opacity, int width);
// Grey level of column x of the ramp: black at the left, white at the right.
int OpacityRampLevel(int x, int width);

// The text "%3d %%" of the per cent of the opacity, and whether it stands at
// the bar's left (above 50 per cent) or near its right end.
struct OpacityLabel {
  char text[16];
  int atLeft;
  int x, y;  // where its white face is drawn; the black shadow is 1 pixel right and down
};
OpacityLabel OpacityLabelFor(int opacity, int width);
