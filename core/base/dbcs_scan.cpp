/*
 * Classifies bytes and searches text by stepping with DbcsNext, so both searches share its
 * character boundaries.
 */
#include "core/base/dbcs_scan.h"

#include "core/base/dbcs.h"

int IsLeadByte(unsigned char byte) { return DbcsIsLead(byte) ? 1 : 0; }

int IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

int StrFindChar(const char* text, char c) {
  if (!c) return -1;
  // In the bytes 0x83 0x5C 0x5C a backslash is found at 2, not at 1.
  for (const char* p = text; *p; p = DbcsNext(p))
    if (*p == c) return static_cast<int>(p - text);
  return -1;
}

int StrFindLastChar(const char* text, char c) {
  int found = -1;
  if (!c) return found;
  for (const char* p = text; *p; p = DbcsNext(p))
    if (*p == c) found = static_cast<int>(p - text);
  return found;
}
