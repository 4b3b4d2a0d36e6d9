/*
 * Clears the whole buffer first, so bytes outside the text and the kind's value bytes are zero
 * whatever out held before.
 */
#include "plugins/filter/kernel/filter_template.h"

#include <cstring>

void FilterTemplate(FilterTemplateKind kind, uint8_t out[kFilterTemplateBytes]) {
  static const char kText[] = "Lumivo filter parameters\r\n\x1a";
  std::memset(out, 0, kFilterTemplateBytes);
  std::memcpy(out, kText, sizeof(kText) - 1);
  if (kind == kFilterTemplateSoft) {
    out[84] = 60;  // strength
    out[156] = 6;  // radius
  } else {
    out[84] = out[156] = out[228] = 60;
  }
}
