// The parameter templates shipped in the plug-in folder: flt_.dat, from
// which the effect dialog makes the files of the template-based effects,
// and Soft.dat, which the soft focus keeps and rewrites. Both are 500
// bytes: an identifying text, then zeros but for the value bytes at 84, 156
// and 228, which hold the values of the dialog's default level.
#pragma once

#include <cstdint>

constexpr int32_t kFilterTemplateBytes = 500;

enum FilterTemplateKind { kFilterTemplateShared, kFilterTemplateSoft };

void FilterTemplate(FilterTemplateKind kind, uint8_t out[kFilterTemplateBytes]);
