// Reference versions of the filter effects for the kernel tests: each is
// written straight from the effect's description, one output pixel at a
// time over the whole neighbourhood it depends on, with none of the
// kernels' sliding sums, row windows or separable passes. The random
// effects share only the position hash and their seeds with the kernels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of blue, green, red pixels, top row first.
struct RefPic {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> px;

  RefPic() = default;
  RefPic(int width, int height) : w(width), h(height), px(3 * width * height, 0) {}
  // Channel c of (x, y) with both clamped into the picture.
  int Get(int x, int y, int c) const;
  void Set(int x, int y, int c, int value);
  int Luma(int x, int y) const;
};

// The 16 x 12 test picture: a colour ramp with a light square, a dark bar
// and fixed grain, so that every effect finds edges, flats and colours.
RefPic RefFixture(int width = 16, int height = 12);

// The colour of kinds 0 and 1 in the tests (blue, green, red).
struct RefColour {
  int b, g, r;
};

// What the effect would make of src; level is the dialog's level 0..4 and
// every value comes from the dialog's table for it, strengths scaled by the
// script call's Touch = 2 x level - 4 where the effect takes that call.
using RefEffect = RefPic (*)(const RefPic& src, int level, const RefColour& colour);
RefEffect RefFind(const std::string& name);

// The parameter file the dialog writes for the effect at the level, or an
// empty one when the effect takes none.
std::vector<uint8_t> RefDat(const std::string& name, int level);
