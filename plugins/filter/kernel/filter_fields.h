// The parameter files of the effects (name.dat in the plug-in folder or
// beside the plug-in) and the strength of the script call. A parameter file
// is untrusted: each value is read from its offset when the file reaches
// that far, otherwise it takes the value of the dialog's default level, and
// a value outside the effect's range is clamped into it.
#pragma once

#include <cstddef>
#include <cstdint>

// One value of a parameter file: a little-endian int32 (bytes 4) or a
// single byte (bytes 1) at offset.
struct FilterField {
  int32_t offset;
  int32_t bytes;
  int32_t low;
  int32_t high;
  int32_t fallback;
};

constexpr int32_t kFilterMaxFields = 3;
// No effect reads beyond the first 500 bytes; a longer file is cut there.
constexpr size_t kFilterDatBytes = 500;

void FilterReadFields(const FilterField* fields, int32_t count, const uint8_t* data, size_t size, int32_t* values);

// The Touch value of the script call's option text (-4..4, clamped), 0
// when the text lacks it or it is not a number.
int32_t FilterTouch(const char* options);
// A strength scaled by (100 + 5 x touch) percent, at least 0.
int32_t FilterTouchStrength(int32_t strength, int32_t touch);
