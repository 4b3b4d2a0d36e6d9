/*
 * Walks a name one character at a time and refuses it at the first forbidden one; a null pointer
 * fails, while an empty name passes.
 */
#include "frame/dialogs/name_check.h"

#include <cstring>

#include "core/base/dbcs.h"

bool NameIsSafe(const char* name) {
  if (!name) return false;
  for (const char* p = name; *p; p = DbcsNext(p)) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (DbcsIsLead(c)) {
      if (!p[1]) return false;  // a lead byte without its trail byte
      continue;
    }
    if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c)) return false;
    if (c == '.' && p[1] == '.') return false;
  }
  return true;
}
