/*
 * Holds the integer arithmetic and the captions behind the icon panels and the range page, with no
 * state of its own.
 */
#include "frame/panels/option_pages_calc.h"

#include <algorithm>
#include <cstdio>

#include "core/base/dbcs.h"
#include "core/model/sel_records.h"
#include "frame/dialogs/plane_names.h"

// On one line with gapAfter 1, button 2 moves from place 2 to place 3 and stands at 2 + 3 * 22 =
// 68; the place at 46 stays empty.
IconPos IconButtonPos(int index, int perLine, bool alongRow, int gapAfter) {
  const int line = index / perLine;
  int along = index % perLine;
  if (gapAfter >= 0 && index > gapAfter) ++along;
  const int a = 2 + along * kIconSide, b = 2 + line * kIconSide;
  return alongRow ? IconPos{a, b} : IconPos{b, a};
}

bool SelKindCanFill(int kind) {
  switch (kind) {
    case kSelKindLine:
    case kSelKindPolyline: return false;
    default: return true;
  }
}

bool SelKindCanStroke(int kind) {
  switch (kind) {
    case kSelKindNone:
    case kSelKindMask:
    case kSelKindWand: return false;
    default: return true;
  }
}

int RangeMarkX(int threshold, int width) {
  return std::clamp(threshold, 0, 255) * std::max(width - 1, 0) / 255;
}

// Whole-number division makes this and RangeMarkX inexact inverses: at width 101, threshold 20 is
// marked at column 7, which reads back as 17. The divisor is held to at least 1, so an empty ramp
// does not divide by zero.
int RangeThresholdAt(int x, int width) { return std::clamp(x * 255 / std::max(width - 1, 1), 0, 255); }

int RangeStepToward(int threshold, int target) {
  if (target > threshold) return std::min(threshold + 1, 255);
  if (target < threshold) return std::max(threshold - 1, 0);
  return threshold;
}

void RangeLayerCaption(int layer, const char* layerName, char* out, int capacity) {
  // A negative capacity would become a huge size_t in the cast below.
  if (capacity <= 0) return;
  const char* text = layer == -2 ? "見たまま" : layer == -1 ? "カレント" : (layerName ? layerName : "");
  DbcsCopy(out, static_cast<size_t>(capacity), text);
}

void RangePlaneCaption(int layer, int plane, char* out, int capacity) {
  if (capacity <= 0) return;
  if (layer == -2 || layer == -1) RangeLayerCaption(layer, nullptr, out, capacity);
  else PlaneChoiceName(std::max(plane, 0), out, capacity);
}
