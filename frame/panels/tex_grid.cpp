/*
 * Works out the shape of the texture grid and how far a scroll moves it; TexGridScrollStep takes
 * the metrics TexGridLayout made and returns a step without changing them.
 */
#include "frame/panels/tex_grid.h"

#include <algorithm>

namespace {
// The scroll codes of the platform's vertical scroll bars.
enum { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5, kTop = 6, kBottom = 7 };
}  // namespace

// Width 400, height 250, 23 cells and a wanted top of 9 give 5 columns, 5 rows, 3 visible and top
// 2.
TexGridMetrics TexGridLayout(int width, int height, int count, int top) {
  TexGridMetrics g;
  g.columns = std::max(1, width / kTexCellSide);
  g.rows = count / g.columns + (count % g.columns ? 1 : 0);
  g.visible = std::max(0, height / kTexCellSide);
  g.top = std::max(0, std::min(top, std::max(0, g.rows - g.visible)));
  return g;
}

int TexGridScrollStep(int code, int thumb, const TexGridMetrics& g) {
  int step = 0;
  switch (code) {
    case kLineUp: step = -1; break;
    case kLineDown: step = 1; break;
    case kPageUp: step = -kTexPageStep; break;
    case kPageDown: step = kTexPageStep; break;
    case kTop: step = -g.top; break;
    case kBottom: step = g.rows - g.visible - g.top; break;
    case kThumbPosition:
    case kThumbTrack: step = thumb - g.top; break;
    default: break;
  }
  // The upper limit goes first: with 2 rows, 5 visible and top 0 it is -3, and the lower limit
  // then brings the step back to 0.
  step = std::min(step, g.rows - g.visible - g.top);
  return std::max(step, -g.top);
}
