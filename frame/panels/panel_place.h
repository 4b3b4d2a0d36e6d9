// Where a floating panel opens: its saved position (left | top << 16) and
// size (width | height << 16), all four read unsigned, kept on the screen.
#pragma once

#include <cstdint>

struct PanelRect {
  int x, y, width, height;
};

constexpr int kPanelMinWidth = 128, kPanelMinHeight = 64;

// The saved place held on the screen: the size limited to the screen, the
// right edge pulled onto it, the top at most 64 pixels above the bottom and
// both corners at 0 or more. A saved size below the minimum (nothing was
// ever saved) gives the fallback instead.
PanelRect PanelPlaceFromSaved(int32_t pos, int32_t size, int screenWidth, int screenHeight, const PanelRect& fallback);

// The first places: the colour panel against the right screen edge, 100
// pixels down; the brush panel under it.
PanelRect PanelDefaultColor(int screenWidth, int screenHeight);
PanelRect PanelDefaultBrush(int screenWidth, int screenHeight);
// Directly under the rectangle, at its left edge.
PanelRect PanelUnder(const PanelRect& upper, int width, int height);

// A drop at the cursor minus the grab offset, the top at most 64 pixels
// above the screen's bottom.
int PanelDropY(int y, int screenHeight);
