// The generators of the brush tips: each draws one tip type into a pair of
// byte images (the high and the low byte of a 16-bit weight) of the tip's
// size. They know nothing of the paint settings; the tip builder hands them
// the radii and keeps what they draw.
#pragma once

#include <cstdint>
#include <vector>

// Tip types, the generator of each.
enum TipKind {
  kTipSoft3 = 0,  // soft paraboloids of peak 32767 / D, D = 3, 2, 1
  kTipSoft2 = 1,
  kTipSoft1 = 2,
  kTipRing3 = 3,  // the same inverted: weak at the centre, strong at the rim
  kTipRing2 = 4,
  kTipRing1 = 5,
  kTipSpray = 6,
  kTipAutomaton = 7,
  kTipRays = 8,
  kTipChords = 9,
  kTipSquare = 10,
  kTipFrame = 11,
  kTipRaysSoft = 12,
  kTipSparseSoft = 13,
  kTipChordsSoft = 14,
  kTipHardSoft = 15,  // soft paraboloid with D = 0.5
  kTipEllipse = 20,   // anti-aliased filled ellipse
};

// Preset shapes 0..4 choose the tip type through this map.
constexpr int kTipOfShape[5] = {kTipSoft3, kTipHardSoft, kTipSparseSoft, kTipSquare, kTipEllipse};
// The tip type of a preset shape; shapes outside 0..4 give the soft tip.
int TipTypeOfShape(int shape);

// True for the types that are drawn anew before every dab.
bool TipIsRandom(int type);

// The radii a tip is drawn for: the real radii and their truncations with
// the integer squares that the spray and fall-off shapes test against.
struct TipRadii {
  double rx, ry;
  int irx, iry;
  int64_t rx2, ry2, rx2ry2;
};
// Radii kept within 0..127.99 (what the presets can hold; NaN counts as 0),
// so that a tip is never wider than 256 pixels.
TipRadii TipRadiiOf(double radiusX, double radiusY);

// One tip in the making: w by h bytes of each image, row-major.
struct TipPixels {
  int w = 0, h = 0;
  std::vector<uint8_t> high, low;
  // The tip's size for the radii, at least 2 by 2, every byte 0.
  void Reset(const TipRadii& r);
  void Set(int x, int y, uint32_t value16);  // high and low byte of value16
  void SetBoth(int x, int y, uint8_t value);   // the same byte in both images
};

// Draws the type into the zero-filled tip. dabCounter is the paint
// settings' dab counter (the automaton seeds its grid at 0). Unknown types
// leave the tip empty.
void TipDraw(int type, const TipRadii& r, int dabCounter, TipPixels* tip);
