// One call of a plug-in, free of the platform: read the parameter file,
// tell the test hook, run the kernel. The DLL wrappers turn the host's
// arguments into these calls.
#pragma once

#include <cstdint>

#include "plugins/filter/kernel/filter_plugin.h"

// A bitmap plug-in on the host's packed bitmap. datPath is the parameter
// file (null when the plug-in has none), options the script call's text
// (null for FilterProc), param the 20-byte parameter block of kinds 0 and 1
// (null otherwise; its colour is black then). A bitmap whose header is not
// a 24-bit one is left alone. 1 when the kernel ran.
int FilterRunBitmap(const FilterPlugin& plugin, uint8_t* packed, const char* datPath, const char* options,
                    const uint8_t* param);
// A row plug-in over the host's rows; bits is what the host told.
int FilterRunLines(const FilterPlugin& plugin, const FilterRows& rows, int32_t bits, const char* datPath);
// The values of the plug-in's fields from its parameter file's bytes
// (bytes null or size -1: the file is missing), Touch applied for a
// script call's options.
void FilterPluginParams(const FilterPlugin& plugin, const uint8_t* bytes, int32_t size, const char* options,
                        int32_t* values);
