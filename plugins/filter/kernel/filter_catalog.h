// The filter plug-ins: one record per DLL of the plug-in folder. Each DLL's
// wrapper names its own record; the tests walk the whole list.
#pragma once

#include "plugins/filter/kernel/filter_plugin.h"

// Packed bitmap with the current colour (kinds 0 and 1).
extern const FilterPlugin kFilterShade;        // zk_shdw: shading in the current colour
extern const FilterPlugin kFilterRandomDots;   // zk_randd: random dots of the current colour
// Packed bitmap with a parameter file in the plug-in folder, or none (kind 2).
extern const FilterPlugin kFilterHalftone;     // zk_half
extern const FilterPlugin kFilterEdgeLines;    // op_edge
extern const FilterPlugin kFilterRelief;       // op_rlf
extern const FilterPlugin kFilterMosaic;       // zk_mos
extern const FilterPlugin kFilterNegative;     // zk_rev
extern const FilterPlugin kFilterSolarize;     // zk_solr
extern const FilterPlugin kFilterMono;         // zk_mono_
extern const FilterPlugin kFilterDither;       // zk_artd
extern const FilterPlugin kFilterGold;         // metal2
extern const FilterPlugin kFilterSepia;        // zk_sep
// Packed bitmap through the script call, parameter file beside the DLL (kind 3).
extern const FilterPlugin kFilterWatercolour;  // flt6
extern const FilterPlugin kFilterPastel;       // flt8
extern const FilterPlugin kFilterGlass;        // flt7
extern const FilterPlugin kFilterHighlights;   // flt2
extern const FilterPlugin kFilterBumps;        // flt1
extern const FilterPlugin kFilterTerracotta;   // flt9
extern const FilterPlugin kFilterPointillism;  // flt14
extern const FilterPlugin kFilterBleed;        // flt15
extern const FilterPlugin kFilterDotScreen;    // flt13
// Row callbacks with a parameter file in the plug-in folder (kind 10).
extern const FilterPlugin kFilterGauss;        // zk_lowp2
extern const FilterPlugin kFilterShuffle;      // zk_kaki
extern const FilterPlugin kFilterStainedGlass; // flt10
extern const FilterPlugin kFilterShake;        // flt12
extern const FilterPlugin kFilterSoftGlow;     // soft

constexpr int kFilterPluginCount = 26;
extern const FilterPlugin* const kFilterPlugins[kFilterPluginCount];
// The record of a DLL name without ".dll" (case ignored), or null.
const FilterPlugin* FilterFindPlugin(const char* name);
