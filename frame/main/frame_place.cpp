/*
 * Turns the saved position and size into a frame rectangle that fits the screen, and packs such
 * pairs for saving.
 */
#include "frame/main/frame_place.h"

#include <algorithm>

FramePlace FramePlaceFromSaved(int32_t packedPos, int32_t packedSize, int screenWidth, int screenHeight) {
  uint32_t pos = static_cast<uint32_t>(packedPos), size = static_cast<uint32_t>(packedSize);
  FramePlace p;
  p.left = static_cast<int>(pos & 0xFFFFu);
  p.top = static_cast<int>(pos >> 16);
  p.width = std::min(std::max(static_cast<int>(size & 0xFFFFu), kFrameMinWidth), screenWidth);
  p.height = std::min(std::max(static_cast<int>(size >> 16), kFrameMinHeight), screenHeight);
  // On a screen 1920 wide, left 1800 with width 400 would reach 2200, so left becomes 1520.
  if (p.left + p.width > screenWidth) p.left = screenWidth - p.width;
  if (p.top + p.height > screenHeight) p.top = screenHeight - p.height;
  return p;
}

int32_t FramePack(int low, int high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) << 16));
}
