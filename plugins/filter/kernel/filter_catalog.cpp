/*
 * Gathers the plug-in records in one table and finds a record by walking that table in order,
 * comparing names without regard to case.
 */
#include "plugins/filter/kernel/filter_catalog.h"

#include <cctype>

const FilterPlugin* const kFilterPlugins[kFilterPluginCount] = {
    &kFilterShade,       &kFilterRandomDots,  &kFilterHalftone,  &kFilterEdgeLines,  &kFilterRelief,
    &kFilterMosaic,      &kFilterNegative,    &kFilterSolarize,  &kFilterMono,       &kFilterDither,
    &kFilterGold,        &kFilterSepia,       &kFilterWatercolour, &kFilterPastel,   &kFilterGlass,
    &kFilterHighlights,  &kFilterBumps,       &kFilterTerracotta, &kFilterPointillism, &kFilterBleed,
    &kFilterDotScreen,   &kFilterGauss,       &kFilterShuffle,   &kFilterStainedGlass, &kFilterShake,
    &kFilterSoftGlow,
};

const FilterPlugin* FilterFindPlugin(const char* name) {
  if (!name) return nullptr;
  for (const FilterPlugin* plugin : kFilterPlugins) {
    const char* a = plugin->name;
    const char* b = name;
    while (*a && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) ++a, ++b;
    // Both names must have ended: "flt1" in the table against a wanted "flt15" leaves the loop
    // with '5' unread, which is no match.
    if (!*a && !*b) return plugin;
  }
  return nullptr;
}
