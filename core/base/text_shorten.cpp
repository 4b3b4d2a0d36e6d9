#include "core/base/text_shorten.h"

#include <cstring>

#include "core/base/dbcs.h"

int TextShortenToFit(const char* text, char* out, TextFitsFn fits, void* context) {
  char copy[kShortenMax + 1];
  size_t length = DbcsCopy(copy, sizeof(copy), text);
  while (length > 0) {
    // The last character is found by walking from the start: a byte in the
    // lead-byte range may well be the trail byte of the character before it.
    length = DbcsLastCharStart(copy, length);
    std::memcpy(out, copy, length);
    std::memcpy(out + length, "...", 4);
    if (fits(context, out)) return 1;
  }
  out[0] = 0;
  return 0;
}
