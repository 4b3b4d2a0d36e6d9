// Where the main frame opens: the saved position and size of the settings
// (packed 16-bit values, read back unsigned) kept on the screen.
#pragma once

#include <cstdint>

struct FramePlace {
  int left, top, width, height;
};

constexpr int kFrameMinWidth = 384;
constexpr int kFrameMinHeight = 128;

// The size is raised to at least 384 by 128 and then lowered to the screen;
// a frame that would reach past the right or bottom edge is moved back onto
// the screen.
FramePlace FramePlaceFromSaved(int32_t packedPos, int32_t packedSize, int screenWidth, int screenHeight);

// left | top << 16 (or width | height << 16), 16 bits each.
int32_t FramePack(int low, int high);
