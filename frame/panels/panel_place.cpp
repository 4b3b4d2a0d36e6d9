/*
 * Unpacks saved panel places into on-screen rectangles and supplies the starting rectangles.
 * Results depend on the arguments alone; no state is kept. The brush default is built on the
 * colour default, so moving the colour panel's start moves both.
 */
#include "frame/panels/panel_place.h"

#include <algorithm>

namespace {
constexpr int kBottomMargin = 64;
constexpr int kDefaultWidth = 232, kColorHeight = 320, kBrushHeight = 200, kDefaultTop = 100;
}  // namespace

PanelRect PanelPlaceFromSaved(int32_t pos, int32_t size, int screenWidth, int screenHeight, const PanelRect& fallback) {
  // A left half of 0xFFFB reads as 65531, not -5, and is pulled back to the right edge below.
  const uint32_t p = static_cast<uint32_t>(pos), s = static_cast<uint32_t>(size);
  PanelRect r = {static_cast<int>(p & 0xFFFFu), static_cast<int>(p >> 16), static_cast<int>(s & 0xFFFFu),
                 static_cast<int>(s >> 16)};
  if (r.width < kPanelMinWidth || r.height < kPanelMinHeight) r = fallback;
  r.width = std::max(1, std::min(r.width, screenWidth));
  r.height = std::max(1, std::min(r.height, screenHeight));
  // Needs the limited width: on a 1024 screen, x 800 with width 232 becomes 792.
  if (r.x + r.width > screenWidth) r.x = screenWidth - r.width;
  if (r.y > screenHeight - kBottomMargin) r.y = screenHeight - kBottomMargin;
  // Comes last, because a screen under 64 pixels high makes the limit for y negative.
  r.x = std::max(0, r.x);
  r.y = std::max(0, r.y);
  return r;
}

PanelRect PanelDefaultColor(int screenWidth, int) {
  return PanelRect{screenWidth - kDefaultWidth, kDefaultTop, kDefaultWidth, kColorHeight};
}

PanelRect PanelDefaultBrush(int screenWidth, int screenHeight) {
  return PanelUnder(PanelDefaultColor(screenWidth, screenHeight), kDefaultWidth, kBrushHeight);
}

PanelRect PanelUnder(const PanelRect& upper, int width, int height) {
  return PanelRect{upper.x, upper.y + upper.height, width, height};
}

int PanelDropY(int y, int screenHeight) { return std::min(y, screenHeight - kBottomMargin); }
