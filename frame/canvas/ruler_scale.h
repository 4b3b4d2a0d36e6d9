// Where the rulers of a canvas window put their ticks and labels. A ruler
// walks every image column (or row) and marks the first one of each new unit
// value: pixels, half millimetres or fiftieths of an inch. Every 10 units is
// a short tick, every 50 a long one; long ticks carry their value, short ones
// too from 500 per cent zoom on, and a label is left out when it would stand
// within 20 pixels of the last label drawn.
#pragma once

#include <vector>

struct CanvData;

enum RulerMode { kRulerOff = 0, kRulerPixels = 1, kRulerMillimetres = 2, kRulerInches = 3 };

// The ruler's view position of image position 0 lies this far in, like the
// picture in its container.
constexpr int kRulerOrigin = 8;

// Unit value (v) and label value (n) of image position i at dpi dots per
// inch. false when the mode has no scale: off, unknown, or a millimetre or
// inch scale at a resolution below 1, which has no length to measure.
bool RulerUnitValues(int mode, int i, int dpi, int* v, int* n);

struct RulerTick {
  int pos;     // ruler pixel along its axis
  bool major;  // long tick
  int value;   // label value
  bool label;  // the label is drawn
};

// The ticks of the canvas's horizontal (vertical 0) or vertical ruler, left
// to right (top to bottom), at the canvas's ruler mode, size, resolution,
// zoom and scroll position. Empty when the mode has no scale.
std::vector<RulerTick> RulerLayout(const CanvData* canvas, int vertical);
