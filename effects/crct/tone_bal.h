// The automatic tone balance: the levels below which and above which 1 % of
// the current plane's pixels lie, stretched over the full range by the
// levels mapping, with a small lift of the saturation.
#pragma once

#include <cstdint>

struct CanvData;

struct ToneBalState {
  int32_t counts[256];  // pixels by their largest colour
  int32_t largest;      // the largest count
  int64_t pixels;       // pixels counted
  int32_t low, mid, high;
};

// The 1 % and 99 % levels of the counts: low is the first level whose
// running count exceeds pixels / 100 (255 when none does), high the first
// whose running count reaches pixels * 99 / 100 (0 when none does).
void ToneBalLevels(const int32_t counts[256], int64_t pixels, int32_t* low, int32_t* high);

// The counts of the part of the current plane that lies inside the canvas
// (the selection does not matter) with its low and high levels and
// mid = (3 * low + 2 * high) / 5; without a plane every count is 0.
void ToneBalHistogram(CanvData* canvas, ToneBalState* state);

// The levels mapping: low to 0, mid to 127, high to 255.
int ToneBalMap(const ToneBalState& state, int v);

// The saturation lift: entry i = 255 * (i / 255)^g with
// g = ln(140 / 255) / ln(128 / 255), so that 128 becomes 140.
void ToneBalSatTable(uint8_t table[256]);

// Target 1, the current plane, in place: each colour mapped, then with lift
// the saturation raised, both weighted by the selection, the protect planes,
// the gradation mask and the paint opacity. 1, or 0 when there is no plane
// or no other target.
int ToneBalApply(int target, int lift, CanvData* canvas, const ToneBalState& state);

// The whole balance: the histogram and its levels, beforeChange (when not
// null: the caller's undo level), the apply with the lift. A plane with no
// pixel inside the canvas, or whose levels do not spread (high at or below
// low), is left as it is, beforeChange is not called and 0 returned.
int ToneBalRun(CanvData* canvas, void (*beforeChange)(CanvData* canvas));
