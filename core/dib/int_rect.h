// A rectangle of four signed ints: left and top inside, right and bottom
// outside, so its width is right - left.
#pragma once

#include <cstddef>
#include <cstdint>

struct IntRect {
  int32_t left, top, right, bottom;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Empty when either axis has no extent.
  bool IsEmpty() const { return left >= right || top >= bottom; }

  // Cuts this rectangle to its overlap with other; an empty overlap leaves
  // all four values 0. 1 when the overlap is not empty.
  int Intersect(const IntRect& other) {
    IntRect cut = {left > other.left ? left : other.left, top > other.top ? top : other.top,
                   right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
    *this = cut.IsEmpty() ? IntRect{0, 0, 0, 0} : cut;
    return IsEmpty() ? 0 : 1;
  }
  void Offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetBack(int32_t dx, int32_t dy) { Offset(-dx, -dy); }
};

static_assert(sizeof(IntRect) == 16, "IntRect is four ints");
static_assert(offsetof(IntRect, bottom) == 12, "IntRect: left, top, right, bottom");
