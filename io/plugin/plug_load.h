// The information call shared by the loads and the previews.
#pragma once

#include "core/plat/handles.h"

struct NewCanvLayerAttr;

// Where one information call puts the reader's report: per entry width,
// height, bits per pixel and plane count (arrays of kPlugInfoArrayEntries),
// the plane names and flags of the first 128 entries when attrs is not
// null, and the entry count.
struct PlugImageReport {
  int* widths;
  int* heights;
  int* depths;
  int* planeCounts;
  NewCanvLayerAttr* attrs;
  int count;
};

// Loads the reader DLL, calls ReadFileInit (when exported) with mode and
// ReadFileGetSize with window and records of the path's entry count, and
// checks the report (plug_records.h). 1 with the report filled, else 0.
int PlugAskImageInfo(HWND window, const char* path, const char* dllPath, int mode, PlugImageReport* report);
