// What each filter plug-in is: its name, title and kind, its parameter file
// and the kernel that does its work. One record per plug-in DLL; the DLL's
// wrapper hands it the host's call through FilterRunBitmap or
// FilterRunLines.
#pragma once

#include <cstdint>

#include "plugins/filter/kernel/filter_fields.h"
#include "plugins/filter/kernel/filter_image.h"
#include "plugins/filter/kernel/filter_rows.h"

// The current colour that kinds 0 and 1 receive.
struct FilterColour {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
};

// Kinds told to the host (the same numbers as the plug-in interface's).
enum FilterKind : int32_t {
  kFilterKindColour = 0,      // bitmap and the current colour
  kFilterKindColourDots = 1,  // the same call as kind 0
  kFilterKindBitmap = 2,      // bitmap, parameter file in the plug-in folder
  kFilterKindScript = 3,      // bitmap through the script call, file beside the DLL
  kFilterKindLine = 10,       // row callbacks, parameter file in the plug-in folder
};

struct FilterPlugin {
  const char* name;     // the DLL's file name without ".dll"
  const char* title;    // UTF-8
  int32_t kind;
  const char* datName;  // the parameter file's name, or null for none
  const FilterField* fields;
  int32_t fieldCount;
  int32_t strengthField;  // the value the script call's Touch scales, -1 none
  // The kernel: a bitmap kernel for kinds below 10, a row kernel from 10 on.
  // params holds the fields' values in order. 1 when it ran, 0 when it
  // could not (no memory) and left the picture as it was.
  int (*bitmap)(const FilterImage& image, const int32_t* params, const FilterColour& colour);
  int (*lines)(const FilterRows& rows, const int32_t* params);
};
