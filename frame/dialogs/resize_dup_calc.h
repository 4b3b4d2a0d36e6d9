// The values of the resized-duplicate dialog: the new width and height, kept
// in proportion to the source while the keep-aspect flag is on, and the
// ratio in per cent. Every size stays within the sides a canvas can have,
// 1..30,000; when one side would leave them, it is held at the bound and
// the other follows as far as the aspect allows. Pure functions; the
// dialog's window side is in small_dlgs.h.
#pragma once

#include <cstdint>

constexpr int kResizeSideMax = 30000;
constexpr int kResizeRatioMax = 1000;

struct ResizeDupValues {
  int32_t sourceWidth, sourceHeight;  // at least 1
  int32_t width, height;              // 1..30,000
  int32_t keepAspect;
  int32_t ratio;                      // per cent, 0..1,000 (a computed ratio can be 0)
};

// The values of an opening: the source size (below 1 counts as 1) as the
// working size, the flag and the ratio kept from the last opening.
ResizeDupValues ResizeDupOpen(int sourceWidth, int sourceHeight, int keepAspect, int ratio);
// A typed or stepped width / height: clamped; with keep-aspect the other
// side and the ratio follow.
void ResizeDupSetWidth(ResizeDupValues* v, int width);
void ResizeDupSetHeight(ResizeDupValues* v, int height);
// A typed or stepped ratio (only while keep-aspect is on): clamped to
// 1..1,000; both sides follow.
void ResizeDupSetRatio(ResizeDupValues* v, int ratio);
// The keep-aspect flag; turning it on recomputes the height and the ratio
// from the width.
void ResizeDupSetKeep(ResizeDupValues* v, bool keep);
